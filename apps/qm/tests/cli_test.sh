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
refuses() { # command...
    out=$("$qm" --root "$root" "$@" 2>&1 </dev/null); got=$?
    [ "$got" -eq 1 ] && echo "$out" | grep -q 'Run qm install' || { echo "FAIL: $* refuses: exit $got: $out"; fail=1; }
    [ -z "$(ls -A "$root")" ] || { echo "FAIL: $* leaves the root empty:"; ls -AR "$root"; fail=1; rm -rf "${root:?}"/*; }
}
refuses items Inbox
refuses commandbars
refuses folders
refuses sql "select * from QMCONTROL"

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
