#!/bin/sh
# qm schema: the tables of a database, their fields, types and sizes; one table by name; refusals.
. "$(dirname "$0")/cli_helpers.sh"
same() { # description expected actual
    if [ "$2" != "$3" ]; then echo "FAIL: $1"; echo "expected: $2"; echo "actual:   $3"; fail=1; fi
}
db="$root/Quillmark.MDB"
"$qm" db create "$db" >/dev/null || { echo "FAIL: db create"; exit 1; }
"$qm" sql --db "$db" "CREATE TABLE Extra (Id TEXT(10), Born DATETIME, Notes MEMO, Flag YESNO, N LONG, Amount DOUBLE, \
Small SHORT, Tiny BYTE, Price CURRENCY, Ratio SINGLE)" >/dev/null || { echo "FAIL: create table"; exit 1; }
"$qm" sql --db "$db" "CREATE TABLE Pair (Id TEXT(10), Price CURRENCY)" >/dev/null || { echo "FAIL: create pair"; exit 1; }

same "one table by name in any case, every type" "TABLE  FIELD   TYPE       SIZE
Extra  Id      Text       10
Extra  Born    Date/Time
Extra  Notes   Memo
Extra  Flag    Yes/No
Extra  N       Long
Extra  Amount  Double
Extra  Small   Integer
Extra  Tiny    Byte
Extra  Price   Currency
Extra  Ratio   Single" "$("$qm" schema --db "$db" EXTRA)"
same "one table as JSON" '{
  "name": "Pair",
  "fields": [
    {
      "name": "Id",
      "type": "Text",
      "size": 10
    },
    {
      "name": "Price",
      "type": "Currency",
      "size": null
    }
  ]
}' "$("$qm" schema --db "$db" --json pair)"

out=$("$qm" schema --db "$db")
same "the listing's header" "TABLE          FIELD                         TYPE       SIZE" "$(printf '%s\n' "$out" | head -n 1)"
same "every table, in order of name" "Extra Pair QMACCOUNT QMACTIVITY QMATTACHMENT QMAUDIT QMCONTACT QMCONTROL QMFIELD qmMail QMNOTES QMOPPORTUNITY" \
    "$(printf '%s\n' "$out" | awk 'NR > 1 { print $1 }' | uniq | tr '\n' ' ' | sed 's/ $//')"
same "a table's fields in the listing" "QMCONTROL      TYPE                          Text       255
QMCONTROL      CODE                          Text       255
QMCONTROL      Value                         Text       255" "$(printf '%s\n' "$out" | grep '^QMCONTROL ')"
same "the listing as JSON names every table" "Extra Pair QMACCOUNT QMACTIVITY QMATTACHMENT QMAUDIT QMCONTACT QMCONTROL QMFIELD qmMail QMNOTES QMOPPORTUNITY" \
    "$("$qm" schema --db "$db" --json | grep '^    "name"' | sed 's/.*: "\(.*\)",/\1/' | tr '\n' ' ' | sed 's/ $//')"

expect 1 "an unknown table" "$qm" schema --db "$db" QMCONTACTS
same "an unknown table near a known one" "qm: no table QMCONTACTS in $db; did you mean QMCONTACT?" "$out"
expect 1 "an unknown table near none" "$qm" schema --db "$db" Invoices
same "an unknown table near none is said" "qm: no table Invoices in $db" "$out"

# Without --db: the installation's database, refused as qm sql refuses it where there is none.
expect 1 "no installation" q schema
same "no installation is said as qm sql says it" "$(q sql "Select * from QMCONTROL" 2>&1)" "$out"
mkdir -p "$root/WINDOWS/SYSTEM" "$root/E/QM/Data"
printf '[LOCAL DRIVE]\r\nC:\r\n[BRANVEL DRIVE]\r\ne:\\qm\\\r\n[DATABASE]\r\n0\r\n' >"$root/WINDOWS/SYSTEM/Quillmark.INI"
mv "$db" "$root/E/QM/Data/Quillmark.MDB"
same "the installation's database" "TABLE      FIELD  TYPE  SIZE
QMCONTROL  TYPE   Text  255
QMCONTROL  CODE   Text  255
QMCONTROL  Value  Text  255" "$(q schema qmcontrol)"
exit $fail
