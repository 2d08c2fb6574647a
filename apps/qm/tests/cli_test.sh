#!/bin/sh
# The command line's contract: exit codes and the global options.
set -u
qm="$1"
fail=0
expect() { # expected-exit description command...
    want="$1"; what="$2"; shift 2
    out=$("$@" 2>&1); got=$?
    if [ "$got" -ne "$want" ]; then echo "FAIL: $what: exit $got, expected $want"; echo "$out"; fail=1; fi
}
expect 0 "version" "$qm" --version
expect 0 "help" "$qm" help
expect 2 "no command" "$qm"
expect 2 "unknown command" "$qm" frobnicate
expect 2 "unknown option" "$qm" --frob demo
"$qm" --version | grep -q '^qm [0-9]' || { echo "FAIL: version text"; fail=1; }
"$qm" help | grep -q 'demo' || { echo "FAIL: help lists demo"; fail=1; }
exit $fail
