#!/bin/sh
# qm sync as people use it: a mailbox imported and synchronised, a second run skipping everything,
# the questions answered or refused, and the summary of what was done.
. "$(dirname "$0")/cli_helpers.sh"
quiet() { "$@" > /dev/null 2>&1 </dev/null; }

says 1 "qm: there is no installation in $root; run qm install first" sync --yes
expect 2 "--backup and --no-backup together" q sync --backup --no-backup
check "install" quiet q install

mkdir -p "$root/md/cur" "$root/md/new" "$root/md/tmp"
printf 'From: Ann Lee <ann@acme.example>\nTo: me@example.com\nSubject: prices\nMessage-ID: <1@acme.example>\nDate: Mon, 24 Dec 2001 10:00:00 +0000\n\nx\n' > "$root/md/cur/1:2,S"
printf 'From: Bob Roe <bob@roe.example>\nTo: me@example.com\nSubject: hello\nMessage-ID: <2@roe.example>\nDate: Mon, 24 Dec 2001 11:00:00 +0000\n\nx\n' > "$root/md/new/2"
cat > "$root/people.vcf" <<'VCARD'
BEGIN:VCARD
VERSION:3.0
N:Lee;Ann;;;
FN:Ann Lee
ORG:O'Neil Ltd
EMAIL;TYPE=INTERNET:ann@acme.example
END:VCARD
VCARD
check "import mail" quiet q import mail "$root/md"
check "import contacts" quiet q import contacts "$root/people.vcf"

# Without an answer and without a terminal the first question is refused, not waited for.
# The first start's welcome answered, the synchroniser's first question is not.
out=$(q sync --answer Welcome=Yes 2>&1 </dev/null); got=$?
check "sync without answers: exit 1" test "$got" -eq 1
check "the refused question is named" sh -c "printf '%s\n' \"\$1\" | grep -qx 'qm: no answer for the question \"Synchronization enables creation and maintenance of the association between Contacts, Accounts and E-mails. This may take long time.  Do you wish to synchronize now?\" (give --yes or --answer TEXT=BUTTON)'" - "$out"

# No, then Yes to stopping: nothing is done.
out=$(q sync --answer Welcome=Yes --answer "synchronize now=No" --answer "stop the process=Yes" 2>&1 </dev/null); got=$?
check "declined: exit 0" test "$got" -eq 0
check "declined: said so" sh -c "printf '%s\n' \"\$1\" | grep -qx 'Synchronisation skipped: nothing was changed'" - "$out"

out=$(q sync --yes --no-backup 2>&1 </dev/null); got=$?
check "first run: exit 0" test "$got" -eq 0
for line in "Do you wish to take a backup of existing contacts? No" \
            "Contacts: 1 added, 0 updated, 0 skipped; accounts created: 1" \
            "Mails: 2 recorded, 0 skipped" "Conflicts: 0"; do
    check "first run says: $line" sh -c "printf '%s\n' \"\$1\" | grep -qxF \"\$2\"" - "$out" "$line"
done
says 0 "Contact	Account	E-mail
Ann Lee	ONeil Ltd	ann@acme.example" sql "select Contact, Account, [E-mail] from QMCONTACT"
says 0 "CallOrType	Contact
I	bob@roe.example
I	Ann Lee" sql "select CallOrType, Contact from QMAUDIT where Type = 'MAIL' order by Contact desc"
says 0 "n
1" sql "select count(*) as n from QMAUDIT where Type = 'MAIL' and ContactID in (select ContactID from QMCONTACT where Contact = 'Ann Lee')"

out=$(q sync --yes --no-backup 2>&1 </dev/null); got=$?
check "second run: exit 0" test "$got" -eq 0
check "second run skips both mails" sh -c "printf '%s\n' \"\$1\" | grep -qxF 'Mails: 0 recorded, 2 skipped (2 recorded already)'" - "$out"
check "second run: contact updated" sh -c "printf '%s\n' \"\$1\" | grep -qxF 'Contacts: 0 added, 1 updated, 0 skipped; accounts created: 0'" - "$out"
says 0 "count
2" sql "select count(*) as [count] from QMAUDIT where Type = 'MAIL'"
# --backup answers the backup question: the contacts are copied into ContactsBackup first.
out=$(q sync --yes --backup 2>&1 </dev/null); got=$?
check "backup run: exit 0" test "$got" -eq 0
check "backup run: answered" sh -c "printf '%s\n' \"\$1\" | grep -qxF 'Do you wish to take a backup of existing contacts? Yes'" - "$out"
check "the backup folder is there" sh -c "'$qm' --root '$root' folders | grep -q '^  ContactsBackup  *1$'"
exit $fail
