#!/bin/sh
# qm install: the files of a fresh installation with their content, a database with its tables and
# counter row, a message store with its folders and the add-in named; a second install refuses and
# --force installs over the first.
. "$(dirname "$0")/cli_helpers.sh"
no() { echo "FAIL: $*"; fail=1; }
crlf=$(printf '\r')

out=$(q install --profile Sales 2>&1 </dev/null) || { no "install: $out"; }
sys="$root/WINDOWS/SYSTEM"
printf '[LOCAL DRIVE]\r\nC:\r\n[BRANVEL DRIVE]\r\nD:\r\n[DATABASE]\r\n0\r\n[REGISTERED USERS]\r\n' > "$root/expected.ini"
cmp -s "$sys/Quillmark.INI" "$root/expected.ini" || { no "Quillmark.INI"; cat "$sys/Quillmark.INI"; }
[ "$(tr -d '\r' < "$sys/QmConfig.Txt" | tail -n 1)" = "D:" ] || no "the first-start marker's last item is the data drive"
grep -qx "QMOutlookAddin.QuillConnect$crlf" "$sys/OutlookAddIns.txt" || no "the add-in is named in the client's list"
[ -f "$root/outlook/Sales.store" ] || no "the profile's message store"
for page in "$root/C/Html/QMHome.HTM" "$root/D/HTML/QMhelp.htm" "$root/D/HTML/QMHome.HTM"; do
    grep -q '<html>' "$page" 2>/dev/null || no "the page $page"
done

tpl="$root/D/Templates"
grep -q '"MessageClass": *"IPM.Contact"' "$tpl/ORVKACCT.OFT" || no "the account template is a contact form"
for name in QMOUTLContEntry1 Company CompanyLabel Notes; do
    grep -q "\"Name\": *\"$name\"" "$tpl/ORVKACCT.OFT" || no "the account template's control $name"
done
grep -q '"MessageClass": *"IPM.Contact"' "$tpl/ORVKCONT.OFT" || no "the contact template is a contact form"
for name in Company CompanyLabel; do
    grep -q "\"Name\": *\"$name\"" "$tpl/ORVKCONT.OFT" || no "the contact template's control $name"
done
grep -q '"Name": *"General"' "$tpl/ORVKACCT.OFT" && grep -q '"Name": *"General"' "$tpl/ORVKCONT.OFT" || no "page General"
grep -q '"MessageClass": *"IPM.Appointment"' "$tpl/ORVKACTV.OFT" || no "the activity template is an appointment form"
grep -q '"Name": *"Activity"' "$tpl/ORVKACTV.OFT" || no "the activity template's page"

mdb="$root/D/Data/Quillmark.MDB"
[ "$(q sql --db "$mdb" "select TYPE, CODE, Value from QMCONTROL" 2>&1)" = "$(printf 'TYPE\tCODE\tValue\nCODE\t1000\tUNIQ')" ] ||
    no "the counter row"
for table in QMACCOUNT QMCONTACT QMACTIVITY QMAUDIT QMOPPORTUNITY QMATTACHMENT QMNOTES QMCONTROL QMFIELD qmMail; do
    q sql --db "$mdb" "select count(*) as n from $table" >/dev/null 2>&1 || no "the table $table"
done
[ "$(q sql --db "$mdb" "select count(*) as n from QMFIELD" | tail -n 1)" -gt 0 ] || no "the offered fields"
for folder in Inbox "Sent Items" Outbox "Deleted Items" Drafts Contacts Calendar Tasks Notes Journal; do
    q --profile Sales items "$folder" >/dev/null 2>&1 </dev/null || no "the store's folder $folder"
done

# Over an installation: refused, and nothing changed.
q sql --db "$mdb" "insert into QMACCOUNT (AccountId, Account) values ('1001', 'Kept')" >/dev/null
out=$(q install --profile Sales 2>&1 </dev/null); got=$?
[ "$got" -eq 1 ] && [ "$(echo "$out" | wc -l)" -eq 1 ] && echo "$out" | grep -q -- '--force' ||
    no "a second install refuses in one line: exit $got: $out"
[ "$(q sql --db "$mdb" "select Account from QMACCOUNT" | tail -n 1)" = "Kept" ] || no "a refused install keeps the database"
rm "$sys/QmConfig.Txt"
q install </dev/null >/dev/null 2>&1 && no "the configuration file alone is an installation"

# --force: a fresh database and marker; the mail of the profile stays.
printf 'From: Ann Lee <ann@example.com>\nTo: me@example.com\nSubject: Kept mail\n\nHello\n' > "$root/kept.eml"
q --profile Sales import mail "$root/kept.eml" >/dev/null || no "import before --force"
q install --profile Sales --force </dev/null >/dev/null 2>&1 || no "--force installs over it"
[ -f "$sys/QmConfig.Txt" ] || no "--force writes the first-start marker again"
[ "$(q sql --db "$mdb" "select count(*) as n from QMACCOUNT" | tail -n 1)" = "0" ] || no "--force makes the database anew"
q --profile Sales items Inbox | grep -q 'Kept mail' || no "--force keeps the profile's mail"
[ "$(grep -c QuillConnect "$sys/OutlookAddIns.txt")" = "1" ] || no "the add-in is named once"

expect_fail() { q --profile "$1" install --force </dev/null >/dev/null 2>&1 && no "a profile named $1 is refused"; }
expect_fail "../x"
[ -e "$root/x.store" ] && no "a profile name leaves the store folder"
exit $fail
