/*
 * Imports single messages, mbox files and maildir directories with importMail, then checks the
 * resulting mail items and the report: the imported and duplicate counts, and each skipped file
 * with its position and reason. The fixture sets TZ to UTC for each test and restores it
 * afterwards, because message dates are stored as local times; write places test files under the
 * installation's mail directory. The tests cover header decoding, recipients and groups, dates,
 * bodies and attachment names, mbox splitting and bad messages, maildir flags and symbolic links,
 * special message kinds, Message-ID duplicates with progress callbacks, a real-world corpus, and
 * an import killed in a forked child and then run again.
 */
#include "platform/outlook/import/mime_import.h"
#include "platform/outlook/detail/store_state.h"
#include "platform/outlook/tests/store_fixture.h"

#include "platform/runtime/error.h"
#include "platform/runtime/text.h"

#include <gtest/gtest.h>

#include <csignal>
#include <cstdlib>
#include <ctime>
#include <fstream>
#include <sstream>
#include <sys/wait.h>
#include <unistd.h>

namespace outlook::testing {
namespace {

namespace fs = std::filesystem;

// Dates of messages are shown in local time; the tests fix the zone.
class MimeImportTest : public StoreTest {
protected:
    // Keeps the caller's TZ, or notes that it was unset, so TearDown can put it back. tzset makes
    // the C library use the new zone at once.
    void SetUp() override {
        const char* zone = std::getenv("TZ");
        savedZone_ = zone ? std::optional<std::string>(zone) : std::nullopt;
        setenv("TZ", "UTC", 1);
        tzset();
    }
    void TearDown() override {
        if (savedZone_) setenv("TZ", savedZone_->c_str(), 1);
        else unsetenv("TZ");
        tzset();
    }

    // Writes in binary mode so CR LF line ends reach the file unchanged, creates parent
    // directories as needed, and returns the full path.
    fs::path write(const fs::path& relative, std::string_view text) const {
        const fs::path file = installation.root() / "mail" / relative;
        fs::create_directories(file.parent_path());
        std::ofstream(file, std::ios::binary) << text;
        return file;
    }

