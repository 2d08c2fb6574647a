#!/bin/sh
# qm outlook: a session starts and ends cleanly without an add-in, the actions run in order, and
# usage errors, failures and add-ins that cannot be loaded are told apart.
. "$(dirname "$0")/cli_helpers.sh"
q install > /dev/null || { echo "FAIL: install"; exit 1; }
: > "$root/WINDOWS/SYSTEM/OutlookAddIns.txt"  # a client with no add-in to load

out=$(q outlook wait 2>&1 </dev/null); got=$?
[ "$got" -eq 0 ] && [ -z "$out" ] || { echo "FAIL: wait without an add-in: exit $got"; echo "$out"; fail=1; }
expect 0 "a session without actions" q outlook
q outlook --help | grep -q 'deliver PATH' || { echo "FAIL: help lists the actions"; fail=1; }

printf 'From: Ann Lee <ann@example.com>\nTo: me@example.com\nSubject: Offer\n\nHello\n' > "$root/offer.eml"
q outlook deliver "$root/offer.eml" wait </dev/null | grep -q 'Delivered 1 mail to the Inbox' || { echo "FAIL: deliver"; fail=1; }
q items Inbox | grep -q 'Offer' || { echo "FAIL: the delivered mail is in the Inbox"; fail=1; }

printf '[{"MessageClass": "IPM.DistList", "DLName": "Sales Team", "Members": [{"Name": "Bob Roe", "Address": "bob@example.com", "AddressType": "SMTP"}]}]\n' > "$root/team.json"
expect 0 "a distribution list in Contacts" q import items "$root/team.json" --folder Contacts
printf 'plan' > "$root/plan.txt"
expect 0 "send" q outlook send --to "sales team,ann@example.com" --cc carl@example.com --subject "Plan" --body "See the plan" --attach "$root/plan.txt"
q items "Sent Items" --full > "$root/sent.txt"
q items "Sent Items" --json | grep -q '"DisplayType": 1' || { echo "FAIL: the list's name resolved to the list"; fail=1; }
grep -q 'Attachment: plan.txt' "$root/sent.txt" || { echo "FAIL: the attachment went along"; fail=1; }
grep -q 'Sent: true' "$root/sent.txt" || { echo "FAIL: the mail is sent"; fail=1; }

expect 1 "a name nobody knows" q outlook send --to "Nobody Known" --subject x
expect 1 "an attachment that is not there" q outlook send --to ann@example.com --subject x --attach "$root/none"
expect 1 "a file that is not there" q outlook deliver "$root/none.eml"
expect 1 "a button that is not there" q outlook click "No Such Button"
expect 0 "Exit ends the session" q outlook click "E&xit"
expect 1 "an action after Exit" q outlook click "E&xit" wait
expect 2 "an unknown action" q outlook frobnicate
expect 2 "send without a subject" q outlook send --to ann@example.com
expect 2 "deliver without a path" q outlook deliver
expect 2 "an option of another action" q outlook wait --to x
expect 2 "an answer without a button" q outlook --answer Save wait

printf 'Missing.AddIn\r\n' > "$root/WINDOWS/SYSTEM/OutlookAddIns.txt"
out=$(q outlook deliver "$root/offer.eml" 2>&1 </dev/null); got=$?
[ "$got" -eq 1 ] || { echo "FAIL: an add-in that cannot be loaded is a failure: exit $got"; fail=1; }
echo "$out" | grep -q 'Missing.AddIn could not be loaded' || { echo "FAIL: the add-in left out is told"; echo "$out"; fail=1; }
echo "$out" | grep -q 'Delivered' && { echo "FAIL: no action runs without the add-in"; echo "$out"; fail=1; }
exit $fail
