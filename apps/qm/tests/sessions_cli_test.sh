#!/bin/sh
# Mail sessions side by side: one profile is used by one session at a time (the next waits, or
# with --no-wait refuses), so three passes over the same waiting mail record each mail once.
. "$(dirname "$0")/cli_helpers.sh"

quiet() { "$@" > /dev/null 2>&1; }
quiet q install || { echo "FAIL: install"; exit 1; }
quiet q outlook --yes wait || { echo "FAIL: first start"; exit 1; }
quiet q install --profile Other --add-profile || { echo "FAIL: a second profile"; exit 1; }
lock="$root/outlook/Outlook.session"

# Another session holds the profile while flock runs (-o: flock alone holds it, not its sleep).
hold() { flock -o "$lock" sleep "$1" & holder=$!; until ! flock -n "$lock" true; do sleep 0.05; done; }

hold 30
expect 1 "--no-wait while the profile is in use" q outlook --no-wait wait
echo "$out" | grep -q 'the profile "Outlook" is in use by another mail session' || { echo "FAIL: the refusal says why"; echo "$out"; fail=1; }
expect 0 "another profile does not wait" q --profile Other outlook --no-wait wait
kill "$holder"; wait "$holder" 2>/dev/null

hold 1
out=$(q outlook --yes wait 2>&1 </dev/null); got=$?
[ "$got" -eq 0 ] || { echo "FAIL: the waiting session starts: exit $got"; echo "$out"; fail=1; }
echo "$out" | grep -q 'another mail session is using the profile "Outlook"; waiting for it to end' || { echo "FAIL: the wait is told"; echo "$out"; fail=1; }
wait "$holder"

# 2,000 waiting mails, three passes at once.
awk 'BEGIN { for (i = 0; i < 2000; i++) {
    printf "From sender%d@example.com Mon Dec  7 10:00:00 2026\n", i % 50
    printf "From: Sender %d <sender%d@example.com>\nTo: me@example.com\nSubject: Mail %d\n", i % 50, i % 50, i
    printf "Message-ID: <m%d@example.com>\nDate: Mon, 7 Dec 2026 10:00:00 +0000\n\nBody %d\n\n", i, i } }' > "$root/waiting.mbox"
quiet q outlook --yes deliver "$root/waiting.mbox" || echo "FAIL: deliver"
passes=""
for pass in 1 2 3; do q outlook --yes process-mails > "$root/pass$pass.txt" 2>&1 & passes="$passes $!"; done
for pid in $passes; do wait "$pid" || { echo "FAIL: a pass failed"; cat "$root"/pass*.txt; fail=1; }; done
sql() { "$qm" --root "$root" sql "$1" | tail -n +2; }
check "every mail recorded" test "$(sql 'select count(*) from QMAudit')" -eq 2000
check "no mail recorded twice" test -z "$(sql 'select EntryID from QMAudit group by EntryID having count(*) > 1')"
check "no code drawn twice" test -z "$(sql 'select MailID from QMAudit group by MailID having count(*) > 1')"
exit $fail
