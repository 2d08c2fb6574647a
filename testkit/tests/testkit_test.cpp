/*
 * Checks the two test helpers. A temporary installation is the process's installation while it
 * lives and leaves no folder behind. A scripted desktop reports leftover expectations as failures
 * and passes when every box is answered as scripted.
 */
#include "testkit/scripted_desktop.h"
#include "testkit/temp_installation.h"

#include "platform/ui/message_box.h"

#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

namespace {

TEST(TempInstallation, IsTheProcessInstallationAndGoesAway) {
    std::filesystem::path root;
    {
        testkit::TempInstallation temp;
        root = temp.root();
        EXPECT_EQ(win::installation().root(), root);
        // The created layout includes the system folder, reached here through a Windows-style
        // path.
        EXPECT_TRUE(std::filesystem::is_directory(temp.path("C:\\WINDOWS\\SYSTEM")));
    }
    EXPECT_FALSE(std::filesystem::exists(root));
}

TEST(ScriptedDesktop, ALeftoverExpectationFailsTheTest) {
    // The desk's destructor runs inside the block, so its ADD_FAILURE is caught here and must
    // mention the unasked box.
    EXPECT_NONFATAL_FAILURE(
        {
            testkit::ScriptedDesktop desk;
            desk.user().expectBox("Never asked", ui::vbOK);
        },
        "Never asked");
}

TEST(ScriptedDesktop, AnsweredBoxesPass) {
    testkit::ScriptedDesktop desk;
    desk.user().expectBox("Save changes?", ui::vbYes);
    // The scripted Yes comes back through the ordinary message-box call, and nothing is left over
    // for the destructor to report.
    EXPECT_EQ(ui::msgBox("Save changes?", ui::vbYesNo, "Quillmark"), ui::vbYes);
}

}  // namespace