    ItemsPtr inbox() const { return folder(DefaultFolder::Inbox)->items(); }

private:
    std::optional<std::string> savedZone_;
};

constexpr std::string_view RichMessage =
    "Received: from mx.example.com by mail.example.org; Tue, 25 Dec 2001 10:15:00 +0000\r\n"
    "From: =?UTF-8?B?SsO8cmdlbiBNw7xsbGVy?= <juergen@example.com>\r\n"
    "To: Ann Lee <ann@example.org>, bob@example.org\r\n"
    "Cc: Team: carol@example.org, Dan <dan@example.org>;\r\n"
    "Subject: =?ISO-8859-1?Q?Angebot_f=FCr_M=FCller?=\r\n"
    "Date: Mon, 24 Dec 2001 18:30:00 +0100\r\n"
    "MIME-Version: 1.0\r\n"
    "Content-Type: multipart/mixed; boundary=\"b1\"\r\n"
    "\r\n"
    "--b1\r\n"
    "Content-Type: text/plain; charset=iso-8859-1\r\n"
    "Content-Transfer-Encoding: quoted-printable\r\n"
    "\r\n"
    "Gr=FC=DFe aus K=F6ln\r\n"
    "--b1\r\n"
    "Content-Type: text/plain; name=\"notes.txt\"\r\n"
    "Content-Disposition: attachment; filename*=UTF-8''..%2F..%2Fevil.txt\r\n"
    "\r\n"
    "first\r\n"
    "--b1\r\n"
    "Content-Type: application/octet-stream\r\n"
    "Content-Disposition: attachment; filename=\"..\\\\..\\\\M=?UTF-8?Q?=C3=A4rz?=.bin\"\r\n"
    "Content-Transfer-Encoding: base64\r\n"
    "\r\n"
    "AAEC\r\n"
    "--b1--\r\n";

TEST_F(MimeImportTest, AMessageBecomesAMailWithDecodedHeadersRecipientsDatesTextAndAttachments) {
    const auto report = importMail(write("rich.eml", RichMessage), folder(DefaultFolder::Inbox));
    ASSERT_EQ(report.imported, 1u);
    EXPECT_TRUE(report.skipped.empty());

    // Read through a reopened store, so the checks see what was stored.
    ItemPtr mail = reopen()->getDefaultFolder(DefaultFolder::Inbox)->items()->item(1);
    EXPECT_EQ(mail->messageClass(), "IPM.Note");
    EXPECT_EQ(mail->text("Subject"), "Angebot für Müller");
    EXPECT_EQ(mail->text("SenderName"), "Jürgen Müller");
    EXPECT_EQ(mail->text("SenderEmailAddress"), "juergen@example.com");
    EXPECT_EQ(mail->text("SenderEmailType"), "SMTP");
    // To and CC show display names where given and bare addresses otherwise. The group name Team
    // is dropped and its members are listed, which gives four recipients with Dan fourth.
    EXPECT_EQ(mail->text("To"), "Ann Lee; bob@example.org");
    EXPECT_EQ(mail->text("CC"), "carol@example.org; Dan");
    ASSERT_EQ(mail->recipients()->count(), 4u);
    EXPECT_EQ(mail->recipients()->item(4)->address(), "dan@example.org");
    // SentOn at 18:30 +0100 is 17:30 UTC, which is the stored local time with TZ set to UTC.
    // ReceivedTime comes from the Received header's date.
    EXPECT_EQ(mail->get("SentOn"), runtime::Variant(runtime::makeDateTime(2001, 12, 24, 17, 30)));
    EXPECT_EQ(mail->get("ReceivedTime"), runtime::Variant(runtime::makeDateTime(2001, 12, 25, 10, 15)));
    EXPECT_EQ(mail->get("Sent"), runtime::Variant(true));
    EXPECT_EQ(mail->get("UnRead"), runtime::Variant(true));
    // trim strips the surrounding whitespace, such as the final line end.
    EXPECT_EQ(runtime::trim(mail->text("Body")), "Grüße aus Köln");
    ASSERT_EQ(mail->attachments()->count(), 2u);
    // Each attachment keeps only the last segment of its decoded name, so the directory segments
    // are gone.
    EXPECT_EQ(mail->attachments()->item(1)->fileName(), "evil.txt");
    EXPECT_EQ(mail->attachments()->item(2)->fileName(), "März.bin");
    EXPECT_EQ(mail->attachments()->item(2)->content(), (std::vector<unsigned char>{0, 1, 2}));

    // A reply goes to the sender's SMTP address.
    ItemPtr reply = mail->reply();
    EXPECT_EQ(reply->recipients()->item(1)->address(), "juergen@example.com");
}

TEST_F(MimeImportTest, AnMboxGivesOneMailPerMessageAndReportsTheOneWithoutHeaders) {
    // Messages are split at lines that begin with From and a space, so >From inside a body does
    // not start a message. The third message has no headers and is skipped.
    const auto report = importMail(write("box.mbox",
                                         "From ann@example.com Mon Dec 24 10:00:00 2001\n"
                                         "From: ann@example.com\nSubject: one\n\nfirst\n\n"
                                         "From bob@example.com Mon Dec 24 11:00:00 2001\n"
                                         "From: bob@example.com\nSubject: two\nStatus: RO\n\nsecond\n>From the body\n\n"
                                         "From nobody Mon Dec 24 12:00:00 2001\n"
                                         "\nno headers at all\n\n"
                                         "From carol@example.com Mon Dec 24 13:00:00 2001\n"
                                         "From: carol@example.com\nSubject: four\n\nfourth\n"),
                                   folder(DefaultFolder::Inbox));
    EXPECT_EQ(report.imported, 3u);
    ASSERT_EQ(report.skipped.size(), 1u);
    EXPECT_TRUE(report.skipped[0].file.ends_with("box.mbox"));
    // The position gives the message's one-based number and the byte offset where it starts in the
    // file.
    EXPECT_TRUE(report.skipped[0].position.starts_with("message 3 at byte ")) << report.skipped[0].position;
    EXPECT_EQ(report.skipped[0].reason, "no message headers");

    auto items = inbox();
    ASSERT_EQ(items->count(), 3u);
    EXPECT_EQ(items->item(1)->text("Subject"), "one");
    // Status: RO marks the second message as read; the other two stay unread, so two match the
    // filter.
    EXPECT_EQ(items->item(2)->get("UnRead"), runtime::Variant(false));
    EXPECT_EQ(items->item(3)->text("Subject"), "four");
    EXPECT_EQ(items->restrict("[UnRead] = True")->count(), 2u);
}

TEST_F(MimeImportTest, AnMboxMessageThatStartsWithoutAHeaderIsSkippedAndTheNextOnesGoIn) {
    std::string box;
    std::size_t tenth = 0;
    for (int number = 1; number <= 12; ++number) {
        // tenth records the byte offset of message 10's From line, which the report must name.
        if (number == 10) tenth = box.size();
        box += "From sender@example.com Mon Dec 24 10:00:00 2001\n";
        // Message 10 opens with a line that is no header, so it is skipped as a whole even though
        // a Subject follows.
        box += number == 10 ? "this line is no header\nSubject: lost\n\nbody\n\n"
                            : "From: sender@example.com\nSubject: " + std::to_string(number) + "\n\nbody\n\n";
    }
    const auto report = importMail(write("bad-tenth.mbox", box), folder(DefaultFolder::Inbox));
    EXPECT_EQ(report.imported, 11u);
    ASSERT_EQ(report.skipped.size(), 1u);
    EXPECT_TRUE(report.skipped[0].position.starts_with("message 10 at byte " + std::to_string(tenth)))
        << report.skipped[0].position;
    // The other eleven go in order, so message 12 is the eleventh item.
    EXPECT_EQ(inbox()->item(11)->text("Subject"), "12");
}

TEST_F(MimeImportTest, AMaildirTakesNewAsUnreadAndCurAsItsFlagsSay) {
    // Files in tmp are not imported, so only three messages arrive.
    write("md/tmp/ignored", "From: x@example.com\nSubject: in flight\n\n");
    write("md/new/1.host", "From: a@example.com\nSubject: new\n\n");
    // In cur, the flags after :2, decide: S marks the message read, while F alone leaves it
    // unread.
    write("md/cur/2.host:2,S", "From: b@example.com\nSubject: seen\n\n");
    write("md/cur/3.host:2,F", "From: c@example.com\nSubject: flagged\n\n");
    const auto report = importMail(installation.root() / "mail" / "md", folder(DefaultFolder::Inbox));
    EXPECT_EQ(report.imported, 3u);
    std::vector<std::string> unread;
    inbox()->restrict("[UnRead] = True")->forEach([&](const ItemPtr& item) { unread.push_back(item->text("Subject")); });
    // The unread mails come in the order new, then cur.
    EXPECT_EQ(unread, (std::vector<std::string>{"new", "flagged"}));
}

TEST_F(MimeImportTest, SymbolicLinksInAMaildirAreReportedNotFollowedAndTheRestGoesIn) {
    const fs::path outside = write("outside.eml", "From: x@example.com\nSubject: outside\n\n");
    write("md/new/1.host", "From: a@example.com\nSubject: first\n\n");
    write("md/cur/3.host:2,S", "From: c@example.com\nSubject: last\n\n");
    const fs::path md = installation.root() / "mail" / "md";
    // Three links: one to a file outside the maildir, one to itself, and one to a file inside the
    // maildir. Each is reported rather than followed, even the one that stays inside.
    fs::create_symlink(outside, md / "new" / "2.outside");
    fs::create_symlink(md / "cur" / "2.loop", md / "cur" / "2.loop");
    fs::create_symlink(md / "new" / "1.host", md / "cur" / "2.inside");

    const auto report = importMail(md, folder(DefaultFolder::Inbox));
    EXPECT_EQ(report.imported, 2u);
    std::vector<std::string> skipped;
    for (const auto& problem : report.skipped) {
        skipped.push_back(fs::path(problem.file).filename().string());
        EXPECT_EQ(problem.reason, "a symbolic link is not followed");
    }
    // The reports follow the listing: new before cur, and within cur 2.inside before 2.loop.
    EXPECT_EQ(skipped, (std::vector<std::string>{"2.outside", "2.inside", "2.loop"}));
    std::vector<std::string> subjects;
    inbox()->forEach([&](const ItemPtr& item) { subjects.push_back(item->text("Subject")); });
    EXPECT_EQ(subjects, (std::vector<std::string>{"first", "last"}));
}

TEST_F(MimeImportTest, ADeliveryReportAndAnInvitationKeepTheirKinds) {
    write("kinds/report.eml",
          "From: MAILER-DAEMON@example.com\nSubject: Undeliverable\nContent-Type: multipart/report; "
          "report-type=delivery-status; boundary=r\n\n--r\nContent-Type: text/plain\n\nNo such user\n--r\n"
          "Content-Type: message/delivery-status\n\nStatus: 5.1.1\n--r--\n");
    write("kinds/invite.eml",
          "From: ann@example.com\nSubject: Meeting\nContent-Type: multipart/alternative; boundary=i\n\n--i\n"
          "Content-Type: text/plain\n\nLet us meet\n--i\nContent-Type: text/calendar; method=REQUEST\n\n"
          "BEGIN:VCALENDAR\nEND:VCALENDAR\n--i--\n");
    importMail(installation.root() / "mail" / "kinds", folder(DefaultFolder::Inbox));
    ASSERT_EQ(inbox()->count(), 2u);
    // The text/calendar part with method REQUEST makes the mail a meeting request, and
    // multipart/report makes it a report. invite.eml, first by name, is item 1.
    EXPECT_EQ(inbox()->item(1)->objectClass(), ObjectClass::MeetingRequest);
    EXPECT_EQ(inbox()->item(2)->objectClass(), ObjectClass::Report);
    // A reply to the report goes to this fixed name, not to the MAILER-DAEMON sender.
    EXPECT_EQ(inbox()->item(2)->reply()->text("To"), "Microsoft Outlook");
}

TEST_F(MimeImportTest, FilesThatAreNoMessagesAreReportedAndTheRestIsImported) {
    write("mixed/a-empty.eml", "");
    // The content has NUL bytes, so its length of 5 is passed to std::string explicitly.
    write("mixed/b-binary.eml", std::string("\x00\x01\x02\xff\xfe", 5));
    write("mixed/c-good.eml", "From: a@example.com\nSubject: good\n\nbody\n");
    const auto report = importMail(installation.root() / "mail" / "mixed", folder(DefaultFolder::Inbox));
    EXPECT_EQ(report.imported, 1u);
    ASSERT_EQ(report.skipped.size(), 2u);
    // The empty file is reported with its own reason. The binary file is reported too, with a
    // reason this test does not fix.
    EXPECT_TRUE(report.skipped[0].file.ends_with("a-empty.eml"));
    EXPECT_EQ(report.skipped[0].reason, "the file is empty");
    EXPECT_TRUE(report.skipped[1].file.ends_with("b-binary.eml"));
    EXPECT_EQ(inbox()->item(1)->text("Subject"), "good");
    // A path that does not exist fails the whole call with RuntimeError instead of being reported
    // as skipped.
    EXPECT_THROW(importMail(installation.root() / "no-such-file", folder(DefaultFolder::Inbox)), runtime::RuntimeError);
}

TEST_F(MimeImportTest, ACorpusOfRealWorldMessagesImportsWithoutACrash) {
    // QM_MIME_CORPUS is a macro naming the corpus directory.
    const fs::path corpus = fs::path(QM_MIME_CORPUS);
    std::size_t files = 0;
    for (const auto& entry : fs::directory_iterator(corpus)) files += entry.is_regular_file() ? 1 : 0;
    // Only regular files count, and the corpus must hold more than 40.
    ASSERT_GT(files, 40u);

    // Some files of the corpus are copies of one message; every file is read here.
    const auto report = importMail(corpus, folder(DefaultFolder::Inbox), {.allowDuplicates = true, .progress = {}});
    // Every file is either imported or reported, and each report has a reason and a position.
    EXPECT_EQ(report.imported + report.skipped.size(), files);
    for (const auto& problem : report.skipped) {
        EXPECT_FALSE(problem.reason.empty()) << problem.file;
        EXPECT_FALSE(problem.position.empty()) << problem.file;
    }
    EXPECT_EQ(inbox()->count(), report.imported);
    ItemPtr dingus = inbox()->restrict("[Subject] = 'Here is your dingus fish'")->item(1);
    EXPECT_EQ(dingus->text("SenderName"), "Barry");
    EXPECT_EQ(dingus->text("To"), "Dingus Lovers");
    ASSERT_GE(dingus->attachments()->count(), 1u);
    EXPECT_EQ(dingus->attachments()->item(1)->fileName(), "dingusfish.gif");
}

TEST_F(MimeImportTest, AMessageWhoseMessageIdTheFolderHoldsIsPassedOverUnlessDuplicatesAreAsked) {
    const fs::path box = write("ids.mbox",
                               "From a Mon Dec 24 10:00:00 2001\nFrom: a@example.com\nSubject: one\n"
                               "Message-ID: <one@example.com>\n\n1\n\n"
                               "From b Mon Dec 24 11:00:00 2001\nFrom: b@example.com\nSubject: one again\n"
                               "Message-ID: <one@example.com>\n\n1\n\n"
                               "From c Mon Dec 24 12:00:00 2001\nFrom: c@example.com\nSubject: none\n\n3\n");
    const FolderPtr inboxFolder = folder(DefaultFolder::Inbox);
    std::vector<std::pair<std::size_t, std::size_t>> steps;
    const MailImportOptions watched{.allowDuplicates = false,
                                    .progress = [&](std::size_t done, std::size_t total) { steps.emplace_back(done, total); }};

    // The second message has the first one's Message-ID and counts as a duplicate within the same
    // run. progress is called once per message with the running count and the total of 3.
    auto report = importMail(box, inboxFolder, watched);
    EXPECT_EQ(report.imported, 2u) << "the second copy in the same file is held already";
    EXPECT_EQ(report.duplicates, 1u);
    EXPECT_EQ(steps, (std::vector<std::pair<std::size_t, std::size_t>>{{1, 3}, {2, 3}, {3, 3}}));
    // InternetMessageID holds the identifier without its angle brackets.
    EXPECT_EQ(inbox()->item(1)->text("InternetMessageID"), "one@example.com");

    // A second run into the same folder finds both identified messages already there, and only the
    // message without a Message-ID goes in again.
    report = importMail(box, inboxFolder);
    EXPECT_EQ(report.imported, 1u) << "a message without an identifier is never taken for another";
    EXPECT_EQ(report.duplicates, 2u);
    // Drafts holds none of these messages yet, so both distinct messages go in there.
    EXPECT_EQ(importMail(box, folder(DefaultFolder::Drafts)).imported, 2u) << "only the target folder counts";
    // With duplicates allowed, all three go in, so the inbox holds 2 + 1 + 3 = 6.
    EXPECT_EQ(importMail(box, inboxFolder, {.allowDuplicates = true, .progress = {}}).imported, 3u);
    EXPECT_EQ(inbox()->count(), 6u);
}

// Killed after `killedAfter` messages, an import keeps what it committed and loses no more than
// one batch; the rerun brings in the rest, each message once, and tells this process of each.
TEST_F(MimeImportTest, AnImportKilledMidwayKeepsItsCommittedBatchesAndARerunCompletesIt) {
    // Batch is the store's write batch size. The child is killed 30 messages into the second
    // batch, so at least one full batch was committed: kept lies between 30 and Batch + 30.
    constexpr std::size_t Batch = outlook::detail::StoreState::BatchWrites;
    constexpr std::size_t Messages = Batch + 60, KilledAfter = Batch + 30;
    std::ostringstream mbox;
    for (std::size_t i = 0; i < Messages; ++i) {
        mbox << "From a Mon Dec 24 10:00:00 2001\nFrom: a@example.com\nSubject: mail " << i
             << "\nMessage-ID: <" << i << "@example.com>\n\nbody\n\n";
    }
    const fs::path box = write("many.mbox", mbox.str());

    // The import runs in a forked child with its own namespace, so SIGKILL ends it without any
    // cleanup in that process.
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        auto own = reopen();
        importMail(box, own->getDefaultFolder(DefaultFolder::Inbox),
                   {.allowDuplicates = false, .progress = [](std::size_t done, std::size_t) {
                        // SIGKILL cannot be caught, so whatever the child has not committed is
                        // lost.
                        if (done == KilledAfter) ::raise(SIGKILL);
                    }});
        ::_exit(0);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFSIGNALED(status));

