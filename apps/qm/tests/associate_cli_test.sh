#!/bin/sh
# Files associated with accounts and contacts from the command line: copied and moved into the
# attachment store under its naming rule with their rows, refused before anything is stored when a
# file cannot be read or a name is not one record, and the notice before the first configuration.
. "$(dirname "$0")/cli_helpers.sh"
same() { # description expected actual
    if [ "$2" != "$3" ]; then echo "FAIL: $1"; echo "expected: $2"; echo "actual:   $3"; fail=1; fi
}
export COLUMNS=100
files="$root/files"
mkdir -p "$files"
printf 'contract' > "$files/contract.pdf"
printf 'x' > "$files/-rf.doc"
says 1 "qm: there is no installation in $root; run qm install first" associate "$files/contract.pdf" --account A
q install >/dev/null || { echo "FAIL: install"; exit 1; }
says 1 "[Quillmark] Please configure Quillmark by signing on to MS Outlook (OK) -> OK
qm: $files/contract.pdf was not stored: Please configure Quillmark by signing on to MS Outlook" \
    associate "$files/contract.pdf" --account A
q outlook --yes wait >/dev/null 2>&1 || { echo "FAIL: first start"; exit 1; }
q account add "O'Neil Ltd" >/dev/null && q account add "O'Neil Group" >/dev/null &&
    q contact add "Ann Lee" --account "O'Neil Ltd" >/dev/null || { echo "FAIL: records"; exit 1; }

says 0 "Copied $files/contract.pdf to D:\\Documents\\contract.pdf for the account \"O'Neil Ltd\"" \
    associate "$files/contract.pdf" --account "O'Neil Ltd"
says 0 "Moved $files/contract.pdf to D:\\Documents\\contract_1.pdf for the contact \"Ann Lee\"
Moved $files/-rf.doc to D:\\Documents\\rf.doc for the contact \"Ann Lee\"" \
    associate "$files/contract.pdf" "$files/-rf.doc" --contact "Ann Lee" --move
check "moved files are gone" test ! -e "$files/contract.pdf" -a ! -e "$files/-rf.doc"
same "the store" "contract.pdf
contract_1.pdf
rf.doc" "$(ls "$root/D/Documents")"
same "one attachment row each" "1008|1008|contract.pdf|contract.pdf|8
1009|1009|contract.pdf|contract_1.pdf|8
1010|1010|-rf.doc|rf.doc|1" \
    "$(q sql "select * from QMATTACHMENT order by AttachmentId" | tail -n +2 | tr '\t' '|')"
same "one history row each" "Document|O'Neil Ltd|1003|||contract.pdf|8|1008
Document|||Ann Lee|1007|contract.pdf|8|1009
Document|||Ann Lee|1007|-rf.doc|1|1010" \
    "$(q sql "select Type, Account, AccountID, Contact, ContactID, Summary, [Size], EntryId from QMAUDIT where Type = 'Document' order by EntryId" | tail -n +2 | tr '\t' '|')"

printf 'keep' > "$files/keep.txt"
chmod 000 "$files/keep.txt"
if [ ! -r "$files/keep.txt" ]; then
    says 1 "qm: cannot read $files/keep.txt: Permission denied" associate "$files/keep.txt" --account "O'Neil Ltd"
fi
chmod 644 "$files/keep.txt"
says 1 "qm: cannot read $files/none.pdf: No such file or directory" \
    associate "$files/keep.txt" "$files/none.pdf" --account "O'Neil Ltd" --move
says 1 "qm: $files is a directory, not a file" associate "$files" --account "O'Neil Ltd"
says 1 "qm: no answer for the window \"Search Accounts\", which lists 1. O'Neil Group; 2. O'Neil Ltd (give --answer \"Search Accounts=ROW\" with a row's number or text)" \
    associate "$files/keep.txt" --account "O'Neil" --move
check "a refused file stays" test -e "$files/keep.txt"
same "nothing more stored" "3" "$(ls "$root/D/Documents" | wc -l | tr -d ' ')"
says 2 "qm: --account: give --account NAME or --contact NAME
qm: Run 'qm help' for the commands." associate "$files/keep.txt"
expect 2 "both an account and a contact" q associate "$files/keep.txt" --account A --contact B
expect 2 "no file" q associate --account A
exit $fail
