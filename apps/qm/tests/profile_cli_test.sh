#!/bin/sh
# An installation's profile: qm install remembers it and every command uses it; a profile the
# installation does not have is refused by name; --add-profile gives it another.
. "$(dirname "$0")/cli_helpers.sh"
quiet() { "$@" > /dev/null 2>&1 </dev/null; }
stores() { ls "$root/outlook" | grep -c '\.store$'; }

check "install for Jane Doe" quiet q install --profile "Jane Doe"
check "the first start answers Yes" quiet q outlook --yes
ini=$(tr -d '\r' < "$root/WINDOWS/SYSTEM/Quillmark.INI")
check "Jane Doe is the registered user: $ini" test "$(printf '%s\n' "$ini" | sed -n '/^\[REGISTERED USERS\]$/,$p' | grep -c 'Jane Doe')" -ge 1
check "no empty user is registered" test "$(printf '%s\n' "$ini" | sed -n '/^\[REGISTERED USERS\]$/{n;p;}')" != ""
check "one store: $(ls "$root/outlook")" test "$(stores)" -eq 1
printf 'From: Ann Lee <ann@example.com>\nSubject: For Jane\nMessage-ID: <1@example.com>\n\nHi\n' > "$root/jane.eml"
check "import uses the installation's profile" quiet q import mail "$root/jane.eml"
check "items shows it" sh -c "'$qm' --root '$root' items Inbox | grep -q 'For Jane'"

says 1 "qm: the installation in $root has no profile \"Outlook\" (its profiles: Jane Doe); qm install --profile \"Outlook\" --add-profile adds it" --profile Outlook items Inbox
says 1 "qm: the installation in $root has no profile \"Jane Do\"; did you mean Jane Doe?" --profile "Jane Do" outlook
check "a refused profile makes no store" test "$(stores)" -eq 1

says 2 "qm: install: --add-profile needs --profile NAME
qm: Run 'qm help' for the commands." install --add-profile
check "add a profile" quiet q install --profile Bob --add-profile
check "two stores" test "$(stores)" -eq 2
says 1 "qm: the installation in $root has the profile Bob already" install --profile Bob --add-profile
check "Bob's Inbox is empty" sh -c "'$qm' --root '$root' --profile Bob items Inbox | grep -q '0 items'"
check "without --profile it is still Jane Doe's" sh -c "'$qm' --root '$root' items Inbox | grep -q 'For Jane'"

rm "$root/outlook/DefaultProfile.txt"
says 1 "qm: the installation in $root has the profiles Bob, Jane Doe and none is its own; choose one with --profile" items Inbox
check "--profile still chooses" quiet q --profile Bob items Inbox

fresh="$root/elsewhere"
out=$("$qm" --root "$fresh" install --profile X --add-profile 2>&1); got=$?
[ "$got" -eq 1 ] && [ "$out" = "qm: there is no installation in $fresh; run qm install first" ] ||
    { echo "FAIL: --add-profile without an installation: exit $got: $out"; fail=1; }
exit $fail
