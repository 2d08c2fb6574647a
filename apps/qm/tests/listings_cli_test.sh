#!/bin/sh
# What a person reads of the mailbox and the running client: qm items (short lines, --full,
# --json), qm folders, qm outlook buttons, and the refusals of a folder that is not there.
. "$(dirname "$0")/cli_helpers.sh"
export LC_ALL=C TZ=UTC  # dates as dd/mm/yyyy HH:MM, the mails' times as they were written
unset COLUMNS
quiet() { "$@" > /dev/null; }
same() { # description expected actual
    [ "$2" = "$3" ] || { echo "FAIL: $1"; echo "expected:"; echo "$2"; echo "got:"; echo "$3"; fail=1; }
}
refused() { # description message command...
    what="$1"; message="$2"; shift 2
    out=$("$@" 2>&1 </dev/null); got=$?
    [ "$got" -eq 1 ] && [ "$out" = "$message" ] || { echo "FAIL: $what: exit $got: $out"; fail=1; }
}

q install > /dev/null || { echo "FAIL: install"; exit 1; }
check "first start" quiet q outlook --yes wait

cat > "$root/offer.eml" <<'MAIL'
From: Ann Lee <ann@example.com>
To: sales@quillmark.example, Bob Roe <bob@example.com>
Cc: carl@example.com
Subject: Offer
Date: Mon, 24 Dec 2001 10:00:00 +0000

Prices attached.
MAIL
cat > "$root/long.eml" <<'MAIL'
From: someone.unknown@elsewhere.example
To: sales@quillmark.example
Subject: A very long subject about the prices of next year and the year after
Date: Tue, 25 Dec 2001 09:30:00 +0000

Who are you?
MAIL
cat > "$root/later.eml" <<'MAIL'
From: Ida Berg <ida@berg.example>
To: sales@quillmark.example
Subject: Later
Date: Wed, 26 Dec 2001 08:05:00 +0000

Later.
MAIL
check "two mails recorded, one sent" quiet q outlook deliver "$root/offer.eml" deliver "$root/long.eml" wait \
    process-mails send --to ann@example.com --subject "Re: Offer"
check "a mail marked for later" quiet q outlook deliver "$root/later.eml" wait
check "a mail filed in a subfolder" quiet q import mail "$root/offer.eml" --folder Inbox/Projects
code() { q sql "select MailID from QMAUDIT where Summary = '$1'" | tail -n 1; }
offer=$(code Offer); long=$(code 'A very long subject about the prices of next year and the year after')
sent=$(code 'Re: Offer')

# One line a mail; a sender too long for its column is cut, and with a line width the subject too.
same "the Inbox in short lines" "$(cat <<EOF
Date              From                      Subject                                                               Marks
24/12/2001 10:00  Ann Lee                   Offer                                                                 recorded, code $offer
25/12/2001 09:30  someone.unknown@elsewhe…  A very long subject about the prices of next year and the year after  recorded, code $long
26/12/2001 08:05  Ida Berg                  Later                                                                 marked for later
\\\\Personal Folders\\Inbox: 3 items
EOF
)" "$(q items Inbox)"
same "the Inbox cut to 60 columns" "$(cat <<EOF
Date              From                      Subject     Marks
24/12/2001 10:00  Ann Lee                   Offer       recorded, code $offer
25/12/2001 09:30  someone.unknown@elsewhe…  A very lo…  recorded, code $long
26/12/2001 08:05  Ida Berg                  Later       marked for later
\\\\Personal Folders\\Inbox: 3 items
EOF
)" "$(COLUMNS=60 q items Inbox)"
q items "Sent Items" | grep -Eqx "[0-9]{2}/[0-9]{2}/[0-9]{4} [0-9]{2}:[0-9]{2}  +Re: Offer  seen, code $sent" ||
    { echo "FAIL: the sent mail's line"; q items "Sent Items"; fail=1; }
same "an empty folder" '\\Personal Folders\Notes: 0 items' "$(q items notes)"

# A contact or a list has no subject: its name stands in.
printf 'BEGIN:VCARD\nVERSION:3.0\nN:Lee;Ann;;;\nFN:Ann Lee\nEMAIL:ann@example.com\nEND:VCARD\n' > "$root/ann.vcf"
printf '[{"MessageClass": "IPM.DistList", "DLName": "Sales Team", "Members": []}]\n' > "$root/team.json"
check "a contact" quiet q import contacts "$root/ann.vcf"
check "a list" quiet q import items "$root/team.json" --folder Contacts
same "contacts by name" "$(cat <<'EOF'
Date  From  Subject     Marks
            Ann Lee
            Sales Team
