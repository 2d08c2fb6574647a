#!/bin/sh
# qm db create and qm sql: a new database, selects as tab-separated lines, actions as counts, errors.
set -u
qm="$1"
fail=0
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
db="$dir/Quillmark.MDB"
check() { # description expected actual
    if [ "$2" != "$3" ]; then echo "FAIL: $1"; echo "expected: $2"; echo "actual:   $3"; fail=1; fi
}
tab=$(printf '\t')

"$qm" db create "$db" >/dev/null || { echo "FAIL: db create"; exit 1; }
"$qm" db create "$db" >/dev/null 2>&1; check "db create on an existing file fails" 1 $?
head -c 15 "$db" | grep -q 'SQLite format' && { echo "FAIL: the new file is not encrypted"; fail=1; }

out=$("$qm" sql --db "$db" "Select * From QMCONTROL where TYPE = 'CODE' and Value = 'UNIQ'")
check "counter row" "TYPE${tab}CODE${tab}Value
CODE${tab}1000${tab}UNIQ" "$out"

out=$("$qm" sql --db "$db" "insert into QMACCOUNT (AccountId, Account) values ('1001', 'O''Brien')")
check "insert counts its row" "1" "$out"
out=$("$qm" sql --db "$db" "Select AccountId, Account, [E-mail] from QMACCOUNT where Account = 'o''brien  '")
check "select with Null as an empty field" "AccountId${tab}Account${tab}E-mail
1001${tab}O'Brien${tab}" "$out"
out=$("$qm" sql --db "$db" "Delete * from QMACCOUNT where AccountId = '1001'")
check "delete counts its row" "1" "$out"

# Stored text is shown escaped: a control character can neither steer the terminal nor split a field.
raw=$(printf 'a\033[2Jb\tc\nd\r\302\233')
"$qm" sql --db "$db" "insert into QMACCOUNT (AccountId, Account) values ('1002', '$raw')" >/dev/null
out=$("$qm" sql --db "$db" "Select AccountId, Account As [x$(printf '\t')y] from QMACCOUNT where AccountId = '1002'")
check "control characters escaped" "AccountId${tab}x\\ty
1002${tab}a\\x1b[2Jb\\tc\\nd\\r\\u009b" "$out"

out=$("$qm" sql --db "$db" "Select * from QMNONE" 2>&1); rc=$?
check "unknown table exits 1" 1 $rc
echo "$out" | grep -q "cannot find the input table or query 'QMNONE'" || { echo "FAIL: engine message: $out"; fail=1; }
out=$("$qm" sql --db "$db" "Select * from QMACCOUNT where Account = 'x' 'y'" 2>&1); rc=$?
check "syntax error exits 1" 1 $rc
echo "$out" | grep -q "Syntax error (missing operator)" || { echo "FAIL: syntax message: $out"; fail=1; }
# An empty file is no database: refused with the engine's words, and left as it was.
: >"$dir/empty.MDB"
out=$("$qm" sql --db "$dir/empty.MDB" "Select * from QMCONTROL" 2>&1); rc=$?
check "an empty file exits 1" 1 $rc
echo "$out" | grep -q "is not a database (error 3031)" || { echo "FAIL: empty file message: $out"; fail=1; }
check "the empty file stays empty" 0 "$(wc -c <"$dir/empty.MDB")"
check "nothing is made beside the empty file" "" "$(ls "$dir" | grep empty.MDB-)"

# A file that cannot be written is read, said so on one line, and leaves nothing behind; once it
# can be written again it opens as always. Root writes every file, so then nobody runs qm.
if [ "$(id -u)" -eq 0 ] && ! setpriv --reuid=65534 --regid=65534 --clear-groups true 2>/dev/null; then
    echo "note: root cannot act as another user here; the module tests show the read-only file"
else
    ro="$dir/readonly"
    mkdir "$ro"
    "$qm" db create "$ro/Quillmark.MDB" >/dev/null || { echo "FAIL: db create for the read-only case"; fail=1; }
    as_user=""
    ro_qm="$qm"
    if [ "$(id -u)" -eq 0 ]; then
        as_user="setpriv --reuid=65534 --regid=65534 --clear-groups"
        chmod 755 "$dir"
        chown -R 65534:65534 "$ro"
        $as_user test -x "$qm" || { cp "$qm" "$ro/qm" && ro_qm="$ro/qm"; }
    fi
    chmod 444 "$ro/Quillmark.MDB"
    out=$($as_user "$ro_qm" sql --db "$ro/Quillmark.MDB" "Select CODE From QMCONTROL where TYPE = 'CODE'" 2>"$dir/err")
    check "a read-only file is read" "CODE
1000" "$out"
    check "a read-only file is said so on one line" "qm: $ro/Quillmark.MDB cannot be written. It is opened read-only." \
        "$(cat "$dir/err")"
    out=$($as_user "$ro_qm" sql --db "$ro/Quillmark.MDB" "Delete * from QMCONTROL" 2>&1); rc=$?
    check "a read-only file refuses a change" 1 $rc
    echo "$out" | grep -q "read-only\. (error 3027)" || { echo "FAIL: read-only change message: $out"; fail=1; }
    check "nothing is left beside the read-only file" "" "$(ls "$ro" | grep Quillmark.MDB-)"
    chmod 644 "$ro/Quillmark.MDB"
    out=$($as_user "$ro_qm" sql --db "$ro/Quillmark.MDB" "Update QMCONTROL set CODE = '1001' where TYPE = 'CODE'" 2>&1)
    check "once writable the file is written as always" "1" "$out"
fi

# Without --db: the installation's database, found through its configuration file.
root="$dir/root"
mkdir -p "$root"
out=$("$qm" --root "$root" sql "Select * from QMCONTROL" 2>&1); rc=$?
check "no installation exits 1" 1 $rc
check "no installation is one line" 1 "$(printf '%s\n' "$out" | wc -l)"
[ "$out" = "qm: there is no installation in $root; run qm install first, or name a database file with --db FILE" ] ||
    { echo "FAIL: no installation message: $out"; fail=1; }
mkdir -p "$root/WINDOWS/SYSTEM" "$root/E/QM/Data"
printf '[LOCAL DRIVE]\r\nC:\r\n[BRANVEL DRIVE]\r\ne:\\qm\\\r\n[DATABASE]\r\n0\r\n' >"$root/WINDOWS/SYSTEM/Quillmark.INI"
out=$("$qm" --root "$root" sql "Select * from QMCONTROL" 2>&1); rc=$?
check "configuration without its database exits 1" 1 $rc
echo "$out" | grep -qF "E:\\QM\\Data\\Quillmark.MDB isn't a valid path" ||
    { echo "FAIL: missing database message: $out"; fail=1; }
"$qm" db create "$root/E/QM/Data/Quillmark.MDB" >/dev/null || { echo "FAIL: db create in the root"; fail=1; }
out=$("$qm" --root "$root" sql "Select CODE From QMCONTROL where TYPE = 'CODE' and Value = 'UNIQ'")
check "the installation's database on the configured data drive" "CODE
1000" "$out"
"$qm" sql >/dev/null 2>&1; check "no statement is a usage error" 2 $?
exit $fail
