// The configuration file as every component reads it, and the wording of its failures by component.
#include "common/configuration.h"
#include "common/configuration_items.h"
#include "common/qm_quill.h"
#include "common/tests/foundation_fixture.h"
#include "platform/runtime/text.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <tuple>
#include <vector>

namespace common {
namespace {

using testing::FoundationTest;

// Items end at a comma or at any line end (\r\n, \n or a lone \r). Blank lines give no item, and
// blanks around an item are trimmed. A quoted item keeps its commas and loses its quotes, and
// every item comes back upper-cased, headers included.
TEST(ConfigurationItems, ItemsEndAtCommasAndLineEndsQuotesHoldCommasAndEveryItemIsUpperCased) {
    EXPECT_EQ(readConfigurationItems("[Local Drive]\r\n  c:\\qm  ,\"d:\\a, b\" , x\n\n[database]\r0,srv,\"Us,er\",pw"),
              (std::vector<std::string>{"[LOCAL DRIVE]", "C:\\QM", "D:\\A, B", "X", "[DATABASE]", "0", "SRV",
                                        "US,ER", "PW"}));
    // Empty text gives an empty list, not one empty item.
    EXPECT_EQ(readConfigurationItems(""), std::vector<std::string>{});
}

// Both the sought text and each item are trimmed, so " [B] " at index 2 is found before "[B]" at
// 4, and "  [A]" finds 0. The match is case sensitive, so "[b]" gives -1; an empty list also gives
// -1.
TEST(ConfigurationItems, FindItemGivesTheFirstTrimmedMatchOrMinusOne) {
    const std::vector<std::string> items{"[A]", "1", " [B] ", "2", "[B]", "3"};
    EXPECT_EQ(findItem(items, "[B]"), 2);
    EXPECT_EQ(findItem(items, "  [A]"), 0);
    EXPECT_EQ(findItem(items, "[C]"), -1);
    EXPECT_EQ(findItem(items, "[b]"), -1);
    EXPECT_EQ(findItem({}, "[A]"), -1);
}

// One configuration file and what a state read from it must hold afterwards. The defaults (C:, D:,
// MSACCESS, empty settings) are what a state keeps for anything the file does not set.
struct ConfigurationCase {
    std::string name;
    std::optional<std::string> file;  // none: no configuration file at all
    Component component = Component::MailAddin;
    std::string localDrive = "C:";
    std::string dataDrive = "D:";
    std::string databaseKind = "MSACCESS";
    std::array<std::string, 3> settings{};
    std::string report;               // the one message box, empty when none
};

class ConfigurationRead : public FoundationTest, public ::testing::WithParamInterface<ConfigurationCase> {};

// Reading succeeds and the state is usable exactly when no report is expected. The drives, kind
// and settings are checked even after a failure, so a failed read must still leave whatever it had
// taken, and the product title never changes.
TEST_P(ConfigurationRead, FillsTheStateOrReportsOnceAndIsUnusable) {
    const ConfigurationCase& c = GetParam();
    if (c.file) writeConfiguration(*c.file);
    // The scripted desktop is told the one box to expect and answers it with OK.
    if (!c.report.empty()) desktop.user().expectBox(c.report, ui::vbOK);

    QMQuill quill(c.component);
    EXPECT_EQ(quill.readConfiguration(), c.report.empty());
    EXPECT_EQ(quill.configurationUsable(), c.report.empty());
    EXPECT_EQ(quill.localDrive(), c.localDrive);
    EXPECT_EQ(quill.dataDrive(), c.dataDrive);
    EXPECT_EQ(quill.configuration().databaseKind, c.databaseKind);
    EXPECT_EQ(quill.configuration().connectionSettings, c.settings);
    EXPECT_EQ(quill.productTitle(), "Quillmark");
}

// A lower-case header still matches because every item is upper-cased. Two trailing backslashes
// keep one, and the first of two equal sections wins. Kind 1 takes the next three items as Oracle
// settings, the middle one lower-cased. Fewer than three takes none, and an unknown number keeps
// MSACCESS. A header ending the file gives "Subscript out of range", naming the local drive read
// so far (G:). A search dialog names VizidAviva.INI where task properties name Quillmark.INI.
INSTANTIATE_TEST_SUITE_P(
    Cases, ConfigurationRead,
    ::testing::Values(
        ConfigurationCase{.name = "NoFile", .file = std::nullopt,
                          .report = "Quillmark.ini is not available in the Windows system directory."},
        ConfigurationCase{.name = "LowerCaseHeader", .file = "[branvel drive]\nd:\\\n", .dataDrive = "D:", .report = {}},
        ConfigurationCase{.name = "TwoTrailingBackslashesKeepOne", .file = "[LOCAL DRIVE]\nc:\\qm\\\\\n",
                          .localDrive = "C:\\QM\\", .report = {}},
        ConfigurationCase{.name = "FirstOfTwoSectionsWins",
                          .file = "[LOCAL DRIVE]\nE:\n[LOCAL DRIVE]\nF:\n", .localDrive = "E:", .report = {}},
        ConfigurationCase{.name = "DataDriveFolderIsUpperCased", .file = "[BRANVEL DRIVE]\nd:\\data\n",
                          .dataDrive = "D:\\DATA", .report = {}},
        ConfigurationCase{.name = "KindOneIsOracleWithItsSettingsMiddleOneLowerCase",
                          .file = "[DATABASE]\n1\nServer\nUser\nWord\n", .databaseKind = "ORACLE",
                          .settings = {"SERVER", "user", "WORD"}, .report = {}},
        ConfigurationCase{.name = "KindTwoIsSqlServer", .file = "[DATABASE],2", .databaseKind = "SQLSERVER", .report = {}},
        ConfigurationCase{.name = "AnotherNumberLeavesTheKind", .file = "[DATABASE],7", .databaseKind = "MSACCESS", .report = {}},
        ConfigurationCase{.name = "DatabaseLastButOneHasNoSettings", .file = "[DATABASE]\n1\n",
                          .databaseKind = "ORACLE", .report = {}},
        ConfigurationCase{.name = "DatabaseWithTooFewSettingsTakesNone", .file = "[DATABASE]\n1\nA\nB\n",
                          .databaseKind = "ORACLE", .report = {}},
        ConfigurationCase{.name = "HeaderWithoutValueInTheAddIn", .file = "[LOCAL DRIVE]\nG:\n[BRANVEL DRIVE]",
                          .localDrive = "G:",
                          .report = "Subscript out of range for G:\\Quillmark.INI file."},
        ConfigurationCase{.name = "KindNotANumberInASearchDialog", .file = "[DATABASE]\nMANY\n",
                          .component = Component::SearchDlg,
                          .report = "Type mismatch for C:\\VizidAviva.INI file."},
        ConfigurationCase{.name = "KindNotANumberInTaskProperties", .file = "[DATABASE]\nMANY\n",
                          .component = Component::TaskProps,
                          .report = "Type mismatch for C:\\Quillmark.INI file."}),
    [](const auto& info) { return info.param.name; });

// configurationText and readConfigurationText must round-trip: the read reports nothing (nullopt)
// and gives back the drives, folders included, for each of the three kinds. The last argument is
// the tail that a report text would end with, as in the reports above.
TEST(ConfigurationText, ReadsBackAsTheDrivesAndDatabaseKindItWasWrittenFrom) {
    for (const auto& [localDrive, dataDrive, kind] : {std::tuple{"C:", "D:", DatabaseKindAccess},
                                                      std::tuple{"E:\\QM", "F:\\DATA\\QM", DatabaseKindOracle},
                                                      std::tuple{"C:", "C:", DatabaseKindSqlServer}}) {
        Configuration written;
        written.localDrive = localDrive;
        written.dataDrive = dataDrive;
        written.databaseKind = kind;
        Configuration read;
        EXPECT_EQ(readConfigurationText(read, configurationText(written), "\\Quillmark.INI file."), std::nullopt);
        EXPECT_EQ(read.localDrive, localDrive);
        EXPECT_EQ(read.dataDrive, dataDrive);
        EXPECT_EQ(read.databaseKind, kind);
    }
}

// A server's items keep their case (a socket folder, a database name) while the state's own items
// are upper-cased as every item is; an empty one is not written, for it would read as no item.
TEST(ConfigurationText, ReadsBackAsTheServerItWasWrittenFor) {
    // The cases cover a socket folder with spaces and mixed case and no port, a host with a port,
    // and a host with connection options but no port.
    const dao::ServerAddress servers[] = {
        {.host = "/run/Team Sockets", .port = "", .database = "SalesDb", .options = ""},
        {.host = "db.example.org", .port = "5433", .database = "sales", .options = ""},
        {.host = "db.example.org", .port = "", .database = "sales", .options = "user=Jane sslmode=require"},
    };
    for (const auto& server : servers) {
        Configuration written;
        // Setting a server makes the state's kind SqlServer, as checked after the read.
        setServer(written, server);
        Configuration read;
        EXPECT_EQ(readConfigurationText(read, configurationText(written), "\\Quillmark.INI file."), std::nullopt);
        EXPECT_EQ(read.databaseKind, DatabaseKindSqlServer);
        // sqlServerName is upper-cased like every item, yet serverOf gives back the address in its
        // written case, since describe and the options compare equal to the originals.
        EXPECT_EQ(read.sqlServerName, runtime::ucase(server.host));
        const auto address = serverOf(read);
        ASSERT_TRUE(address.has_value()) << server.host;
        EXPECT_EQ(dao::describe(*address), dao::describe(server));
        EXPECT_EQ(address->options, server.options);
    }
    // A default state has no server, so serverOf gives none.
    Configuration file;
    EXPECT_EQ(serverOf(file), std::nullopt);
}

// The add-in shows its report with an information icon, the product title as caption and only an
// OK button. The hourglass set beforehand must be back to the default pointer afterwards.
TEST_F(FoundationTest, TheAddInReportsInAnInformationBoxWithTheTitleAndPutsThePointerBack) {
    ui::desktop().setMousePointer(ui::vbHourglass);
    desktop.user().expectBox({.text = "Quillmark.ini is not available in the Windows system directory.",
                              .answer = ui::vbOK, .caption = "Quillmark", .buttons = ui::vbOKOnly});
    QMQuill(Component::MailAddin).readConfiguration();
    ASSERT_EQ(desktop.user().boxes().size(), 1u);
    EXPECT_EQ(desktop.user().boxes()[0].icon, ui::Icon::Information);
    EXPECT_EQ(ui::desktop().mousePointer(), ui::vbDefault);
}

// The search dialog's box has no caption and no icon, unlike the add-in's.
TEST_F(FoundationTest, TheSearchDialogReportsInAPlainBox) {
    desktop.user().expectBox({.text = "Quillmark.ini is not available in the Windows system directory.",
                              .answer = ui::vbOK, .caption = std::nullopt, .buttons = ui::vbOKOnly});
    QMQuill(Component::SearchDlg).readConfiguration();
    ASSERT_EQ(desktop.user().boxes().size(), 1u);
    EXPECT_EQ(desktop.user().boxes()[0].icon, ui::Icon::None);
}

// Each QMQuill reads the file at its own readConfiguration call and keeps what it read. The first
// reads E: before the file is rewritten and still says E: after the second has read F:.
TEST_F(FoundationTest, EachComponentKeepsItsOwnConfiguration) {
    writeConfiguration("[BRANVEL DRIVE]\nE:\n");
    QMQuill first(Component::MailAddin);
    QMQuill second(Component::MailTrack);
    first.readConfiguration();
    writeConfiguration("[BRANVEL DRIVE]\nF:\n");
    second.readConfiguration();
    EXPECT_EQ(first.dataDrive(), "E:");
    EXPECT_EQ(second.dataDrive(), "F:");
}

}  // namespace
}  // namespace common
