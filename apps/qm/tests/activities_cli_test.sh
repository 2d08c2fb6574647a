#!/bin/sh
# Opportunities and activities from the command line: an opportunity entered in its window for an
# account found as the name picker finds it, listed; an activity booked in the activity form with
# its details, marked done and moved in the calendar; the activity form through qm outlook;
# refusals with the system's own messages.
. "$(dirname "$0")/cli_helpers.sh"
same() { # description expected actual
    if [ "$2" != "$3" ]; then echo "FAIL: $1"; echo "expected: $2"; echo "actual:   $3"; fail=1; fi
}
export COLUMNS=100
# Dates are shown day first; a month-first user moves an activity below.
export LC_ALL=en_GB.UTF-8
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

q contact add "Ann Lee" --account "O'Neil" >/dev/null && for entry in Status:Open Appointment:Visit Expense:Taxi; do
    q masters "${entry%%:*}" --add "${entry#*:}" >/dev/null; done || { echo "FAIL: the details"; exit 1; }
printf 'Price list 2002\n' > "$root/prices.txt"
same "an activity with every detail, an expense, done and a file" \
    'Booked the activity "Quay visit" under the code 1015' \
    "$(q activity add --subject "Quay visit" --start "2001-12-28 10:00" --duration 90 --account "O'Neil" --contact Ann \
        --opportunity "Crates 2002" --status Open --type Visit --expense Taxi --amount 12.50 --currency EUR \
        --expected 2031-01-31 --done --attach "$root/prices.txt")"
same "its row" "Account	Contact	Opportunity	Date	Time	TypeofAppt	ExpenseType	Currency	Amount	Status	Activitydone
O'Neil Ltd	Ann Lee	Crates 2002	28/12/2001	10:00:00	Visit	Taxi	EUR	12.5	Open	Y" \
    "$(q sql "select Account, Contact, Opportunity, [Date], [Time], TypeofAppt, ExpenseType, Currency, Amount, Status, Activitydone from QMACTIVITY")"
same "its history, and the document's" "Type	CallOrType	Account	Contact	Summary
ACTIVITY	Visit	O'Neil Ltd	Ann Lee	* Quay visit
Document				prices.txt" \
    "$(q sql "select Type, CallOrType, Account, Contact, Summary from QMAUDIT where Type <> 'MAIL' order by Type")"
same "the opportunity takes the activity's figures" "Status	Probability	Contact	Expecteddate
Open	100	Ann Lee	31/01/2031" \
    "$(q sql "select Status, Probability, Contact, Expecteddate from QMOPPORTUNITY where Opportunity = 'Crates 2002'")"
same "the last activity of the account and the contact" "LastActivitydate
28/12/2001
LastActivitydate
28/12/2001" "$(q sql "select LastActivitydate from QMACCOUNT where Account = 'O''Neil Ltd'"
    q sql "select LastActivitydate from QMCONTACT where Contact = 'Ann Lee'")"
same "a move in the calendar" 'Moved "Quay visit" to 2002-01-04 16:15' \
    "$(q activity move "Quay visit" --start "2002-01-04 16:15")"
same "the move changes date and time, and the date of the activity's history row only" "Date	Time
04/01/2002	16:15
Type	Date
ACTIVITY	04/01/2002
Type	Date" \
    "$(q sql "select [Date], [Time] from QMACTIVITY"; q sql "select Type, [Date] from QMAUDIT where Type = 'ACTIVITY'"
    q sql "select Type, [Date] from QMAUDIT where Type = 'Document' and [Date] = #2002-01-04#")"
same "a month-first user's move keeps the day" "Moved \"Quay visit\" to 2002-01-05 09:00
Expr1000
1" "$(LC_ALL=en_US.UTF-8 q activity move "Quay visit" --start "2002-01-05 09:00"
    q sql "select count(*) from QMACTIVITY where [Date] = #2002-01-05# and [Time] = '09:00'")"
says 1 'qm: there is no item "Nowhere" in Calendar' activity move Nowhere --start "2002-01-04 16:15"
says 1 '[Quillmark] Entry of Subject is mandatory. (OK) -> OK
qm: Entry of Subject is mandatory.' activity add --subject "  " --start "2002-01-04 16:15"
says 1 '[Quillmark] Expected order date cannot be less than the current date. (OK) -> OK
qm: Expected order date cannot be less than the current date.' activity add --subject Late --start "2002-01-04 16:15" \
    --account "O'Neil" --opportunity "Crates 2002" --expected 2001-01-01
says 1 'qm: the Status list has no entry "Lost"' activity add --subject Call --start "2002-01-04 16:15" --status Lost
says 1 'qm: the opportunity list of the account "Omega" has no entry "Crates 2002"' \
    activity add --subject Call --start "2002-01-04 16:15" --account Omega --opportunity "Crates 2002"
says 2 "qm: --start: give the day and time as YYYY-MM-DD HH:MM
qm: Run 'qm help' for the commands." activity add --subject Call --start 2002-01-04
expect 2 "an expected day without an opportunity" q activity add --subject Call --start "2002-01-04 16:15" --expected 2031-01-01
same "the activity form through qm outlook" "Opened a new activity form
Set Subject to \"Phone call\"
Set Accounts to \"Omega\"
Set QMApptType to \"Visit\"
Pressed Save and Close" \
    "$(q outlook new activity set "Subject=Phone call" set Accounts=Omega set QMApptType=Visit \
        press "Save and Close")"
same "its row" "Account	TypeofAppt	Activitydone
Omega	Visit	N" "$(q sql "select Account, TypeofAppt, Activitydone from QMACTIVITY where Account = 'Omega'")"
says 1 'Opened a new activity form
qm: QMApptType offers no "Dinner"' outlook new activity set QMApptType=Dinner
same "an activity opened by its subject, a detail changed, a file attached" "Opened \"Phone call\" from Calendar
Set QMActivityDone to \"Yes\"
Attached prices.txt
Pressed Save and Close" "$(q outlook open Calendar "Phone call" set QMActivityDone=Yes attach "$root/prices.txt" \
    press "Save and Close")"
same "the activity is done, its file stored once more" "Subject	Activitydone
* Phone call	Y
Expr1000
2" "$(q sql "select b.Summary as Subject, a.Activitydone from QMACTIVITY a, QMAUDIT b where a.Entryid = b.EntryId and b.Type = 'ACTIVITY' and a.Account = 'Omega'"
    q sql "select count(*) from QMATTACHMENT")"
exit $fail
