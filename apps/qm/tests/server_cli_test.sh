#!/bin/sh
# A team on a PostgreSQL server: two installations (two roots, two profiles) sharing one database,
# mail recorded and sent in both at once, a file moved to a server, and a server lost in the
# middle of a pass. Run by ctest with the test server ($QM_TEST_SERVER) and the script that makes
# private servers ($2).
. "$(dirname "$0")/cli_helpers.sh"
test_server="$2"
quiet() { "$@" > /dev/null; }
holds() { printf '%s\n' "$1" | grep -q -- "$2"; }  # text pattern
pgbin=$(ls -d /usr/lib/postgresql/*/bin | sort -V | tail -n 1)
export PGUSER=quillmark
server="$QM_TEST_SERVER"
team="team_$$"
"$pgbin/createdb" -h "$server" "$team" || { echo "FAIL: createdb"; exit 1; }
trap '"$pgbin/dropdb" -h "$server" --force "$team" 2>/dev/null; "$pgbin/dropdb" -h "$server" --force "${team}_copy" 2>/dev/null; rm -rf "$root"' EXIT
a() { "$qm" --root "$root/a" "$@"; }
b() { "$qm" --root "$root/b" "$@"; }
onserver() { "$pgbin/psql" -h "$1" -d "$2" -qtAc "$3"; }

# Installing: a usage error for an address that is none, one line for a server not there.
expect 2 "an address without a database" q install --server db.example.org
out=$(q install --server /nonexistent/team 2>&1); got=$?
check "a missing server is exit 1: $out" test "$got" -eq 1
check "a missing server is one line: $out" test "$(printf '%s\n' "$out" | wc -l)" -eq 1
check "a missing server names itself: $out" holds "$out" '^qm: cannot reach the database server /nonexistent/team: '
check "and leaves no installation" test ! -e "$root/C"

# The first installation makes the tables, the second joins them.
out=$(a install --profile Alice --server "$server/$team")
check "the first installation makes the tables: $out" holds "$out" \
  "the database $server/$team on the server (its tables, indexes, counter row and searchable fields)"
out=$(b install --profile Bob --server "$server/$team")
check "the second joins them: $out" holds "$out" "the database $server/$team on the server, joined"
check "the counter row is there once" test "$(onserver "$server" "$team" "select count(*) from \"QMCONTROL\" where \"TYPE\" = 'CODE'")" -eq 1
check "Alice's first start" quiet a outlook --yes wait
check "Bob's first start" quiet b outlook --yes wait

# An account made in one installation is found in the other.
check "Alice adds an account" quiet a account add "O'Hara Müller" --email shop@ohara.example --yes
out=$(b search "o'hara müller" 2>&1)
check "Bob finds Alice's account: $out" holds "$out" "O'Hara Müller"
out=$(b sql "select Account from QMACCOUNT where Account = 'O''HARA MÜLLER   '")
check "the server compares as the desktop engine: $out" holds "$out" "^O'Hara Müller$"

# Both record and send at once: 20 sends and 3 received mails each, one code per mail.
for who in a b; do
    mkdir -p "$root/mail-$who"
    for i in 1 2 3; do
        printf 'From: Shop <shop@ohara.example>\nTo: Sales <sales@quillmark.example>\nSubject: %s order %s\nMessage-ID: <%s%s@ohara.example>\nDate: Mon, 24 Dec 2001 10:00:00 +0000\n\nOrder\n' \
          "$who" "$i" "$who" "$i" > "$root/mail-$who/$i.eml"
    done
done
session() {
    who=$1
    set -- outlook deliver "$root/mail-$who" process-mails
    for i in $(seq 1 20); do set -- "$@" send --to shop@ohara.example --subject "$who sends $i"; done
    "$qm" --root "$root/$who" "$@" > "$root/$who.out" 2>&1
}
session a & first=$!
session b & second=$!
wait "$first"; check "Alice's session: $(cat "$root/a.out")" test $? -eq 0
wait "$second"; check "Bob's session: $(cat "$root/b.out")" test $? -eq 0
codes=$(onserver "$server" "$team" "select \"MailID\" from \"QMAUDIT\" where \"Type\" = 'MAIL' order by 1")
check "every mail is recorded once: $(echo "$codes" | wc -l)" test "$(echo "$codes" | wc -l)" -eq 46
check "no two mails share a code" test -z "$(echo "$codes" | uniq -d)"
check "each sent mail is there" test "$(onserver "$server" "$team" "select count(*) from \"QMAUDIT\" where \"CallOrType\" = 'O' and \"Summary\" like '_ sends %'")" -eq 40

# A file moved to a server: all of it, once.
check "a file installation" quiet q install
check "its first start" quiet q outlook --yes wait
check "an account in the file" quiet q account add "Brick & Co" --yes
"$pgbin/createdb" -h "$server" "${team}_copy"
file="$root/D/Data/Quillmark.MDB"
rows=$(q sql "select count(*) from QMCONTROL")
out=$(q db copy "$file" --to-server "$server/${team}_copy" 2>&1)
check "the copy: $out" holds "$out" "^Copied 10 tables and [0-9]* rows from $file to $server/${team}_copy.$"
check "the copied rows" test "$(onserver "$server" "${team}_copy" "select count(*) from \"QMCONTROL\"")" -eq "$(echo "$rows" | tail -n 1)"
check "the copied account" test "$(onserver "$server" "${team}_copy" "select \"Account\" from \"QMACCOUNT\"")" = "Brick & Co"
says 1 "qm: the database $server/${team}_copy holds tables already; qm db copy moves a file only into an empty database" \
  db copy "$file" --to-server "$server/${team}_copy"

# A server lost in the middle of a pass: its own server, stopped once the pass has recorded two
# mails and while it writes the third; that mail's rows are undone, the next pass records the rest.
own=$(mktemp -d /tmp/qm-own-server-XXXXXX)
"$test_server" start "$own" || { echo "FAIL: a server of its own"; exit 1; }
trap '"$test_server" stop "$own"; "$pgbin/dropdb" -h "$server" --force "$team" 2>/dev/null; "$pgbin/dropdb" -h "$server" --force "${team}_copy" 2>/dev/null; rm -rf "$root"' EXIT
"$pgbin/createdb" -h "$own" lost
check "an installation on it" quiet "$qm" --root "$root/c" install --profile Carol --server "$own/lost"
c() { "$qm" --root "$root/c" "$@"; }
check "Carol's first start" quiet c outlook --yes wait
check "Carol's account" quiet c account add "O'Hara Tools" --email shop@ohara.example --yes
onserver "$own" lost "CREATE FUNCTION go_away() RETURNS trigger LANGUAGE plpgsql AS \$\$ BEGIN
  IF (SELECT count(*) FROM \"QMAUDIT\" WHERE \"CallOrType\" = 'I') >= 3 THEN PERFORM pg_terminate_backend(pg_backend_pid()); END IF;
  RETURN NEW; END \$\$; CREATE TRIGGER go_away AFTER INSERT ON \"QMAUDIT\" FOR EACH ROW EXECUTE FUNCTION go_away()"
out=$(c outlook deliver "$root/mail-a" deliver "$root/mail-b" process-mails 2>&1)
"$test_server" halt "$own"
check "the pass stops and says so: $out" holds "$out" 'Process Mails recorded 2 mails'
check "the log says why" grep -q 'ErrNo(3043) : + ErrDesc(Disk or network error.' "$root"/c/D/WO*.LOG
out=$(c sql "select count(*) from QMAUDIT" 2>&1); got=$?
check "with the server down a command fails in one line: $out" test "$got" -eq 1 -a "$(printf '%s\n' "$out" | wc -l)" -eq 1
"$test_server" resume "$own"
check "what was written stays whole" test "$(onserver "$own" lost "select count(*) from \"QMAUDIT\"")" -eq 2
onserver "$own" lost 'DROP TRIGGER go_away ON "QMAUDIT"'
out=$(c outlook process-mails 2>&1)
check "the next pass records the rest: $out" holds "$out" 'The Inbox holds 6 mails: 0 marked to be recorded later, 6 recorded.'
check "each mail once" test "$(onserver "$own" lost "select count(distinct \"Summary\") from \"QMAUDIT\" where \"CallOrType\" = 'I'")" -eq 6
check "no mail twice" test "$(onserver "$own" lost "select count(*) from \"QMAUDIT\" where \"CallOrType\" = 'I'")" -eq 6
exit $fail
