#!/bin/sh
# qm history: an account's or contact's history as the list grid shows it, newest first, as a table
# cut to the terminal and as JSON with every column; the refusals.
. "$(dirname "$0")/cli_helpers.sh"
same() { # description expected actual
    if [ "$2" != "$3" ]; then echo "FAIL: $1"; echo "expected: $2"; echo "actual:   $3"; fail=1; fi
}
export COLUMNS=100
says 1 "qm: there is no installation in $root; run qm install first" history --account O
q install >/dev/null || { echo "FAIL: install"; exit 1; }
q sql -f - >/dev/null <<'SQL' || { echo "FAIL: rows"; exit 1; }
insert into QMACCOUNT (AccountId, Account, EntryId, IsSynchronised) values ('7001', 'O''Neil Ltd', 'E7001', '1')
insert into QMACCOUNT (AccountId, Account, EntryId, IsSynchronised) values ('7002', 'Quiet Co', 'E7002', '1')
insert into QMCONTACT (ContactId, Contact, FirstName, LastName, AccountId, IsSynchronised, BusinessAddress) values ('7101', 'Ida Berg', 'Ida', 'Berg', '7001', '1', '1 Quay St')
insert into QMAUDIT (EntryId, Type, CallOrType, AccountID, ContactID, Contact, [Date], CreatedOn, Summary) values ('A1', 'ACTIVITY', 'Visit', '7001', '7101', 'Ida Berg', #3/1/2002#, #3/1/2002#, 'Fitting')
insert into QMAUDIT (EntryId, Type, CallOrType, AccountID, ContactID, Contact, [Date], CreatedOn, Summary, MailID) values ('M1', 'MAIL', 'O', '7001', '7101', 'Ida Berg', #3/2/2002#, #3/2/2002#, 'Quote', 5001)
insert into QMAUDIT (EntryId, Type, AccountID, [Date], CreatedOn, Summary) values ('T1', 'TASK', '7001', #3/4/2002#, #3/4/2002#, 'Send the samples to the warehouse in the north of the county')
insert into QMAUDIT (EntryId, Type, AccountID, ContactID, Contact, [Date], CreatedOn, Summary) values ('D1', 'Document', '7001', '7101', 'Ida Berg', #3/5/2002#, #3/5/2002#, 'plan.pdf')
insert into QMATTACHMENT (EntryId, AttachmentId, OldFileName, NewFileName, FileSize) values ('D1', '6001', 'plan.pdf', 'plan.pdf', 2048)
insert into QMATTACHMENT (EntryId, AttachmentId, OldFileName, NewFileName) values ('M1', '6002', 'quote.txt', 'quote.txt')
SQL
q sql "insert into QMAUDIT (EntryId, Type, AccountID, ContactID, Contact, [Date], CreatedOn, Summary) values ('N1', 'NOTE', '7001', '7101', 'Ida Berg', #3/3/2002#, #3/3/2002#, 'Call back
after lunch')" >/dev/null || { echo "FAIL: a note of two lines"; exit 1; }

same "all of an account, newest first, a long summary cut, then its documents oldest first" "Date        Type            Summary                                            Contact   Opportunity
04/03/2002  Task            Send the samples to the warehouse in the north o…
03/03/2002  Note            Call back after lunch                              Ida Berg
02/03/2002  Out-going Mail  Quote                                              Ida Berg
01/03/2002  Activity        Fitting                                            Ida Berg

Associated Documents
Date        Type      Document Name  Size
02/03/2002  MAIL      quote.txt
05/03/2002  Document  plan.pdf       2,048.00 Bytes
4 entries, 2 documents" "$(q history --account "o'neil")"
same "a contact's documents, newest first" "Date        Type      Document Name  Size (Bytes)
05/03/2002  Document  plan.pdf       2,048.00
02/03/2002  MAIL      quote.txt
2 documents" "$(q history --contact ida --list documents)"
same "an account's contacts" "First Name  Last Name  Business Address  City  Country
Ida         Berg       1 Quay St
1 contact" "$(q history --account "O'Neil Ltd" --list contacts)"
same "nothing of the kind" "0 tasks" "$(q history --account quiet --list tasks)"
same "every column as JSON" '[
  {
    "ID": "5001",
    "Date": "02/03/2002",
    "Type": "Out-going Mail",
    "Summary": "Quote",
    "Contact": "Ida Berg"
  }
]' "$(q history --contact "Ida Berg" --list mails --json)"
q sql "delete from QMAUDIT where EntryId <> 'A1'" >/dev/null
same "all as JSON: the history and the documents" '{
  "history": [
    {
      "ID": "A1",
      "Date": "01/03/2002",
      "Type": "Activity",
      "Summary": "Fitting",
      "Contact": "Ida Berg",
      "Opportunity": ""
    }
  ],
  "documents": []
}' "$(q history --account "O'Neil Ltd" --json)"

says 2 "qm: history: give --account NAME or --contact NAME
qm: Run 'qm help' for the commands." history
says 2 "qm: --list: a contact has no contacts; give --account for them
qm: Run 'qm help' for the commands." history --contact Ida --list contacts
expect 2 "both a contact and an account" q history --account O --contact Ida
expect 2 "an unknown kind of list" q history --account O --list letters
out=$(q history --account Nobody 2>&1 </dev/null); got=$?
same "an account nobody has" "1 [Search Accounts] window -> cancelled
qm: no account \"Nobody\" was found or chosen" "$got $out"
exit $fail
