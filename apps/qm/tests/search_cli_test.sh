#!/bin/sh
# qm search: accounts and contacts found through the search window, as text and JSON; a pick for
# --account; refusals.
. "$(dirname "$0")/cli_helpers.sh"
same() { # description expected actual
    if [ "$2" != "$3" ]; then echo "FAIL: $1"; echo "expected: $2"; echo "actual:   $3"; fail=1; fi
}
export COLUMNS=100
says 1 "qm: there is no installation in $root; run qm install first" search O
q install >/dev/null || { echo "FAIL: install"; exit 1; }
q sql -f - >/dev/null <<'SQL' || { echo "FAIL: rows"; exit 1; }
insert into QMACCOUNT (AccountId, Account, EntryId, IsSynchronised, City, [E-mail]) values ('7001', 'O''Neil Ltd', 'E7001', '1', 'Cork', 'info@oneil.example')
insert into QMACCOUNT (AccountId, Account, EntryId, IsSynchronised, City) values ('7002', 'Müller GmbH', 'E7002', '1', 'Köln')
insert into QMACCOUNT (AccountId, Account, EntryId, IsSynchronised) values ('7003', 'Omega "Prime"', 'E7003', '1')
insert into QMACCOUNT (AccountId, Account, EntryId, IsSynchronised) values ('7004', 'Old Co', 'E7004', '0')
insert into QMCONTACT (ContactId, Contact, FirstName, LastName, AccountId, IsSynchronised) values ('7101', 'Ida Berg', 'Ida', 'Berg', '7001', '1')
insert into QMCONTACT (ContactId, Contact, FirstName, LastName, AccountId, IsSynchronised, [TTY/TDDTelephoneNumber]) values ('7102', 'Jon Holm', 'Jon', 'Holm', '7002', '1', '555-0101')
SQL

same "by the start of the name, any case" "ID    Name           Account
7001  O'Neil Ltd     O'Neil Ltd
7003  Omega \"Prime\"  Omega \"Prime\"
2 accounts" "$(q search o)"
same "anywhere, as JSON" '[
  {
    "id": "7002",
    "name": "Müller GmbH",
    "field": "Account",
    "value": "Müller GmbH"
  }
]' "$(q search --json '*ÜLLER')"
same "contains, as the operator says" "ID    Name         Account
7002  Müller GmbH  Müller GmbH
1 account" "$(q search --op contains üll)"
same "another field" "ID    Name        Email
7001  O'Neil Ltd  info@oneil.example
1 account" "$(q search --field email INFO@)"
same "a field whose column has a slash" "ID    Name      TTYTDDTelephoneNumber
7102  Jon Holm  555-0101
1 contact" "$(q search --contacts --field ttytddtelephonenumber 555)"
same "the contacts of one account" "ID    Name      Contact
7101  Ida Berg  Ida Berg
1 contact" "$(q search --contacts --account "O'Neil Ltd" '*')"
q sql "insert into QMACCOUNT (AccountId, Account, EntryId, IsSynchronised) values ('7005', 'O''Neil Ltd Holdings', 'E7005', '1')" >/dev/null
same "an account named in full among others that start so" "ID    Name      Contact
7101  Ida Berg  Ida Berg
1 contact" "$(q search --contacts --account "o'neil ltd" '*' 2>/dev/null)"
same "an account picked from a list by its text" "ID    Name      Contact
7102  Jon Holm  Jon Holm
1 contact" "$(q search --contacts --account M --answer 'Search Accounts=Müller GmbH' '*' 2>/dev/null)"
same "nothing found" "0 accounts" "$(q search "' or '1'='1")"
same "nothing found as JSON" "[]" "$(q search --json Nobody)"

out=$(q search --contacts --account O '*' 2>&1 </dev/null); got=$?
same "several accounts and no terminal: the error names them" \
    "1 qm: no answer for the window \"Search Accounts\", which lists 1. O'Neil Ltd; 2. O'Neil Ltd Holdings; 3. Omega \"Prime\" (give --answer \"Search Accounts=ROW\" with a row's number or text)" \
    "$got $out"
out=$(q search --contacts --account Nobody '*' 2>&1 </dev/null); got=$?
same "an account nobody has: its empty list is cancelled" "1 [Search Accounts] window -> cancelled
qm: no account \"Nobody\" was found or chosen" "$got $out"
says 1 'qm: no field "Emial" to search by; did you mean Email? (qm schema names the columns; the offered names leave out - and /)' \
    search --field Emial x
expect 2 "an operator that is none" q search --op about x
expect 2 "no text" q search
exit $fail
