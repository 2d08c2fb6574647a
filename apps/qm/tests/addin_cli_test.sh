#!/bin/sh
# A new user's first and second start: qm install, then two mail sessions with the add-in.
. "$(dirname "$0")/cli_helpers.sh"

q install > /dev/null || { echo "FAIL: install"; exit 1; }
# No terminal and no answer: the welcome question is a clear error, not a hang.
q outlook wait < /dev/null > "$root/noanswer.txt" 2>&1
check "an unanswered welcome question fails" test $? -eq 1
check "the error names the question" grep -q 'Welcome to Quillmark' "$root/noanswer.txt"

quiet() { "$@" > /dev/null; }
check "first start" quiet q outlook --yes wait
check "second start" quiet q outlook --yes wait

ini="$root/WINDOWS/SYSTEM/Quillmark.INI"
check "the profile is registered last" sh -c "tail -n 2 '$ini' | tr -d '\r' | tr '\n' '|' | grep -q '^\[REGISTERED USERS\]|Outlook|$'"
check "the first-start marker is gone" test ! -e "$root/WINDOWS/SYSTEM/QmConfig.Txt"
check "the accounts folder marker says Done" sh -c "tr -d '\r' < '$root/D/ORVAKPST.TXT' | grep -qx Done"
trace=$(ls "$root"/D/CM*.LOG)
check "the first start is traced as such" grep -q 'The User is getting into for the first time.' "$trace"
check "the second start is traced as such" grep -q 'The user is NOT getting into for the first time.' "$trace"
check "one accounts folder" test "$(q items 'Quillmark Accounts' | grep -c 'Quillmark Accounts: 0 items')" -eq 1
check "codes come from the installation's counter" sh -c "'$qm' --root '$root' sql \"select Code from QMCONTROL where Type = 'CODE'\" | tail -n 1 | grep -qv '^1000$'"

# A send is said to be recorded only when its history rows are there.
q outlook --yes send --to ann@example.com --subject "First" < /dev/null > "$root/first.txt" 2>&1
check "a recorded send says so" grep -q 'Recorded under the mail code' "$root/first.txt"
quiet q sql "create unique index OneType on QMAudit (Type)"
q outlook --yes send --to bob@example.com --subject "Second" < /dev/null > "$root/second.txt" 2>&1
check "a send whose rows could not be written fails" test $? -eq 1
check "it went out" grep -q 'Sent "Second"' "$root/second.txt"
check "it is not said to be recorded" sh -c "! grep -q 'Recorded under' '$root/second.txt'"
check "the failure says so" grep -q 'the mail went out but is not in the history' "$root/second.txt"
quiet q sql "drop index OneType on QMAudit"

# Attachments that cannot be stored are told on the terminal; the mail is recorded without them.
printf 'From: Ann <ann@example.com>\nTo: me@example.com\nSubject: Files\nMIME-Version: 1.0\nContent-Type: multipart/mixed; boundary=XX\n\n--XX\nContent-Type: text/plain\n\nHi\n--XX\nContent-Type: text/plain\nContent-Disposition: attachment; filename="b.txt"\n\nbee\n--XX--\n' > "$root/files.eml"
mv "$root/D/Documents" "$root/D/Documents.kept" 2>/dev/null; echo x > "$root/D/Documents"
q outlook --yes deliver "$root/files.eml" process-mails < /dev/null > "$root/files.txt" 2>&1
check "the unstored attachment is told" grep -q '1 attachment could not be stored: Cannot create D:.Documents.b.txt: Not a directory.' "$root/files.txt"
rm "$root/D/Documents"; mv "$root/D/Documents.kept" "$root/D/Documents" 2>/dev/null

# An emptied database file is no database: the start says so in the engine's words and leaves it empty.
: > "$root/D/Data/Quillmark.MDB"
q outlook --yes wait < /dev/null > "$root/empty.txt" 2>&1
check "an empty database is said to be none" grep -q 'is not a database' "$root/empty.txt"
check "the empty database stays empty" test ! -s "$root/D/Data/Quillmark.MDB"

# A first-start marker that names no drive: said so, and the configuration stays byte for byte.
other="$root/tampered"
mkdir "$other"
t() { "$qm" --root "$other" "$@"; }
quiet t install || echo "FAIL: install for the tampered marker"
sys="$other/WINDOWS/SYSTEM"
cp "$sys/Quillmark.INI" "$other/installed.ini"
printf '\217\002\351Q\377\000\023\304' > "$sys/QmConfig.Txt"
t outlook --yes wait < /dev/null > "$other/start.txt" 2>&1
check "the tampered marker is said to name no drive" grep -q 'QmConfig.Txt .* does not name a drive' "$other/start.txt"
check "the configuration stays as installed" cmp -s "$sys/Quillmark.INI" "$other/installed.ini"
check "the tampered marker is kept" test -e "$sys/QmConfig.Txt"
exit $fail
