#!/bin/sh
# qm db create and qm sql: a new database, selects as tab-separated lines or JSON, actions as counts,
# files of statements, errors.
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

# --json for programs: the same values whatever the user's locale, which the table keeps.
"$qm" sql --db "$db" "insert into QMOPPORTUNITY (Opportunityid, Opportunity, Contactid, Probability, [Value], \
Expecteddate, Createdon) values ('7', 'O''Neil$(printf '\t')deal$(printf '\033')', Null, 50, 1234.5, \
#12/13/2026 10:15:00#, #12/13/2026#)" >/dev/null
select7="Select Opportunityid, Opportunity, Contactid, Probability, [Value], Expecteddate, Createdon, \
Probability > 10 as Big from QMOPPORTUNITY where Opportunityid = '7'"
out=$(LC_ALL=de_DE.UTF-8 "$qm" sql --db "$db" --json "$select7")
check "a select as JSON" '[
{"Opportunityid":"7","Opportunity":"O'"'"'Neil\tdeal\u001b","Contactid":null,"Probability":50.0,"Value":1234.5,"Expecteddate":"2026-12-13T10:15:00","Createdon":"2026-12-13T00:00:00","Big":true}
]' "$out"
out=$(LC_ALL=de_DE.UTF-8 "$qm" sql --db "$db" "$select7" | tail -n 1)
check "the table stays in the user's locale" "7${tab}O'Neil\tdeal\x1b${tab}${tab}50${tab}1234,5${tab}13.12.2026 10:15:00${tab}13.12.2026${tab}True" "$out"
out=$("$qm" sql --db "$db" --json "Select * from QMOPPORTUNITY where Opportunityid = 'none'")
check "no rows as JSON" "[]" "$out"
out=$("$qm" sql --db "$db" --json "Select 1 as x, 2 as x from QMOPPORTUNITY" 2>&1); rc=$?
check "two fields of one name as JSON exit 1" 1 $rc
check "two fields of one name as JSON are refused" "qm: two fields are named x; give one another name with As" "$out"
out=$("$qm" sql --db "$db" --json "Delete * from QMOPPORTUNITY where Opportunityid = '7'")
check "an action as JSON" '{"rowsAffected":1}' "$out"

# A type mismatch says what the field wants.
out=$("$qm" sql --db "$db" "Select * from QMCONTACT where ContactId = 5" 2>&1); rc=$?
check "a mismatch exits 1" 1 $rc
check "a mismatch names the field" \
    "qm: Data type mismatch in criteria expression. ContactId is text: put the value in quotes (error 3464)" "$out"

# -f: one statement a line, one transaction, one line of what it did.
awk 'BEGIN { for (i = 1; i <= 2000; i++) { printf "insert into QMNOTES (Entryid, Type, NameId) values (%c%d%c, %cN%c, %c%d%c)\n", 39, i, 39, 39, 39, 39, i % 7, 39; if (i % 500 == 0) print "  " } }' \
    >"$dir/many.sql"
out=$("$qm" sql --db "$db" -f "$dir/many.sql" 2>&1)
check "a file of inserts runs as one command" "2000 statements ran, 2000 rows affected" "$out"
out=$("$qm" sql --db "$db" "Select count(*) as n from QMNOTES where Type = 'N'")
check "every insert of the file landed" "n
2000" "$out"
printf "insert into QMACCOUNT (AccountId) values ('f1')\n\nupdate QMCONTACT set Contact = 'x' where ContactId = 5\ninsert into QMACCOUNT (AccountId) values ('f2')\n" >"$dir/bad.sql"
out=$("$qm" sql --db "$db" -f "$dir/bad.sql" 2>&1); rc=$?
check "a failing file exits 1" 1 $rc
check "a failing file names its line" \
    "qm: line 3: Data type mismatch in criteria expression. ContactId is text: put the value in quotes (error 3464)" "$out"
out=$("$qm" sql --db "$db" "Select count(*) as n from QMACCOUNT where AccountId in ('f1', 'f2')")
check "nothing of a failing file lands" "n
0" "$out"
out=$(printf "insert into QMACCOUNT (AccountId) values ('s1')\r\nupdate QMACCOUNT set Account = 'S' where AccountId = 's1'\r\n" |
    "$qm" sql --db "$db" --json -f - 2>&1)
check "a file from standard input" '{"statements":2,"rowsAffected":2}' "$out"
out=$(printf "Delete * from QMACCOUNT where AccountId = 's1'\nSelect * from QMACCOUNT\n" | "$qm" sql --db "$db" -f - 2>&1); rc=$?
check "a select in a file exits 1" 1 $rc
check "a select in a file is refused" "qm: line 2: Cannot execute a select query. (error 3065)" "$out"
out=$("$qm" sql --db "$db" "Select Account from QMACCOUNT where AccountId = 's1'")
check "the refused file changed nothing" "Account
S" "$out"
out=$("$qm" sql --db "$db" -f "$dir/none.sql" 2>&1); rc=$?
check "a missing file exits 1" 1 $rc
check "a missing file is said" "qm: cannot read $dir/none.sql: No such file or directory" "$out"
out=$("$qm" sql --db "$db" -f "$dir" 2>&1); rc=$?
check "a folder for a file exits 1" 1 $rc
check "a folder for a file is said" "qm: cannot read $dir: it is a folder" "$out"
"$qm" sql --db "$db" -f "$dir/many.sql" "Select * from QMNOTES" >/dev/null 2>&1
check "a file and a statement together are a usage error" 2 $?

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
out=$("$qm" sql 2>&1); rc=$?
check "no statement is a usage error" 2 $rc
check "no statement is said" "qm: STATEMENT or -f FILE is required" "$(printf '%s\n' "$out" | head -n 1)"
exit $fail
