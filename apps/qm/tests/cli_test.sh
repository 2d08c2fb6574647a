#!/bin/sh
# The command line's contract: exit codes, the global options, help, refusals without an
# installation, and diagnostics that say they are qm's.
. "$(dirname "$0")/cli_helpers.sh"
expect 0 "version" "$qm" --version
expect 0 "help" "$qm" help
expect 2 "no command" "$qm"
expect 2 "unknown command" "$qm" frobnicate
expect 2 "unknown option" "$qm" --frob demo
expect 2 "help of an unknown command" "$qm" help frobnicate
expect 2 "help of an unknown subcommand" "$qm" help import frobnicate
"$qm" --version | grep -q '^qm [0-9]' || { echo "FAIL: version text"; fail=1; }
"$qm" help | grep -q 'demo' || { echo "FAIL: help lists demo"; fail=1; }
"$qm" help frobnicate 2>&1 | grep -q 'frobnicate' || { echo "FAIL: help names the unknown command"; fail=1; }

# qm help COMMAND is COMMAND --help.
for command in demo sql outlook db "import mail"; do
    # shellcheck disable=SC2086
    [ "$("$qm" help $command)" = "$("$qm" $command --help)" ] || { echo "FAIL: qm help $command"; fail=1; }
done

# Under a root without an installation these refuse, name qm install and make nothing.
printf 'From: a@example.com\nSubject: x\n\nx\n' > "$root/../qm-cli-mail.eml"
refuses() { # command...
    out=$("$qm" --root "$root" "$@" 2>&1 </dev/null); got=$?
    [ "$got" -eq 1 ] && [ "$out" = "qm: there is no installation in $root; run qm install first" ] ||
        { echo "FAIL: $* refuses: exit $got: $out"; fail=1; }
    [ -z "$(ls -A "$root")" ] || { echo "FAIL: $* leaves the root empty:"; ls -AR "$root"; fail=1; rm -rf "${root:?}"/*; }
}
refuses items Inbox
refuses commandbars
refuses folders
refuses import mail "$root/../qm-cli-mail.eml"
refuses --profile Nope items Inbox
refuses outlook
refuses outlook --yes process-mails
rm -f "$root/../qm-cli-mail.eml"
out=$(q sql "select * from QMCONTROL" 2>&1); got=$?
[ "$got" -eq 1 ] && [ "$out" = "qm: there is no installation in $root; run qm install first, or name a database file with --db FILE" ] ||
    { echo "FAIL: sql refuses: exit $got: $out"; fail=1; }
[ -z "$(ls -A "$root")" ] || { echo "FAIL: sql leaves the root empty"; fail=1; }

# A mistyped command, subcommand or action: a usage error that says what was meant.
says_first() { # exit line command: the first line of what qm prints
    want="$1"; line="$2"; shift 2
    out=$("$qm" --root "$root" "$@" 2>&1 </dev/null); got=$?
    [ "$got" -eq "$want" ] && [ "$(echo "$out" | head -n 1)" = "$line" ] || { echo "FAIL: $*: exit $got: $out"; fail=1; }
}
says_first 2 "qm: there is no command improt; did you mean import?" improt mail x.mbox
says_first 2 "qm: import has no subcommand mial; did you mean mail?" import mial x.mbox
says_first 2 "qm: there is no command frobnicate" frobnicate
says_first 2 "qm: there is no command itmes; did you mean items?" --profile Jane itmes Inbox
says_first 2 "qm: help: there is no command improt; did you mean import?" help improt
says_first 2 "qm: outlook: there is no action process-mail; did you mean process-mails?" outlook process-mail

# qm help COMMAND ends with examples.
"$qm" help install | grep -q '^  qm install --profile "Jane Doe"$' || { echo "FAIL: qm help install shows examples"; fail=1; }
"$qm" outlook --help | grep -q "Record the Inbox's unread mail and the mail marked for later" ||
    { echo "FAIL: qm outlook --help says which mail Process Mails records"; fail=1; }

# Whatever qm writes to standard error, each line starts with "qm:".
own_diagnostics() { # command...
    err=$("$qm" --root "$root" "$@" 2>&1 >/dev/null </dev/null)
    [ -n "$err" ] && ! printf '%s\n' "$err" | grep -qv '^qm: ' || { echo "FAIL: $*: the diagnostic:"; echo "$err"; fail=1; }
}
own_diagnostics frobnicate
own_diagnostics --frob demo
own_diagnostics help frobnicate
own_diagnostics sql
own_diagnostics items Inbox
own_diagnostics outlook frobnicate
own_diagnostics import mail "$root/none.mbox"
printf 'BEGIN:VCARD\nVERSION:3.0\nbroken\nEND:VCARD\n' > "$root/broken.vcf"
own_diagnostics import contacts "$root/broken.vcf"
exit $fail
