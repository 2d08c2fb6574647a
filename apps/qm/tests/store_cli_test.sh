#!/bin/sh
# The message store from the command line: imports, listings from new processes, exit codes.
. "$(dirname "$0")/cli_helpers.sh"

printf 'From a Mon Dec 24 10:00:00 2001\nFrom: Ann Lee <ann@example.com>\nTo: bob@example.com\nSubject: =?ISO-8859-1?Q?Gr=FC=DFe?=\n\none\n\nFrom b Mon Dec 24 11:00:00 2001\nFrom: bob@example.com\nSubject: second\n\ntwo\n' > "$root/box.mbox"
printf 'BEGIN:VCARD\nVERSION:3.0\nN:Lee;Ann;;;\nFN:Ann Lee\nEMAIL:ann@example.com\nEND:VCARD\nBEGIN:VCARD\nVERSION:3.0\nbroken\nEND:VCARD\n' > "$root/people.vcf"

expect 0 "import mail" q import mail "$root/box.mbox"
expect 0 "import contacts with one broken card" q import contacts "$root/people.vcf"
q import contacts "$root/people.vcf" 2>&1 | grep -q 'people.vcf: card 2 at line 7' || { echo "FAIL: broken card reported"; fail=1; }

q items Inbox --json > "$root/first.json"
q items inbox --json > "$root/second.json"
cmp -s "$root/first.json" "$root/second.json" || { echo "FAIL: a second listing differs"; fail=1; }
grep -q '"Subject": "Grüße"' "$root/first.json" || { echo "FAIL: decoded subject"; fail=1; }
q items Contacts | grep -q 'Email1Address: ann@example.com' || { echo "FAIL: contact listed"; fail=1; }

expect 0 "import items as exported" q import items "$root/first.json" --folder Inbox/Archive
strip() { grep -v -e '"EntryID"' -e '"CreationTime"' -e '"LastModificationTime"' "$1"; }
q items Inbox/Archive --json > "$root/archive.json"
[ "$(strip "$root/first.json")" = "$(strip "$root/archive.json")" ] || { echo "FAIL: items import as exported"; fail=1; }

expect 2 "import without a path" q import mail
expect 2 "items without a folder" q items
expect 1 "import of a missing file" q import mail "$root/none.mbox"
expect 1 "items of a missing folder" q items Nowhere
expect 1 "a profile that is no plain name" "$qm" --root "$root" --profile ../x items Inbox
exit $fail
