// The add-ins a session loads from the installation's list and the calls they hear.

#include "platform/outlook/session/tests/client_fixture.h"

#include "platform/outlook/session/addin_list.h"
#include "platform/runtime/error.h"
#include "platform/runtime/registry.h"
#include "testkit/error_of.h"

#include <filesystem>
#include <fstream>
#include <sstream>

namespace outlook::testing {
namespace {

// What a test add-in heard, in order, across every instance made.
std::vector<std::string>& heard() {
    // A single static log shared by every RecordingAddIn instance; SetUp clears it before each
    // test.
    static std::vector<std::string> calls;
    return calls;
}

// Implements every connection callback by appending a line to heard(); the fixture registers it
// under two names.
class RecordingAddIn : public runtime::Object, public AddInConnection {
public:
    explicit RecordingAddIn(bool failToConnect = false) : failToConnect_(failToConnect) {}

    void OnConnection(const std::shared_ptr<Application>& application, ConnectMode mode, const AddInPtr& addInInst,
                      Custom&) override {
        // The mode is logged as its integer value and the caption as the active explorer shows it
        // during connection.
        heard().push_back("OnConnection " + std::to_string(static_cast<int>(mode)) + " " + addInInst->progId() +
                          " caption '" + application->activeExplorer()->caption() + "'");
        // The call is logged before raising, so a failing add-in still appears once as connected.
        if (failToConnect_) runtime::raise(runtime::err::ObjectNotSet);
    }
    void OnDisconnection(DisconnectMode mode, Custom&) override {
        heard().push_back("OnDisconnection " + std::to_string(static_cast<int>(mode)));
    }
    void OnAddInsUpdate(Custom&) override { heard().push_back("OnAddInsUpdate"); }
    void OnStartupComplete(Custom&) override { heard().push_back("OnStartupComplete"); }
    void OnBeginShutdown(Custom&) override { heard().push_back("OnBeginShutdown"); }

private:
    // Set only through the constructor; true for the class registered as "Test.FailingAddIn".
    bool failToConnect_;
};

class AddInTest : public ClientTest {
protected:
    void SetUp() override {
        heard().clear();
        // The list names classes by these identifiers; "Test.NoAddIn" makes an object that is not
        // an AddInConnection at all.
        runtime::registry().registerClass("Test.RecordingAddIn", [] { return std::make_shared<RecordingAddIn>(); });
        runtime::registry().registerClass("Test.FailingAddIn", [] { return std::make_shared<RecordingAddIn>(true); });
        runtime::registry().registerClass("Test.NoAddIn", [] { return std::make_shared<runtime::Object>(); });
    }
};

TEST_F(AddInTest, WithoutAListTheSessionRunsWithoutAddIns) {
    user.startSession();
    EXPECT_TRUE(application()->addIns().addIns().empty());
    EXPECT_TRUE(application()->addIns().problems().empty());
    EXPECT_TRUE(user.endSession());
    EXPECT_TRUE(heard().empty());
}

TEST_F(AddInTest, TheListedAddInHearsTheConnectionCallsInOrder) {
    registerAddIn("Test.RecordingAddIn");
    user.startSession();
    ASSERT_EQ(application()->addIns().addIns().size(), 1u);
    EXPECT_EQ(application()->addIns().addIns()[0]->getProperty("ProgId").asString(), "Test.RecordingAddIn");
    EXPECT_TRUE(user.endSession());
    // Startup gives three calls in turn (connection, update, startup complete) and shutdown gives
    // two; the numbers are the mode enums cast to int.
    EXPECT_EQ(heard(), (std::vector<std::string>{
                           "OnConnection 1 Test.RecordingAddIn caption 'Inbox - Microsoft Outlook'", "OnAddInsUpdate",
                           "OnStartupComplete", "OnBeginShutdown", "OnDisconnection 0"}));
}

TEST_F(AddInTest, ClosingTheMainWindowEndsTheSessionAfterTheWindowsClose) {
    registerAddIn("Test.RecordingAddIn");
    user.startSession();
    auto onClose = user.mainWindow()->Close.connect([] { heard().push_back("Explorer Close"); });
    user.mainWindow()->close();
    EXPECT_FALSE(user.inSession());
    // Only the last three entries are compared: the Close handler runs before the shutdown calls.
    EXPECT_EQ(std::vector<std::string>(heard().end() - 3, heard().end()),
              (std::vector<std::string>{"Explorer Close", "OnBeginShutdown", "OnDisconnection 0"}));
}

TEST_F(AddInTest, AClientWithoutAWindowShowsTheAddInAnEmptyCaption) {
    registerAddIn("Test.RecordingAddIn");
    SessionUser background{testProfile(false)};
    background.startSession();
    // The windowless client is connected with an empty caption instead of failing on a missing
    // explorer.
    EXPECT_EQ(heard().front(), "OnConnection 1 Test.RecordingAddIn caption ''");
}

// Of four listed names, one has no registered class, one is not an add-in and one raises in
// OnConnection. That gives three problems and one loaded add-in.
TEST_F(AddInTest, AnAddInThatCannotBeLoadedIsLeftOutAndNoted) {
    registerAddIn("Test.Missing");
    registerAddIn("Test.NoAddIn");
    registerAddIn("Test.FailingAddIn");
    registerAddIn("Test.RecordingAddIn");
    user.startSession();
    ASSERT_EQ(application()->addIns().addIns().size(), 1u);
    EXPECT_EQ(application()->addIns().problems().size(), 3u);
    EXPECT_TRUE(user.endSession());
    // The failing one heard its OnConnection and nothing after it.
    EXPECT_EQ(std::count(heard().begin(), heard().end(), "OnDisconnection 0"), 1);
    // Two OnConnection lines: the failing add-in and the loaded one.
    EXPECT_EQ(std::count_if(heard().begin(), heard().end(),
                            [](const std::string& call) { return call.starts_with("OnConnection"); }),
              2);
}

TEST(AddInList, KeepsTheInstallersLinesAndRefusesWhatCannotBeALine) {
    testkit::TempInstallation installation;
    const auto path = installation.path(std::string(AddInListFile));
    std::filesystem::create_directories(path.parent_path());
    // Written as an installer might: a comment line, a blank line, and a name with padding, all
    // with CRLF endings.
    std::ofstream(path) << "; loaded by the mail client\r\n\r\n  First.AddIn  \r\n";
    registerAddIn("Second.AddIn");
    // A name already listed in another case is not added again.
    registerAddIn("first.addin");
    EXPECT_EQ(registeredAddIns(), (std::vector<std::string>{"First.AddIn", "Second.AddIn"}));
    // Removal matches without case and drops the padded "First.AddIn" line.
    unregisterAddIn("FIRST.ADDIN");
    EXPECT_EQ(registeredAddIns(), (std::vector<std::string>{"Second.AddIn"}));
    std::stringstream content;
    content << std::ifstream(path).rdbuf();
    // The comment and the blank line survive, the removed line is gone, and the new name is
    // written with CRLF.
    EXPECT_EQ(content.str(), "; loaded by the mail client\r\n\r\nSecond.AddIn\r\n");
    // Empty, blank, comment and multi-line names are each refused with InvalidCall.
    for (const char* bad : {"", "  ", "; comment", "Two\nLines"}) {
        EXPECT_EQ(testkit::errorOf([&] { registerAddIn(bad); }), runtime::err::InvalidCall) << bad;
    }
}

}  // namespace
}  // namespace outlook::testing
