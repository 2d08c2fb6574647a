#!/bin/sh
# The master lists from the command line: entries added and renamed in the master data window,
# listed as a table and as JSON; refusals with the window's own message.
. "$(dirname "$0")/cli_helpers.sh"
same() { # description expected actual
    if [ "$2" != "$3" ]; then echo "FAIL: $1"; echo "expected: $2"; echo "actual:   $3"; fail=1; fi
}
export COLUMNS=100
says 1 "qm: there is no installation in $root; run qm install first" masters
q install >/dev/null || { echo "FAIL: install"; exit 1; }
says 0 "0 entries" masters

same "an entry added, any case of the list's name" 'Added "EUR" to the Currency list under the code 1001' \
    "$(q masters currency --add EUR)"
same "the box drops quotes and bars and the description is trimmed" \
    'Added "USD" to the Currency list under the code 1002' "$(q masters Currency --add " U'S\"D| ")"
same "the same description again is a new entry" 'Added "EUR" to the Currency list under the code 1003' \
    "$(q masters Currency --add EUR)"
same "another list" 'Added "Open" to the Status list under the code 1004' "$(q masters Status --add Open)"
same "a rename keeps the code" 'Renamed the Status entry "Open" to "Pending"' \
    "$(q masters Status --rename Open=Pending)"
says 1 '[Quillmark] Entry of Description is mandatory (OK) -> OK
qm: Entry of Description is mandatory' masters Expense --add "   "
says 1 'qm: the Status list has no entry "Won"' masters Status --rename Won=Lost
same "every list, by list and description" "List      Code  Description
Currency  1001  EUR
Currency  1003  EUR
Currency  1002  USD
Status    1004  Pending
4 entries" "$(q masters)"
same "one list as JSON" '[
  {
    "List": "Status",
    "Code": "1004",
    "Description": "Pending"
  }
]' "$(q masters Status --json)"
says 2 "qm: LIST: --add and --rename need a list: Status, Appointment, Currency or Expense
qm: Run 'qm help' for the commands." masters --add Taxi
expect 2 "an unknown list" q masters Colours
expect 2 "both --add and --rename" q masters Status --add A --rename B=C
says 2 "qm: --rename: give the entry as OLD=NEW
qm: Run 'qm help' for the commands." masters Status --rename Pending
exit $fail
