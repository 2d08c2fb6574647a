#!/bin/sh
# Tasks and notes from the command line: tasks written in the task form and linked to contacts and
# accounts, one put on the calendar with the toolbar's New Task and its times; notes attached in
# Note Attachment; both listed, seen in the tables and in the folders; the same through qm outlook;
# refusals with their messages and statuses.
. "$(dirname "$0")/cli_helpers.sh"
same() { # description expected actual
    if [ "$2" != "$3" ]; then echo "FAIL: $1"; echo "expected: $2"; echo "actual:   $3"; fail=1; fi
}
export COLUMNS=100
export LC_ALL=en_GB.UTF-8
today=$(date +%d/%m/%Y)
says 1 "qm: there is no installation in $root; run qm install first" task list
q install >/dev/null || { echo "FAIL: install"; exit 1; }
q outlook --yes wait >/dev/null 2>&1 || { echo "FAIL: first start"; exit 1; }
{ q account add "O'Neil Ltd" && q contact add "Ann Lee" --account "O'Neil" && q contact add "Bo Lund"; } >/dev/null \
    || { echo "FAIL: the directory"; exit 1; }

says 0 'Added the task "Send the "price" list" under the code 1009' \
    task add 'Send the "price" list' --contact "Ann Lee" --account "O'Neil Ltd"
says 0 'Added the task "Water the plants"; it links no contact or account the database knows, so it is tied to none' \
    task add "Water the plants"
says 0 'Added the task "Fitting" under the code 1012
Shown on the calendar from 15/01/2099 at 10:00:00 for 90 minutes' \
    task add Fitting --contact "Ann Lee" --contact "Bo Lund" --calendar --start 2099-01-15 --time 10:00 --duration 90
same "a row for each linked contact and account, the subject as typed, the calendar's rows on its day" \
    "Type	TaskID	AccountID	Account	ContactID	Contact	Summary	Date
TASK	1009	1003	O'Neil Ltd			Send the \"price\" list	$today
TASK	1009			1005	Ann Lee	Send the \"price\" list	$today
TASK	1012			1005	Ann Lee	Fitting	15/01/2099
TASK	1012			1007	Bo Lund	Fitting	15/01/2099" \
    "$(q sql "select Type, TaskID, AccountID, Account, ContactID, Contact, Summary, [Date] from QMAUDIT order by TaskID, Contact")"
same "the calendar entry of the task, with its codes, start and duration" \
    "1. IPM.Appointment  Fitting
   Duration: 90
   Start: 2099-01-15T10:00:00
   User property Activity Code: 1013
   User property Task Code: 1012" \
    "$(q items Calendar --full | grep -E '^1\.|Duration|Start:|User property')"
same "the task keeps its codes and times" \
    "   User property Activity Code: 1013
   User property Task Code: 1012
   User property Task Duration: 90
   User property Task StTime: 10:00:00" \
    "$(q items Tasks --full | sed -n '/Fitting/,$p' | grep 'User property')"

says 0 'Attached the note to the account "O'"'"'Neil Ltd"' note add "Wants a 'quote' by Friday" --account "O'N"
says 0 'Attached the note to the contact "Ann Lee"' note add "Call after lunch" --contact Ann
same "one note row and one history row each, the summary without quotes" \
    "Type	NameId	Account	Contact	Summary
Account	1003	O'Neil Ltd		Wants a  quote  by Friday
Contact	1005		Ann Lee	Call after lunch" \
    "$(q sql "select N.Type, N.NameId, A.Account, A.Contact, A.Summary from QMNOTES N, QMAUDIT A where A.EntryId = N.Entryid order by N.Type")"
same "the notes keep their text in the folder" \
    "Date  From  Subject                    Marks
            Wants a 'quote' by Friday
            Call after lunch
\\\\Personal Folders\\Notes: 2 items" \
    "$(q items Notes)"

same "the task rows of an account" \
    "Code  Date        Subject                Account     Contact
1009  $today  Send the \"price\" list  O'Neil Ltd
1 task row" "$(q task list --account "O'Neil")"
same "the task rows of a contact as JSON" \
    '[
  {
    "Code": "1012",
    "Date": "15/01/2099",
    "Subject": "Fitting",
    "Account": "",
    "Contact": "Bo Lund"
  }
]' "$(q task list --contact Bo --json)"
same "the notes of a contact" \
    "Attached to  Account  Contact  Note              Date        Changed
Contact               Ann Lee  Call after lunch  $today  $today
1 note" "$(q note list --contact "Ann Lee")"

same "qm outlook: a task from the toolbar linked by name, its times answered OK" \
    'Opened a new task form
Set Subject to "Plan"
Linked "Bo Lund"
Linked "O'"'"'Neil Ltd"
Set TotalWork to "45"
[Task Properties] window -> OK
Pressed Save and Close' \
    "$(q outlook --answer "Task Properties=OK" new task set Subject=Plan link "Bo Lund" link "O'Neil Ltd" set TotalWork=45 \
        press "Save and Close" 2>&1 </dev/null)"
same "its rows, one code" "1|Bo Lund|
1||O'Neil Ltd" \
    "$(q sql "select count(*) & '|' & Contact & '|' & Account as r from QMAUDIT where Summary = 'Plan' and TaskID > '' group by TaskID, Contact, Account order by Contact desc" | tail -n +2)"
same "qm outlook: a note left unattached" \
    'Opened a new note window
Set Body to "Loose"
[Note Attachment - Loose] window -> Do not attach
Pressed Save and Close' \
    "$(q outlook --answer "Note Attachment=Do not attach" new note set Body=Loose press "Save and Close" 2>&1 </dev/null)"
says 1 'Opened a new task form
Set Subject to "Plan"
Set TotalWork to "5"
qm: no answer for the window "Task Properties" (give --answer TEXT=BUTTON with one of its buttons: OK)' \
    outlook new task set Subject=Plan set TotalWork=5 press "Save and Close"
says 1 'Opened a new task form
qm: there is no item "Nobody" in Quillmark Accounts' outlook new task link Nobody
says 1 'qm: new makes an account, a contact, an activity, a task or a note, not journal' outlook new journal

says 2 "qm: --calendar requires --duration
qm: Run 'qm help' for the commands." task add X --calendar
says 2 "qm: --time requires --calendar
qm: Run 'qm help' for the commands." task add X --time 10:00
says 2 "qm: --start: give the day as YYYY-MM-DD
qm: Run 'qm help' for the commands." task add X --start 2099-13-01
says 2 "qm: --time: give the time as HH:MM
qm: Run 'qm help' for the commands." task add X --calendar --duration 30 --time 25:00
says 2 "qm: SUBJECT: give the task a subject
qm: Run 'qm help' for the commands." task add "  "
says 1 'qm: there is no item "Nobody" in Contacts' task add X --contact Nobody
says 1 'qm: a task on the calendar starts today or later, not on 2001-01-01' task add X --calendar --duration 30 --start 2001-01-01
says 2 "qm: --account/--contact: give the account or the contact the note is about, one of them
qm: Run 'qm help' for the commands." note add Hi
says 2 "qm: --account excludes --contact
qm: Run 'qm help' for the commands." note add Hi --account A --contact B
says 1 '[Search Accounts] window -> cancelled
qm: no account "Nobody" was found or chosen; the note was kept without one' note add Hi --account Nobody
says 0 "Attached to  Account     Contact  Note                       Date        Changed
Account      O'Neil Ltd           Wants a  quote  by Friday  $today  $today
1 note" note list --account "O'Neil Ltd"
exit $fail
