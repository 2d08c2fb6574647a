#!/bin/sh
# Accounts and contacts entered through their forms from the command line: qm account and qm
# contact, the item-window actions of qm outlook, an apostrophe in a name end to end, a mail from a
# contact recorded and the history following a rename; refusals with the system's own message.
. "$(dirname "$0")/cli_helpers.sh"
same() { # description expected actual
    if [ "$2" != "$3" ]; then echo "FAIL: $1"; echo "expected: $2"; echo "actual:   $3"; fail=1; fi
}
export COLUMNS=100
says 1 "qm: there is no installation in $root; run qm install first" account list
q install >/dev/null || { echo "FAIL: install"; exit 1; }
q outlook --yes wait >/dev/null 2>&1 || { echo "FAIL: first start"; exit 1; }

same "an account with an apostrophe" "Added the account \"O'Neil Ltd\" under the code 1003" \
    "$(q account add "O'Neil Ltd" --email sales@oneil.example --phone 555-0100)"
same "a contact tied by a unique start of its account's name" \
    "Added the contact \"Ann Lee\" under the code 1005 to the account \"O'Neil Ltd\"" \
    "$(q contact add "Ann Lee" --account "O'Neil" --email ann@oneil.example)"
same "a contact with only a last name and no account" "Added the contact \"Smith\" under the code 1007" \
    "$(q contact add Smith)"
says 1 "[Quillmark] Duplication of Account is not allowed. (OK) -> OK
qm: Duplication of Account is not allowed." account add "o'neil ltd"
says 1 '[Search Accounts] window -> cancelled
qm: no account "Nobody" was found or chosen' contact add "Jo Doe" --account Nobody
out=$(q outlook new account set "FileAs=|" press "Save and Close" 2>&1); got=$?
same "a refused save prints the system's message and fails" "1 Opened a new account form
Set FileAs to \"|\"
[Quillmark] Entry of Account Name is Mandatory. (OK) -> OK
qm: Entry of Account Name is Mandatory." "$got $out"

cat > "$root/from-ann.eml" <<'MAIL'
From: Ann Lee <ann@oneil.example>
To: Sales <sales@quillmark.example>
Subject: Order for May
Date: Mon, 24 Dec 2001 10:00:00 +0000

Ten crates, please.
MAIL
q outlook deliver "$root/from-ann.eml" process-mails >/dev/null || { echo "FAIL: the mail"; fail=1; }
same "the rename" "Renamed the account \"O'Neil Ltd\" to \"O'Neil Group\"" \
    "$(q account rename "O'Neil Ltd" "O'Neil Group")"
same "the history follows the rename" "AccountID	Account	ContactID	Contact	Summary
1003	O'Neil Group	1005	Ann Lee	Order for May" \
    "$(q sql "select AccountID, Account, ContactID, Contact, Summary from QMAUDIT where Type = 'MAIL'")"
same "the account list" "ID    Account       Email                Phone
1003  O'Neil Group  sales@oneil.example  555-0100
1 account" "$(q account list)"
same "the contacts of the renamed account, found by its new name" '"ID": "1005",' \
    "$(q contact list --account "O'Neil Group" --json | grep -o '"ID": "[0-9]*",')"
same "the account's item" "O'Neil Group" "$(q items "Quillmark Accounts" --json | grep -o "O'Neil Group" | head -1)"

same "an item window opened by name, a field typed, saved" "Opened \"Smith\" from Contacts
Set FirstName to \"Jo\"
Pressed Save and Close" "$(q outlook open Contacts Smith set FirstName=Jo press 'Save and Close')"
same "the contact's new name" "Contact
Jo Smith" "$(q sql "select Contact from QMCONTACT where ContactId = '1007'")"
printf 'Price list 2002\n' > "$root/prices.txt"
same "a file attached, and a contact added with the account form's grid" "Opened \"O'Neil Group\" from Quillmark Accounts
Attached prices.txt
Pressed Save
Pressed Add
Set LastName to \"Holm\"
Pressed Save and Close
Closed the window" \
    "$(q outlook open "Quillmark Accounts" "O'Neil Group" attach "$root/prices.txt" press Save press Add \
        set LastName=Holm press 'Save and Close' close)"
same "the stored file and its history row" "OldFileName	NewFileName
prices.txt	prices.txt
Account	Summary
O'Neil Group	prices.txt" \
    "$(q sql "select OldFileName, NewFileName from QMATTACHMENT"; q sql "select Account, Summary from QMAUDIT where Type = 'Document'")"
same "the grid's contact belongs to the account" "Contact	Account
Holm	O'Neil Group" "$(q sql "select Contact, Account from QMCONTACT where LastName = 'Holm'")"
says 1 'qm: there is no item "Nobody" in Contacts' outlook open Contacts Nobody
says 1 'qm: no item window is open (open one with new or open first)' outlook set FileAs=x
expect 2 "an account without a name" q account add
exit $fail
