#!/bin/sh
# qm demo: a scratch installation of its own (never the user's), the shipped mailbox and contacts
# imported, the first start, the mail recorded and one sent, a task and a note kept, and the database
# summarised.
set -u
qm="$1"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail=0
no() { echo "FAIL: $*"; fail=1; }
mkdir "$work/tmp" "$work/home" "$work/own"

out=$(TMPDIR="$work/tmp" HOME="$work/home" QUILLMARK_ROOT="$work/own" "$qm" demo 2>&1 </dev/null); got=$?
[ "$got" -eq 0 ] || no "the demo runs: exit $got"
has() { echo "$out" | grep -q -- "$1" || no "$2"; }
has 'Imported 4 mails into Inbox\.' "the shipped mailbox comes in"
has 'Imported 3 contacts into Contacts\.' "the shipped contacts come in"
has '^First start of the mail client' "the first start is run"
has '^  QMCONTROL  *[1-9][0-9]* rows$' "the counter row is counted"
has '^Accounts:' "the accounts are listed"
has '^Contacts:' "the contacts are listed"
has 'The Inbox holds 4 mails: 4 marked to be recorded later, 0 recorded\.' "the first start marks the mail for later"
has 'The Inbox holds 4 mails: 0 marked to be recorded later, 4 recorded\.' "Process Mails records it"
has '^  [0-9]*  I  Harbourlight Outfitters  Nora Vance  Quote for the spring order$' "a received mail is in a contact's history"
has '^  [0-9]*  I  newsletter@paperwind.example  Paperwind spring catalogue$' "an unknown sender is recorded by address"
has '^  [0-9]*  O  Harbourlight Outfitters  Nora Vance  Spring order: Nora'"'"'s quote accepted$' "the sent mail is in the contact's history"
has '^  order.txt  order.txt$' "the sent attachment is stored"
has '^Booked the activity "Fitting of the spring order" with Harbourlight Outfitters and Nora Vance in the activity form\.$' \
    "an activity is booked"
has '^  [0-9]*  Harbourlight Outfitters  Nora Vance  [0-9/]*  10:00  Y$' "the activity is listed, marked done"
has '^Wrote a task for Nora Vance with the toolbar'"'"'s New Task (shown on the calendar) and attached a note to Harbourlight Outfitters\.$' \
    "a task and a note are kept"
has '^  [0-9]*  Nora Vance  Call back about the fitting  [0-9/]*$' "the task is in the contact's history"
has '^  Account  Harbourlight Outfitters  Prefers deliveries before noon$' "the note is attached to the account"
has '^Logs:' "the logs are shown"
has '^Account "Harbourlight Outfitters" ([0-9]*)$' "the busiest account's summary follows"
has '^[0-9/]*  Out-going Mail  Spring order: Nora'"'"'s quote accepted  Nora Vance$' "its latest history is listed"
has '^[0-9/]*  MAIL  order.txt$' "with the document stored for it"
set -- "$work"/tmp/quillmark-demo-*
[ -f "$1/WINDOWS/SYSTEM/Quillmark.INI" ] || no "the scratch installation is in the temporary folder"
[ -z "$(find "$work/own" "$work/home" -mindepth 1)" ] || no "the demo leaves the user's root and home alone"
[ "$fail" -eq 0 ] || echo "$out"
exit $fail
