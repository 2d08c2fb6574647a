#!/bin/sh
# The message store from the command line: imports, listings from new processes, exit codes.
. "$(dirname "$0")/cli_helpers.sh"
q install > /dev/null || { echo "FAIL: install"; exit 1; }

printf 'From a Mon Dec 24 10:00:00 2001\nFrom: Ann Lee <ann@example.com>\nTo: bob@example.com\nSubject: =?ISO-8859-1?Q?Gr=FC=DFe?=\n\none\n\nFrom b Mon Dec 24 11:00:00 2001\nFrom: bob@example.com\nSubject: second\n\ntwo\n' > "$root/box.mbox"
printf 'BEGIN:VCARD\nVERSION:3.0\nN:Lee;Ann;;;\nFN:Ann Lee\nEMAIL:ann@example.com\nEND:VCARD\nBEGIN:VCARD\nVERSION:3.0\nbroken\nEND:VCARD\n' > "$root/people.vcf"

expect 0 "import mail" q import mail "$root/box.mbox"
expect 0 "import contacts with one broken card" q import contacts "$root/people.vcf"
q import contacts "$root/people.vcf" 2>&1 | grep -q 'people.vcf: card 2 at line 7' || { echo "FAIL: broken card reported"; fail=1; }

q items Inbox --json > "$root/first.json"
q items inbox --json > "$root/second.json"
cmp -s "$root/first.json" "$root/second.json" || { echo "FAIL: a second listing differs"; fail=1; }
grep -q '"Subject": "Grüße"' "$root/first.json" || { echo "FAIL: decoded subject"; fail=1; }
q items Contacts --full | grep -q 'Email1Address: ann@example.com' || { echo "FAIL: contact listed"; fail=1; }

expect 0 "import items as exported" q import items "$root/first.json" --folder Inbox/Archive
strip() { grep -v -e '"EntryID"' -e '"CreationTime"' -e '"LastModificationTime"' "$1"; }
q items Inbox/Archive --json > "$root/archive.json"
[ "$(strip "$root/first.json")" = "$(strip "$root/archive.json")" ] || { echo "FAIL: items import as exported"; fail=1; }

# A message that cannot be read is reported and the ones after it go in; too deep a nesting is refused.
printf 'From a Mon Dec 24 10:00:00 2001\nno header here\n\n%b\n' \
    'From b Mon Dec 24 11:00:00 2001\nFrom: b@example.com\nSubject: after\n\ntwo' > "$root/bad-first.mbox"
out=$(q import mail "$root/bad-first.mbox" --folder Recovered 2>&1)
echo "$out" | grep -q 'bad-first.mbox: message 1 at byte 0: ' || { echo "FAIL: unreadable message reported: $out"; fail=1; }
q items Recovered --full | grep -qxF '1. IPM.Note  after' || { echo "FAIL: the message after an unreadable one"; fail=1; }
printf '%70000s' '' | tr ' ' '[' > "$root/deep.json"
expect 1 "deeply nested items are refused" q import items "$root/deep.json"
echo "$out" | grep -qxF "qm: $root/deep.json nests its values deeper than 100 levels. (error 5)" ||
    { echo "FAIL: deep nesting message: $out"; fail=1; }

# A subject's control characters are shown escaped, and --json escapes them as JSON does.
printf 'From: x@example.com\nSubject: =?UTF-8?Q?a=1B[2Jb=09c=0Dd?=\n\nbody\n' > "$root/steer.eml"
expect 0 "import a mail whose subject holds control characters" q import mail "$root/steer.eml" --folder Steer
q items Steer --full | grep -qxF '1. IPM.Note  a\x1b[2Jb\tc\rd' || { echo "FAIL: subject escaped for people"; fail=1; }
q items Steer --json | grep -qF '"Subject": "a\u001b[2Jb\tc\rd"' || { echo "FAIL: subject escaped in JSON"; fail=1; }
q items Steer | grep -qF '  a\x1b[2Jb\tc\rd' || { echo "FAIL: subject escaped in the short line"; fail=1; }
for listing in "" --full; do
    # shellcheck disable=SC2086
    q items Steer $listing | grep -q "$(printf '\033')" && { echo "FAIL: an escape character reached the terminal"; fail=1; }
done

expect 2 "import without a path" q import mail
expect 2 "items without a folder" q items
expect 1 "import of a missing file" q import mail "$root/none.mbox"
expect 1 "items of a missing folder" q items Nowhere
expect 1 "a profile that is no plain name" "$qm" --root "$root" --profile ../x items Inbox
exit $fail
