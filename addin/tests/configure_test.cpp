/*
 * Checks how QuillOrvakClass's Configure and ReConfigure treat the configuration file and the
 * first-start marker for a given profile name. Each test starts from a fresh AddInFixture,
 * rewrites one or both files, queues the message boxes the scripted user should answer, and then
 * checks the return values and the configuration file's exact bytes. Refusals are expected to
 * leave the configuration untouched, with no Quillmark1.ini created, while acceptance rewrites it
 * with upper-case section names, the drive taken from the marker and the profile as the registered
 * user.
 */
#include "addin/quill_orvak_class.h"
#include "addin/tests/addin_fixture.h"

#include "platform/ui/message_box.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using addin::testing::AddInFixture;
using addin::testing::ConfigurationFile;
using addin::testing::FirstStartMarkerFile;
using addin::testing::MarkerWithoutDriveMessage;

// Queued twice because Configure and ReConfigure each show it once.
constexpr const char* MissingMessage = "Quillmark.ini is not available in the Windows system directory.";

TEST(AddInConfigure, WithoutTheConfigurationFileBothSayWhyAndRefuse) {
    AddInFixture fixture;
    fixture.remove(ConfigurationFile);
    fixture.user().expectBox({MissingMessage, ui::vbOK, "Quillmark", ui::vbOKOnly});
    fixture.user().expectBox({MissingMessage, ui::vbOK, "Quillmark", ui::vbOKOnly});
    addin::QuillOrvakClass main;
    EXPECT_FALSE(main.Configure("Sales Person"));
    EXPECT_FALSE(main.quill().configurationUsable());
    EXPECT_FALSE(main.ReConfigure("Sales Person"));
}

// No box is queued, so this refusal must come without the welcome question.
TEST(AddInConfigure, AFirstStartMarkerWithABlankLastItemRefusesWithoutAsking) {
    AddInFixture fixture;
    fixture.write(FirstStartMarkerFile, "\"C:\\Program Files\\Quillmark\",\"\"\r\n");
    addin::QuillOrvakClass main;
    EXPECT_FALSE(main.Configure("Sales Person"));
}

// Every malformed marker costs one box per call, and the configuration text, including its "C:\\"
// drive and its old user, must survive unchanged.
TEST(AddInConfigure, AMarkerThatNamesNoDriveIsRefusedWithAMessageAndTheConfigurationStaysByteForByte) {
    AddInFixture fixture;
    const std::string configuration = "[LOCAL DRIVE]\r\nC:\\\r\n[BRANVEL DRIVE]\r\nD:\r\n[DATABASE]\r\n0\r\n"
                                      "[REGISTERED USERS]\r\nOld User\r\n";
    fixture.write(ConfigurationFile, configuration);
    // The first entry is built with an explicit length of 8 because it holds a zero byte, which
    // would end a plain literal early.
    const std::string markers[] = {
        std::string("\x8f\x02\xe9Q\xff\x00\x13\xc4", 8),  // random bytes
        "\"C:\\Program Files\\Quillmark\",D\r\n",
        "\"C:\\Program Files\\Quillmark\",DD:\r\n",
        "\"C:\\Program Files\\Quillmark\",1:\r\n",
        "\"C:\\Program Files\\Quillmark\",D:\\Data\r\n",
        "\"C:\\Program Files\\Quillmark\",D:\\\\\r\n",
        "\"C:\\Program Files\\Quillmark\"\r\n",
    };
    for (const std::string& marker : markers) {
        fixture.write(FirstStartMarkerFile, marker);
        fixture.user().expectBox({MarkerWithoutDriveMessage, ui::vbOK, "Quillmark", ui::vbOKOnly});
        fixture.user().expectBox({MarkerWithoutDriveMessage, ui::vbOK, "Quillmark", ui::vbOKOnly});
        addin::QuillOrvakClass main;
        EXPECT_FALSE(main.Configure("Sales Person")) << marker;
        EXPECT_FALSE(main.quill().configurationUsable()) << marker;
        EXPECT_FALSE(main.ReConfigure("Sales Person")) << marker;
        EXPECT_EQ(fixture.read(ConfigurationFile), configuration) << marker;
        EXPECT_FALSE(fixture.exists("C:\\WINDOWS\\SYSTEM\\Quillmark1.ini")) << marker;
    }
}

