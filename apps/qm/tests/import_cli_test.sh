#!/bin/sh
# Imports and deliveries as people use them: the same mail twice is held once, what was skipped is
# summed up by reason, a file that is no vCard file is one line, Process Mails says what it did,
# and a progress bar is drawn on a terminal and never into a pipe.
. "$(dirname "$0")/cli_helpers.sh"
quiet() { "$@" > /dev/null 2>&1 </dev/null; }
check "install" quiet q install

cat > "$root/box.mbox" <<'MAIL'
From a Mon Dec 24 10:00:00 2001
From: Ann Lee <ann@example.com>
Subject: one
Message-ID: <one@example.com>

one

From b Mon Dec 24 11:00:00 2001
From: Bob Roe <bob@example.com>
Subject: two
Message-ID: <two@example.com>

two

From c Mon Dec 24 12:00:00 2001
From: Carl Poe <carl@example.com>
Subject: no identifier

three
MAIL
inbox='\\Personal Folders\Inbox'
says 0 "Imported 3 mails into $inbox." import mail "$root/box.mbox"
says 0 "Imported 1 mail into $inbox; 2 were there already (--allow-duplicates imports them again)." import mail "$root/box.mbox"
says 0 "Imported 3 mails into $inbox." import mail "$root/box.mbox" --allow-duplicates
check "seven items" sh -c "'$qm' --root '$root' items Inbox | grep -q '^..Personal Folders.Inbox: 7 items$'"
says 0 "Imported 3 mails into $inbox\\Copy." import mail "$root/box.mbox" --folder Inbox/Copy

mkdir -p "$root/md/new" "$root/md/cur"
printf 'From: Ann Lee <ann@example.com>\nSubject: one again\nMessage-ID: <one@example.com>\n\nx\n' > "$root/md/new/1"
: > "$root/md/new/2"
printf 'not a header line\n' > "$root/md/cur/3:2,S"
printf 'no headers either\n' > "$root/md/cur/4:2,S"
out=$(q import mail "$root/md" 2>/dev/null)
check "a maildir's summary by reason: $out" test "$out" = "Imported 0 mails into $inbox; 1 was there already (--allow-duplicates imports it again); skipped 3: 2 no message headers, 1 the file is empty."

printf 'Name,E-mail\nAnn Lee,ann@example.com\n' > "$root/people.csv"
says 1 "qm: $root/people.csv is not a vCard file: it has no BEGIN:VCARD line." import contacts "$root/people.csv"

# Delivery skips the mail the Inbox holds; Process Mails says what became of each mail it met.
printf 'From: Nobody <>\nSubject: no sender\nMessage-ID: <ns@example.com>\n\nx\n' > "$root/nosender.eml"
# The first start declines the bulk synchronisation, so the mail waits for Process Mails.
check "first start" quiet q outlook --yes --answer "synchronize now=No" --answer "stop the process=Yes"
out=$(q outlook deliver "$root/box.mbox" 2>&1)
check "deliver skips the held mail: $out" test "$out" = "Delivered 1 mail to the Inbox; 2 were there already (--allow-duplicates imports them again)."
out=$(q outlook deliver "$root/nosender.eml" process-mails 2>&1)
check "the pass's summary: $out" sh -c "printf '%s\n' \"\$1\" | grep -qx 'Process Mails recorded 8 mails and left 0 for later; skipped 1: 1 without a sender.'" - "$out"
out=$(q outlook process-mails 2>&1)
check "a second pass finds them recorded: $out" sh -c "printf '%s\n' \"\$1\" | grep -qx 'Process Mails recorded 0 mails and left 0 for later; skipped 9: 8 recorded already, 1 without a sender.'" - "$out"

# The bar: on a terminal it is drawn and its line ended; into a pipe nothing of it.
q import mail "$root/box.mbox" --allow-duplicates 2> "$root/piped.err" > /dev/null
check "no bar into a pipe" test ! -s "$root/piped.err"
if command -v script > /dev/null; then
    script -qec "'$qm' --root '$root' import mail '$root/box.mbox' --allow-duplicates" /dev/null > "$root/tty.out" </dev/null
    check "a bar on a terminal" grep -q 'Importing mail 3/3' "$root/tty.out"
    check "the summary on a line of its own" sh -c "tr '\r' '\n' < '$root/tty.out' | grep -q '^Imported 3 mails'"
fi
exit $fail
