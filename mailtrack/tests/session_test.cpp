// The object's life: its own database, clearing between mails, disconnecting, and its logs.
#include "mailtrack/tests/updt_mail_fixture.h"
#include "platform/runtime/registry.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace mailtrack {
namespace {

using testing::UpdtMailTest;

// The registry can create the object only after registerUpdtMailClass has run. The identifier
// expected here follows IsSynchroniserBuild, so one test covers whichever build is compiled.
TEST_F(UpdtMailTest, EachBuildIsCreatedByItsOwnClassIdentifier) {
    registerUpdtMailClass();
    auto created = std::dynamic_pointer_cast<UpdtMail>(runtime::registry().createObject(UpdtMailClassId));
    ASSERT_NE(created, nullptr);
    EXPECT_EQ(UpdtMailClassId, IsSynchroniserBuild ? "QmOutlSynMail.UpdtMail" : "QuillmarkUpdateMail.UpdtMail");
}

// A second foundation copy of another component opens a database object distinct from the
// fixture's, so the mail object never shares another component's handle.
TEST_F(UpdtMailTest, OpensADatabaseOfItsOwn) {
    common::QMQuill other(common::Component::MailAddin);
    ASSERT_TRUE(other.openDatabase());
    EXPECT_NE(other.database(), database);
}

// After InitPublicProps, every Variant property compares equal to empty text, even a date value
// such as sMailCrDate. The std::string subject is empty and the flags are false.
TEST_F(UpdtMailTest, ClearingLeavesNothingOfTheLastMail) {
    mail->sContIDList = "12;";
    mail->sMailSubj = "Offer";
    mail->sMailCrDate = runtime::DateValue{37256.0};
    mail->sAllCodesConp = "1;";
    mail->bIsUpdate = mail->bChkErid = true;
    mail->InitPublicProps();
    EXPECT_EQ(mail->sContIDList, runtime::Variant(""));
    EXPECT_EQ(mail->sMailCrDate, runtime::Variant(""));
    EXPECT_EQ(mail->sAllCodesConp, runtime::Variant(""));
    EXPECT_EQ(mail->sMailSubj, "");
    EXPECT_FALSE(mail->bIsUpdate);
    EXPECT_FALSE(mail->bChkErid);
}

// After one disconnect, the foundation holds no database and the fixture's handle reports closed.
// The second call, and TearDown's third, must return without raising.
TEST_F(UpdtMailTest, DisconnectingClosesTheDatabaseAndMayBeRepeated) {
    mail->DisconnectFromMe();
    EXPECT_EQ(mail->quill().database(), nullptr);
    EXPECT_FALSE(database->IsOpen());
    mail->DisconnectFromMe();
}

// With the configuration file removed, opening fails after the expected message is answered with
// OK. ConnectToMe then returns false and leaves the configuration unusable.
TEST_F(UpdtMailTest, WithoutAConfigurationFileItConnectsToNothing) {
    std::filesystem::remove(installation.path("C:\\WINDOWS\\SYSTEM\\Quillmark.INI"));
    desktop.user().expectBox("Quillmark.ini is not available in the Windows system directory.", ui::vbOK);
    UpdtMail unconnected;
    EXPECT_FALSE(unconnected.ConnectToMe());
    EXPECT_FALSE(unconnected.quill().configurationUsable());
}

// The fixture's clock is 31 December 2001 at 14:05:09, which gives the yymmdd name QM011231. Each
// line is the message, " : ", the time and CRLF.
TEST_F(UpdtMailTest, TheLibraryLogIsDatedOnTheDataDrive) {
    mail->WriteOTLogFile("ToCcLst : a@b.com;");
    EXPECT_EQ(readFile("D:\\QM011231.LOG"), "ToCcLst : a@b.com; : 14:05:09\r\n");
}

// In the add-in build the error line lands in the QM log. In the synchroniser build it lands in
// the WY log, and no QM log is created.
TEST_F(UpdtMailTest, ErrorLinesGoToTheErrorLogOnlyInTheSynchronisersBuild) {
    mail->WriteErrorLogFile("ERROR : x");
    const std::string own = IsSynchroniserBuild ? "D:\\WY011231.LOG" : "D:\\QM011231.LOG";
    EXPECT_EQ(readFile(own), "ERROR : x : 14:05:09\r\n");
    if (IsSynchroniserBuild) {
        EXPECT_FALSE(std::filesystem::exists(installation.path("D:\\QM011231.LOG")));
    }
}

}  // namespace
}  // namespace mailtrack
