#!/bin/sh
# A user's mail tracked end to end: qm install, accounts and contacts entered with qm sql, real
# .eml files delivered and recorded by Process Mails, a mail sent with an attachment, and the
# history rows, the marks on the items and the stored file checked.
. "$(dirname "$0")/cli_helpers.sh"
quiet() { "$@" > /dev/null; }
holds() { printf '%s\n' "$1" | grep -q -- "$2"; }  # text pattern

q install > /dev/null || { echo "FAIL: install"; exit 1; }
check "first start" quiet q outlook --yes wait
check "an account" quiet q sql "insert into QMACCOUNT (AccountId, Account, IsSynchronised, [E-Mail]) values ('7001', 'O''Hara Tools', '1', 'shop@ohara.example')"
check "a contact" quiet q sql "insert into QMCONTACT (ContactId, Contact, FullName, AccountId, Account, IsSynchronised, [E-Mail]) values ('7101', 'Ida Berg', 'Ida Berg', '7001', 'O''Hara Tools', '1', 'ida.berg@ohara.example')"

cat > "$root/from-ida.eml" <<'MAIL'
From: Ida Berg <ida.berg@ohara.example>
To: Sales <sales@quillmark.example>
Subject: Ida's price list
Date: Mon, 24 Dec 2001 10:00:00 +0000
MIME-Version: 1.0
Content-Type: multipart/mixed; boundary=b

--b
Content-Type: text/plain

Prices attached.
--b
Content-Type: application/octet-stream
Content-Disposition: attachment; filename="../../prices.txt"
Content-Transfer-Encoding: base64

UHJpY2VzIDIwMDI=
--b--
MAIL
cat > "$root/from-stranger.eml" <<'MAIL'
From: Stranger <someone@elsewhere.example>
To: Sales <sales@quillmark.example>
Subject: Hello
Date: Mon, 24 Dec 2001 11:00:00 +0000

Who are you?
MAIL
printf 'Signed order\n' > "$root/order.txt"

out=$(q outlook deliver "$root/from-ida.eml" deliver "$root/from-stranger.eml" wait process-mails \
      send --to ida.berg@ohara.example --subject "Order" --attach "$root/order.txt" 2>&1)
check "the session runs: $out" test $? -eq 0
check "both mails are recorded" holds "$out" 'The Inbox holds 2 mails: 0 marked to be recorded later, 2 recorded.'
check "the sent mail has a code" holds "$out" 'Recorded under the mail code [0-9]'

rows=$(q sql "select CallOrType, AccountID, Account, ContactID, Contact, Summary from QmAudit where Type = 'MAIL' order by CallOrType, Contact")
line() { echo "$rows" | grep -q "$(printf "$1")" || { echo "FAIL: no row $1 in:"; echo "$rows"; fail=1; }; }
line '^I\t7001\tO.Hara Tools\t7101\tIda Berg\tIda'"'"'s price list$'
line '^I\t\t\t\tsomeone@elsewhere.example\tHello$'
line '^O\t7001\tO.Hara Tools\t7101\tIda Berg\tOrder$'
check "three mail rows" test "$(echo "$rows" | tail -n +2 | wc -l)" -eq 3

check "the attachment is stored under its plain name" test -f "$root/D/Documents/prices.txt"
check "nothing lands outside the store" test ! -e "$root/prices.txt" -a ! -e "$root/D/prices.txt"
check "the sent attachment is stored" test -f "$root/D/Documents/order.txt"
files=$(q sql "select OldFileName, NewFileName from QmAttachment order by NewFileName")
check "the attachment row of the sent file" holds "$files" '^order.txt	order.txt$'
check "the attachment row of the received file" holds "$files" '^prices.txt	prices.txt$'

items=$(q items Inbox --full)
check "the mails stay unread and carry their marks" test "$(printf '%s\n' "$items" | grep -c 'ORVAKPROCESSED.*1')" -eq 2

# Mail read before it came is no work for Process Mails, and the summary says so.
mkdir -p "$root/read-box/new" "$root/read-box/cur" "$root/read-box/tmp"
cp "$root/from-stranger.eml" "$root/read-box/cur/1.eml:2,S"
sed -i 's/^Subject: Hello/Subject: Seen before/' "$root/read-box/cur/1.eml:2,S"
out=$(q outlook deliver "$root/read-box" process-mails 2>&1)
check "the read mail is told: $out" holds "$out" \
  'The Inbox holds 3 mails: 0 marked to be recorded later, 2 recorded. 1 read mail is not recorded: Process Mails takes unread mail'
exit $fail