TEST(AddInConfigure, AMarkersDriveMayBeInEitherCaseAndEndInOneBackslash) {
    struct Case {
        std::string marked;
        std::string written;
    };
    // A lower-case "e:" is written as "E:", while "E:\\" keeps its single trailing backslash; each
    // case gets its own fixture.
    for (const Case& c : {Case{"e:", "E:"}, Case{"E:\\", "E:\\"}}) {
        AddInFixture fixture;
        fixture.write(FirstStartMarkerFile, "\"C:\\Program Files\\Quillmark\"," + c.marked + "\r\n");
        fixture.user().expectBox(addin::testing::WelcomeQuestion, ui::vbYes);
        addin::QuillOrvakClass main;
        EXPECT_TRUE(main.Configure("Sales Person")) << c.marked;
        EXPECT_EQ(fixture.read(ConfigurationFile), "[LOCAL DRIVE]\r\n" + c.written + "\r\n[BRANVEL DRIVE]\r\n" +
                                                       c.written +
                                                       "\r\n[DATABASE]\r\n0\r\n[REGISTERED USERS]\r\nSales Person\r\n");
    }
}

// With no marker, Configure only compares the profile with the registered user, ignoring case, so
// "SALES PERSON" passes and an empty name fails; one object serves all four cases.
TEST(AddInConfigure, WithoutTheMarkerOnlyTheRegisteredProfileIsAccepted) {
    AddInFixture fixture;
    fixture.remove(FirstStartMarkerFile);
    fixture.write(ConfigurationFile, "[LOCAL DRIVE]\r\nC:\r\n[REGISTERED USERS]\r\nSales Person\r\n");
    addin::QuillOrvakClass main;
    struct Case {
        const char* user;
        bool accepted;
    };
    for (const auto& c : {Case{"Sales Person", true}, Case{"SALES PERSON", true}, Case{"Someone Else", false}, Case{"", false}}) {
        EXPECT_EQ(main.Configure(c.user), c.accepted) << c.user;
    }
}

// The lower-case section name is written in upper case, ", F:" on the heading line moves to a line
// of its own, the user is replaced, and [EXTRA] after the users is dropped.
TEST(AddInConfigure, ReConfigureChangesOnlyTheProfileAndDropsWhatFollowsIt) {
    AddInFixture fixture;
    fixture.write(ConfigurationFile,
                  "[local drive]\r\nE:\\\r\n[BRANVEL DRIVE], F:\r\n[REGISTERED USERS]\r\nOld User\r\n[EXTRA]\r\nx\r\n");
    addin::QuillOrvakClass main;
    EXPECT_TRUE(main.ReConfigure("New User"));
    EXPECT_EQ(fixture.read(ConfigurationFile),
              "[LOCAL DRIVE]\r\nE:\\\r\n[BRANVEL DRIVE]\r\nF:\r\n[REGISTERED USERS]\r\nNew User\r\n");
    EXPECT_FALSE(fixture.exists("C:\\WINDOWS\\SYSTEM\\Quillmark1.ini"));
}

// The section names are upper-cased and the quotes around the server value removed, but the value
// keeps its case.
TEST(AddInConfigure, ReConfigureKeepsTheCaseOfTheServerItems) {
    AddInFixture fixture;
    fixture.write(ConfigurationFile, "[SQLSERVER NAME]\r\n\"/run/Team\"\r\n[server database]\r\nSales\r\n"
                                     "[DATABASE]\r\n2\r\n[REGISTERED USERS]\r\nOld User\r\n");
    addin::QuillOrvakClass main;
    EXPECT_TRUE(main.ReConfigure("New User"));
    EXPECT_EQ(fixture.read(ConfigurationFile), "[SQLSERVER NAME]\r\n/run/Team\r\n[SERVER DATABASE]\r\nSales\r\n"
                                               "[DATABASE]\r\n2\r\n[REGISTERED USERS]\r\nNew User\r\n");
}

// From the three items, the quoted last one, "E:", fills both drive entries, and [DATABASE] is
// written as 0.
TEST(AddInConfigure, YesPutsTheMarkersDriveInBothDriveEntries) {
    AddInFixture fixture;
    fixture.write(FirstStartMarkerFile, "one,two,\"E:\"\r\n");
    fixture.user().expectBox(addin::testing::WelcomeQuestion, ui::vbYes);
    addin::QuillOrvakClass main;
    EXPECT_TRUE(main.Configure("Sales Person"));
    EXPECT_EQ(fixture.read(ConfigurationFile),
              "[LOCAL DRIVE]\r\nE:\r\n[BRANVEL DRIVE]\r\nE:\r\n[DATABASE]\r\n0\r\n[REGISTERED USERS]\r\nSales Person\r\n");
    EXPECT_TRUE(fixture.exists(FirstStartMarkerFile)) << "start-up, not Configure, removes the marker";
}

}  // namespace
