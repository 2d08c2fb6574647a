#!/bin/sh
# The main window from the command line: folders and shortcuts shown, items selected, a column
# edited in the table view, items deleted, moved and restored (questions answered by --yes and
# --answer), a second window; qm account delete|restore and qm contact delete with what lists and
# search show afterwards.
. "$(dirname "$0")/cli_helpers.sh"
same() { # description expected actual
    if [ "$2" != "$3" ]; then echo "FAIL: $1"; echo "expected: $2"; echo "actual:   $3"; fail=1; fi
}
export COLUMNS=100
q install >/dev/null || { echo "FAIL: install"; exit 1; }
q outlook --yes wait >/dev/null 2>&1 || { echo "FAIL: first start"; exit 1; }
q account add "Kestrel Mills" >/dev/null && q account add Harbourlight >/dev/null &&
    q contact add "Ann Lee" --account Kestrel >/dev/null && q contact add "Bo Ek" --account Harbour >/dev/null ||
    { echo "FAIL: the accounts and contacts"; exit 1; }

says 0 "Deleted the account \"Kestrel Mills\"; its contacts have no account now" account delete "Kestrel Mills"
says 0 "0 accounts" search Kestrel
same "the contacts without the deleted account" "ID    Contact  Account       Email  Phone
1007  Ann Lee
1009  Bo Ek    Harbourlight
2 contacts" "$(q contact list)"
same "the account's row stays, unsynchronised" "Account	IsSynchronised
Harbourlight	1
Kestrel Mills	0" "$(q sql "select Account, IsSynchronised from QMACCOUNT order by Account")"
says 0 "Restored the account \"Kestrel Mills\" under the code 1003" account restore "Kestrel Mills"
says 0 "ID    Name           Account
1003  Kestrel Mills  Kestrel Mills
1 account" search Kestrel
says 0 "Deleted the contact \"Bo Ek\"" contact delete "Bo Ek"
says 0 "IsSynchronised
0" sql "select IsSynchronised from QMCONTACT where ContactId = '1009'"
says 1 "qm: \"Bo Ek\" in Deleted Items is not an account" account restore "Bo Ek"
says 1 "qm: there is no item \"Nobody\" in Quillmark Accounts" account delete Nobody
says 1 "qm: there is no item \"Harbourlight\" in Deleted Items" account restore Harbourlight
says 1 "qm: there is no item \"Nobody\" in Contacts" contact delete Nobody
expect 2 "an account to delete without a name" q account delete

says 0 "The main window shows Quillmark Accounts
Selected \"Harbourlight\" in Quillmark Accounts
Edited FileAs of \"Harbourlight\": it reads \"Harbourlight\"
Edited BusinessTelephoneNumber of \"Harbourlight\": it reads \"555-0100\"" \
    outlook folder "Quillmark Accounts" select Harbourlight edit FileAs=Renamed edit BusinessTelephoneNumber=555-0100
says 0 "Account	BusinessTelephoneNumber
Harbourlight	555-0100" sql "select Account, BusinessTelephoneNumber from QMACCOUNT where AccountId = '1005'"

printf '[{"MessageClass": "IPM.Appointment", "Subject": "Visit", "UserProperties": {"Activity Code": "4711"}},
{"MessageClass": "IPM.Appointment", "Subject": "Lunch"}]\n' > "$root/calendar.json"
q import items "$root/calendar.json" --folder Calendar >/dev/null || { echo "FAIL: the calendar"; fail=1; }
says 1 "The main window shows Calendar
Selected \"Visit\" in Calendar
qm: no answer for the question \"Are you sure that you want to permanently delete the selected item(s)?\" (give --yes or --answer TEXT=BUTTON)" \
    outlook folder Calendar select Visit delete
says 0 "The main window shows Deleted Items
Selected \"Visit\" in Deleted Items
Restored \"Visit\" to Calendar" outlook folder "Deleted Items" select Visit restore
says 0 "The main window shows Calendar
Selected \"Visit\" in Calendar
[Quillmark] Are you sure that you want to permanently delete the selected item(s)? (Yes/No) -> No
Kept \"Visit\" in Calendar" outlook --answer "permanently delete=No" folder Calendar select Visit delete
says 0 "The main window shows Calendar
Selected \"Lunch\" in Calendar
Moved \"Lunch\" to Inbox" outlook folder Calendar select Lunch move Inbox
says 0 "The main window shows Calendar
Selected \"Visit\" in Calendar
[Quillmark] Are you sure that you want to permanently delete the selected item(s)? (Yes/No) -> Yes
Deleted \"Visit\" for good" outlook --yes folder Calendar select Visit delete
says 0 "\\\\Personal Folders\\Calendar: 0 items" items Calendar

q import items "$root/calendar.json" --folder Contacts/ContactsBackup2 >/dev/null || { echo "FAIL: a backup folder"; fail=1; }
says 1 "qm: the main window did not switch to Contacts/ContactsBackup2" outlook folder Contacts/ContactsBackup2
says 1 "The main window shows Quillmark
qm: the main window shows no folder (show one with folder NAME first)" outlook folder Quillmark select Harbourlight
says 1 "qm: nothing is selected in the main window (select an item first)" outlook edit FileAs=x
says 1 "The main window shows Contacts
Selected \"Ann Lee\" in Contacts
qm: edit takes FIELD=VALUE, not FileAs" outlook folder Contacts select "Ann Lee" edit FileAs
says 1 "The main window shows Contacts
Selected \"Ann Lee\" in Contacts
qm: restore brings back an item selected in Deleted Items (show it with folder \"Deleted Items\")" \
    outlook folder Contacts select "Ann Lee" restore
says 0 "Opened another main window on Inbox
Closed the main window in front" outlook new-window close-window
says 1 "qm: only one main window is open; the session closes it as it ends" outlook close-window
exit $fail
