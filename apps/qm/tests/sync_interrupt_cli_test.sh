#!/bin/sh
# Ctrl-C during qm sync is the Cancel button: the stop question, answered Yes, ends the run after
# the mail in hand with its own line and status; the next qm sync records the rest, and every mail
# ends with one mail code, the code of its one history row.
. "$(dirname "$0")/cli_helpers.sh"
quiet() { "$@" > /dev/null 2>&1 </dev/null; }
contains() { printf '%s\n' "$1" | grep -qxF "$2"; }

mails=500
check "install" quiet q install
mkdir -p "$root/md/cur" "$root/md/new" "$root/md/tmp"
i=1
while [ $i -le $mails ]; do
    printf 'From: Sender %d <s%d@example.org>\nTo: me@example.com\nSubject: mail %d\nMessage-ID: <%d@example.org>\nDate: Mon, 24 Dec 2001 10:00:00 +0000\n\nx\n' \
        $i $i $i $i > "$root/md/cur/$i:2,S"
    i=$((i + 1))
done
check "import mail" quiet q import mail "$root/md"

# qm itself in the background (not through q), so that the signal reaches it.
"$qm" --root "$root" sync --answer Welcome=Yes --answer "synchronize now=Yes" --answer "stop the process=Yes" \
    > "$root/out" 2> "$root/err" </dev/null &
pid=$!
# Ctrl-C once the run's log shows the mail pass at work (or the run has ended without it).
while kill -0 $pid 2>/dev/null && ! grep -qs "processing : Subject" "$root"/D/QM*.LOG; do sleep 0.05; done
kill -INT $pid 2>/dev/null
wait $pid; got=$?
out=$(cat "$root/out"); err=$(cat "$root/err")
check "stopped: exit 1" test "$got" -eq 1
check "stopped: the stop question asked and answered" contains "$out" \
    "[Quillmark] Complete synchronization of Contacts and Mails with Quillmark is needed in order to leverage full functionality of the software.  Do you still wish to stop the process? (Yes/No) -> Yes"
check "stopped: one line on stderr" test "$err" = \
    "qm: the synchronisation was stopped before its end; what was done is kept, and qm sync takes up the rest"
recorded=$(printf '%s\n' "$out" | sed -n 's/^Mails: \([0-9]*\) recorded, 0 skipped$/\1/p')
check "stopped: a summary of the mails recorded" test -n "$recorded"
check "stopped: before the last mail" test "${recorded:-$mails}" -lt $mails
says 0 "n
${recorded:-?}" sql "select count(*) as n from QMAUDIT where Type = 'MAIL'"
says 0 "EntryId" sql "select EntryID from QMAUDIT where Type = 'MAIL' group by EntryID having count(*) > 1"

out=$(q sync --yes 2>&1 </dev/null); got=$?
check "the rest: exit 0" test "$got" -eq 0
check "the rest: recorded, the others skipped" contains "$out" \
    "Mails: $((mails - ${recorded:-0})) recorded, ${recorded:-0} skipped (${recorded:-0} recorded already)"

# Each mail's code on its item against the history: one row per mail, holding that code.
q items Inbox --full 2>/dev/null | awk '
    /^[0-9]+\. / { if (entry != "") print entry, code; entry = ""; code = "" }
    /^   EntryID: / { entry = $2 }
    /^   User property ZIVAZIZAVIZ: / { code = $4 }
    END { if (entry != "") print entry, code }' | sort > "$root/codes"
q sql "select EntryID, MailID from QMAUDIT where Type = 'MAIL'" 2>/dev/null | tail -n +2 | tr '\t' ' ' | sort > "$root/rows"
check "every mail has one code" test "$(wc -l < "$root/codes")" -eq $mails
check "each code is its mail's one history row" cmp -s "$root/codes" "$root/rows"
exit $fail
