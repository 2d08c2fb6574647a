#!/bin/sh
# Opportunities and activities from the command line: an opportunity entered in its window for an
# account found as the name picker finds it, listed; refusals with the window's own message.
. "$(dirname "$0")/cli_helpers.sh"
same() { # description expected actual
    if [ "$2" != "$3" ]; then echo "FAIL: $1"; echo "expected: $2"; echo "actual:   $3"; fail=1; fi
}
export COLUMNS=100
says 1 "qm: there is no installation in $root; run qm install first" opportunity list
q install >/dev/null || { echo "FAIL: install"; exit 1; }
q outlook --yes wait >/dev/null 2>&1 || { echo "FAIL: first start"; exit 1; }
q account add "O'Neil Ltd" >/dev/null && q account add "Omega" >/dev/null && q masters Currency --add EUR >/dev/null \
    || { echo "FAIL: the accounts"; exit 1; }

same "an opportunity with every field" \
    "Added the opportunity \"Crates 2002\" for the account \"O'Neil Ltd\" under the code 1007" \
    "$(q opportunity add --account "O'N" --name "Crates 2002" --probability 100 --value 1234.5 --currency eur \
        --notes "First order")"
same "an opportunity with only a name" 'Added the opportunity "Spare parts" for the account "Omega" under the code 1008' \
    "$(q opportunity add --account Omega --name "Spare parts")"
same "the row: probability 100 % is 100, the value a number, the notes end in a space" \
    "Probability	Value	Currency	Notes	Expecteddate	Status
100	1234.5	EUR	First order 		
0	0		 		" \
    "$(q sql "select Probability, [Value], Currency, Notes, Expecteddate, Status from QMOPPORTUNITY order by Opportunityid")"
says 1 '[Quillmark] Entry of Opportunity for creating an opportunity is mandatory (OK) -> OK
qm: Entry of Opportunity for creating an opportunity is mandatory' opportunity add --account Omega --name "  "
says 1 'qm: the Currency list has no entry "NOK" (qm masters Currency --add adds one)' \
    opportunity add --account Omega --name Boats --currency NOK
says 1 '[Search Accounts] window -> cancelled
qm: no account "Nobody" was found or chosen' opportunity add --account Nobody --name Boats
says 2 "qm: --probability: give 10, 20, ... or 100
qm: Run 'qm help' for the commands." opportunity add --account Omega --name Boats --probability 55
says 2 "qm: --value: give a number of digits with at most one point, such as 1234.50
qm: Run 'qm help' for the commands." opportunity add --account Omega --name Boats --value 1.2.3
expect 2 "an opportunity without a name" q opportunity add --account Omega
same "the list" "ID    Opportunity  Account     Probability  Value   Currency  Expected  Status
1007  Crates 2002  O'Neil Ltd  100          1234.5  EUR
1008  Spare parts  Omega       0            0
2 opportunities" "$(q opportunity list)"
same "one account's, as JSON" '"ID": "1008",' "$(q opportunity list --account Omega --json | grep -o '"ID": "[0-9]*",')"
exit $fail
