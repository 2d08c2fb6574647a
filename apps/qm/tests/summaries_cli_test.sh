#!/bin/sh
# qm account show, qm contact show and qm opportunity summary: the account summary control read
# as a person reads it, with the notes of the account's item from a mail session, as text and
# JSON; the refusals.
. "$(dirname "$0")/cli_helpers.sh"
same() { # description expected actual
    if [ "$2" != "$3" ]; then echo "FAIL: $1"; echo "expected: $2"; echo "actual:   $3"; fail=1; fi
}
export COLUMNS=100
says 1 "qm: there is no installation in $root; run qm install first" account show O
q install >/dev/null || { echo "FAIL: install"; exit 1; }
q outlook --yes wait >/dev/null 2>&1 || { echo "FAIL: first start"; exit 1; }
{
    q account add "O'Neil Ltd" --email sales@oneil.example --phone 555-0100 --address "1 Quay St
Cork" &&
    q contact add "Ann Lee" --account "O'Neil" --email ann@oneil.example &&
    q account add "O'Neil Ltd Holdings" &&
    q outlook open "Quillmark Accounts" "O'Neil Ltd" set "Body=Pays within 30 days." press "Save and Close" &&
    q masters Status --add Open &&
    q opportunity add --account "O'Neil Ltd" --name Crates --probability 50 --value 1000 &&
    q opportunity add --account "O'Neil Ltd Holdings" --name Barrels --probability 90 --value 250000
} >/dev/null || { echo "FAIL: the records"; exit 1; }
cat > "$root/from-ann.eml" <<'MAIL'
From: Ann Lee <ann@oneil.example>
To: Sales <sales@quillmark.example>
Subject: Order for May
Date: Mon, 24 Dec 2001 10:00:00 +0000

Ten crates, please.
MAIL
q outlook deliver "$root/from-ann.eml" process-mails >/dev/null || { echo "FAIL: the mail"; exit 1; }
q sql "update QMOPPORTUNITY set Status = 'Open', Expecteddate = #1/15/2030#" >/dev/null

same "an account named in full among others that start so, with the notes of its item" "Account \"O'Neil Ltd\" (1003)
  Address: 1 Quay St, Cork
  Telephone: 555-0100
  Visiting Address: 1 Quay St, Cork
  Notes: Pays within 30 days.

Contacts
First Name  Last Name  Business Address  City  Country
Ann         Lee

Opportunities
Opportunity  Status  ExpectedDate  Probability  Value
Crates       Open    15/01/2030    50           1,000.00
Total of 1 opportunity: 1,000.00 gross, 500.00 net

Latest history
Date        Type            Summary        Contact  Opportunity
24/12/2001  In-coming Mail  Order for May  Ann Lee" "$(q account show "o'neil ltd")"
same "a contact as JSON" '{
  "contact": {
    "ID": "1005",
    "Name": "Ann Lee",
    "Address": "",
    "Telephone": "",
    "Mobile": "",
    "Fax": "",
    "E-Mail": "ann@oneil.example",
    "Company": "O'"'"'Neil Ltd",
    "Department": "",
    "Assistant'"'"'s Name": "",
    "Manager'"'"'s Name": "",
    "Last Activity On": "",
    "Notes": ""
  },
  "history": [
    {
      "ID": "1013",
      "Date": "24/12/2001",
      "Type": "In-coming Mail",
      "Summary": "Order for May",
      "Contact": "Ann Lee",
      "Opportunity": ""
    }
  ],
  "documents": []
}' "$(q contact show ann --json)"
same "an account's totals as JSON" '"totals": {    "opportunities": 1,    "gross": 250000.0,    "net": 225000.0  },' \
    "$(q account show "O'Neil Ltd Holdings" --json | tr -d '\n' | sed 's/.*\("totals": {[^}]*},\).*/\1/')"

same "the opportunities of a status in a range" "Opportunities that are Open, expected from 01/01/2030 to 31/01/2030, with a probability over 10 %
Account Name         Opportunity  Status  ExpectedDate  Probability  Value
O'Neil Ltd           Crates       Open    15/01/2030    50           1,000.00
O'Neil Ltd Holdings  Barrels      Open    15/01/2030    90           250,000.00
Valued at 251,000.00 gross and 225,500.00 net, at an average probability of 89.84 %.
There are 2 opportunities where there is no Contact.
One opportunity worth over 200,000.00 gross and net of 225,000.00." \
    "$(q opportunity summary --status open --from 2030-01-01 --to 2030-01-31)"
same "over a probability, as JSON" '{
  "status": "Open",
  "from": "01/01/2030",
  "to": "31/01/2030",
  "over": 50,
  "gross": "250,000.00",
  "net": "225,000.00",
  "probability": "90.00 %.",
  "withoutContact": "There is 1 opportunity for which there is no Contact.",
  "large": "One opportunity worth over 200,000.00 gross and net of 225,000.00.",
  "opportunities": [
    {
      "Notes": " ",
      "Account Name": "O'"'"'Neil Ltd Holdings",
      "Opportunity": "Barrels",
      "Status": "Open",
      "ExpectedDate": "15/01/2030",
      "Probability": "90",
      "Value": "250,000.00"
    }
  ]
}' "$(q opportunity summary --status Open --from 2030-01-01 --to 2030-01-31 --over 50 --json)"
same "none in the range" "Opportunities that are Open, expected from 01/02/2030 to 28/02/2030, with a probability over 10 %
Valued at 0 gross and 0 net, at an average probability of 0 %.
There is no Opportunity with Contact.
There is no opportunity worth over 200,000.00 gross." \
    "$(q opportunity summary --status Open --from 2030-02-01 --to 2030-02-28)"

says 1 '[Search Accounts] window -> cancelled
qm: no account "Nobody" was found or chosen' account show Nobody
says 1 'qm: the Status list has no entry "Won" (qm masters Status --add adds one)' opportunity summary --status Won
says 2 "qm: --from: give a date as YYYY-MM-DD, such as 2002-01-31
qm: Run 'qm help' for the commands." opportunity summary --status Open --from 2030-13-01
says 2 "qm: --over: give 10, 20, ... or 100
qm: Run 'qm help' for the commands." opportunity summary --status Open --over 55
exit $fail