    // The parent's inbox shows what the child committed, in file order starting from mail 0.
    const std::size_t kept = inbox()->count();
    EXPECT_LE(kept, KilledAfter);
    EXPECT_GE(kept, KilledAfter - Batch);
    for (std::size_t i = 1; i <= kept; ++i) EXPECT_EQ(inbox()->item(i)->text("Subject"), "mail " + std::to_string(i - 1));

    std::size_t added = 0;
    const ItemsPtr watched = inbox();
    // ItemAdd on the parent's collection must fire once for each message the second run adds.
    auto onAdd = watched->ItemAdd.connect([&](const ItemPtr&) { ++added; });
    const auto report = importMail(box, folder(DefaultFolder::Inbox));
    // Each committed message is recognised by its Message-ID on the second run, so duplicates plus
    // imported make up all the messages.
    EXPECT_EQ(report.duplicates, kept);
    EXPECT_EQ(report.imported, Messages - kept);
    EXPECT_EQ(added, Messages - kept);
    ASSERT_EQ(reopen()->getDefaultFolder(DefaultFolder::Inbox)->items()->count(), Messages);
    EXPECT_EQ(inbox()->item(Messages)->text("Subject"), "mail " + std::to_string(Messages - 1));
}

}  // namespace
}  // namespace outlook::testing
