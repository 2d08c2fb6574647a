# What the command-line tests share; a test sources it with the qm to test as $1:
#     . "$(dirname "$0")/cli_helpers.sh"
# It gives a scratch root removed at exit, the fail flag the test exits with, and:
#     q ARGS...                       qm on the scratch root
#     expect EXIT DESCRIPTION CMD...  CMD exits with EXIT, with no terminal on its input
#     check DESCRIPTION CMD...        CMD succeeds
#     says EXIT TEXT ARGS...          qm ARGS on the scratch root exits with EXIT and prints exactly TEXT
set -u
qm="$1"
root=$(mktemp -d)
trap 'rm -rf "$root"' EXIT
fail=0
q() { "$qm" --root "$root" "$@"; }
expect() {
    want="$1"; what="$2"; shift 2
    out=$("$@" 2>&1 </dev/null); got=$?
    if [ "$got" -ne "$want" ]; then echo "FAIL: $what: exit $got, expected $want"; echo "$out"; fail=1; fi
}
check() {
    what="$1"; shift
    "$@" || { echo "FAIL: $what"; fail=1; }
}
says() {
    want="$1"; line="$2"; shift 2
    out=$(q "$@" 2>&1 </dev/null); got=$?
    [ "$got" -eq "$want" ] && [ "$out" = "$line" ] || { echo "FAIL: $*: exit $got: $out"; fail=1; }
}
