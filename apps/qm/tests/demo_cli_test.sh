#!/bin/sh
# qm demo: a scratch installation of its own (never the user's), the shipped mailbox and contacts
# imported, a first start or the line that says why there is none, and the database summarised.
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
echo "$out" | grep -q -e '^First start of the mail client' -e 'no first start and no start-up mail pass' ||
    no "the first start is run or its absence told"
has '^  QMCONTROL  *[1-9][0-9]* rows$' "the counter row is counted"
has '^Accounts:' "the accounts are listed"
has '^Contacts:' "the contacts are listed"
has '^Logs:' "the logs are shown"
set -- "$work"/tmp/quillmark-demo-*
[ -f "$1/WINDOWS/SYSTEM/Quillmark.INI" ] || no "the scratch installation is in the temporary folder"
[ -z "$(find "$work/own" "$work/home" -mindepth 1)" ] || no "the demo leaves the user's root and home alone"
[ "$fail" -eq 0 ] || echo "$out"
exit $fail