\\Personal Folders\Contacts: 2 items
EOF
)" "$(q items Contacts)"

# Every property and the body; each recipient once, with its address.
same "a mail in full" "$(cat <<'EOF'
1. IPM.Note  Offer
   Body: Prices attached.\n
   ReceivedTime: 2001-12-24T10:00:00
   SenderEmailAddress: ann@example.com
   SenderEmailType: SMTP
   SenderName: Ann Lee
   Sent: true
   SentOn: 2001-12-24T10:00:00
   UnRead: true
   To: sales@quillmark.example
   To: Bob Roe <bob@example.com>
   CC: carl@example.com
\\Personal Folders\Inbox\Projects: 1 item
EOF
)" "$(q items Inbox/Projects --full | grep -v -e '^   EntryID: ' -e '^   CreationTime: ' -e '^   LastModificationTime: ')"
q items Inbox --json | tr -d ' \n' | grep -qF '"ReceivedTime":"2001-12-26T08:05:00"' ||
    { echo "FAIL: --json dates in ISO 8601"; fail=1; }

same "the folder tree" "$(cat <<'EOF'
Folder              Items
Calendar                0
Contacts                2
Deleted Items           0
Drafts                  0
Inbox                   3
  Projects              1
Journal                 0
Notes                   0
Outbox                  0
Quillmark Accounts      0
Sent Items              1
Tasks                   0
EOF
)" "$(q folders)"
q folders --json | tr -d ' \n' | grep -qF '{"Depth":1,"Items":1,"Name":"Projects","Path":"Inbox/Projects"}' ||
    { echo "FAIL: folders --json"; fail=1; }

refused "a folder nearly named" "qm: there is no folder Inbx; did you mean Inbox?" q items Inbx
refused "a path nearly named" "qm: there is no folder inbox/projcts; did you mean Inbox/Projects?" q items inbox/projcts
refused "a folder not there" "qm: there is no folder Nowhere; the mailbox's folders are Calendar, Contacts, Deleted Items, Drafts, Inbox, Journal, Notes, Outbox, Quillmark Accounts, Sent Items, Tasks (qm folders shows the whole tree)" q items Nowhere
refused "folders of a profile without a store" "qm: the installation in $root has no profile \"Sales\" (its profiles: Outlook); qm install --profile \"Sales\" --add-profile adds it" q --profile Sales folders

# The buttons as the running session shows them, the add-in's toolbar and menu entries among them.
same "the buttons of a session" "$(cat <<'EOF'
Button                      Bar               State
New                         Menu Bar > File   enabled
Open                        Menu Bar > File   enabled
Associate Documents         Menu Bar > File   enabled
Save As...                  Menu Bar > File   enabled
Synchronise with Quillmark  Menu Bar > File   enabled
Import and Export...        Menu Bar > File   enabled
Print...                    Menu Bar > File   enabled
Exit                        Menu Bar > File   enabled
Find                        Menu Bar > Tools  enabled
Microsoft Outlook Help      Menu Bar > Help   enabled
About Quillmark             Menu Bar > Help   enabled
Quillmark Help              Menu Bar > Help   enabled
About Microsoft Outlook     Menu Bar > Help   enabled
New                         Standard          enabled
Print                       Standard          enabled
Delete                      Standard          enabled
Reply                       Standard          enabled
Find                        Standard          enabled
Task                        Quillmark         enabled
Account                     Quillmark         enabled
Contact                     Quillmark         enabled
Activity                    Quillmark         enabled
Process Mails               Quillmark         enabled
EOF
)" "$(q outlook --yes buttons </dev/null)"
q outlook --yes buttons --json </dev/null | tr -d ' \n' | grep -qF '{"Bar":"Quillmark","Caption":"ProcessMails","Enabled":true}' ||
    { echo "FAIL: buttons --json"; fail=1; }
q commandbars | tail -n 1 | grep -qxF "The add-in's toolbar and menu entries exist only while a mail session runs; qm outlook buttons lists them as the session shows them." ||
    { echo "FAIL: commandbars points to qm outlook buttons"; fail=1; }
exit $fail
