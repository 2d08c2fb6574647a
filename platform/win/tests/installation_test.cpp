/*
 * Tests how Installation maps Windows-style paths onto a directory tree under a temporary root.
 * Drives map to directories under the root, with C:\WINDOWS going to root/WINDOWS and a path
 * without a drive going to drive C. Names that already exist are matched without regard to case,
 * while new names keep the case of their first writer. Dot segments cannot climb out of a drive.
 * Each fixture test gets a fresh root with the layout already created and removes it afterwards;
 * the last test checks the order in which the root itself is chosen.
 */
#include "platform/win/installation.h"

#include "platform/runtime/error.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>

namespace fs = std::filesystem;

namespace {

class InstallationTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string pattern = (fs::temp_directory_path() / "qm-root-XXXXXX").string();
        // mkdtemp replaces the trailing XXXXXX of the writable buffer in place with a unique
        // suffix and creates the directory, so each test gets a root of its own.
        root_ = mkdtemp(pattern.data());
        // The layout is created before every test, so the last fixture test can expect
        // outlookFolder to be an existing directory without creating it.
        win::Installation(root_).createLayout();
    }
    void TearDown() override { fs::remove_all(root_); }

    static void touch(const fs::path& file) {
        fs::create_directories(file.parent_path());
        // Writing one byte makes the file exist as a regular file; the parent directories are
        // created first because the file stream does not create them.
        std::ofstream(file) << "x";
    }

    fs::path root_;
};

TEST_F(InstallationTest, WindowsPathsResolveWithoutRegardToCase) {
    win::Installation inst(root_);
    touch(root_ / "D" / "Templates" / "ORVKACCT.OFT");
    touch(root_ / "WINDOWS" / "SYSTEM" / "Quillmark.INI");

    struct Case {
        const char* windowsPath;
        fs::path expected;
    } cases[] = {
        {"D:\\Templates\\ORVKACCT.OFT", root_ / "D/Templates/ORVKACCT.OFT"},
        {"d:\\templates\\orvkacct.oft", root_ / "D/Templates/ORVKACCT.OFT"},
        {"D:/TEMPLATES/OrvkAcct.Oft", root_ / "D/Templates/ORVKACCT.OFT"},
        {"C:\\WINDOWS\\SYSTEM\\quillmark.ini", root_ / "WINDOWS/SYSTEM/Quillmark.INI"},
        {"c:\\windows\\system\\", root_ / "WINDOWS/SYSTEM"},
        // What does not exist yet keeps the case its writer gave.
        {"D:\\Templates\\New Folder\\Report.Log", root_ / "D/Templates/New Folder/Report.Log"},
        {"D:\\CM011231.LOG", root_ / "D/CM011231.LOG"},
        // No drive: drive C.
        {"\\Html\\QMHome.HTM", root_ / "C/Html/QMHome.HTM"},
        // Dots never leave the drive.
        {"D:\\Templates\\..\\..\\..\\etc\\passwd", root_ / "D/etc/passwd"},
        {"D:\\.\\Templates\\.\\ORVKACCT.OFT", root_ / "D/Templates/ORVKACCT.OFT"},
    };
    // The streamed Windows path names the failing case in the test output.
    for (const auto& c : cases) EXPECT_EQ(inst.resolve(c.windowsPath), c.expected) << c.windowsPath;
}

TEST_F(InstallationTest, ANewFileKeepsTheCaseOfItsFirstWriter) {
    win::Installation inst(root_);
    touch(inst.resolve("D:\\Documents\\Offer.DOC"));
    // The second resolve matches the directory and file that now exist without regard to case, so
    // it reaches the same file instead of creating a second spelling.
    touch(inst.resolve("D:\\DOCUMENTS\\OFFER.doc"));  // the same file, written again
    // The first entry listed must carry the first writer's spelling, "Documents" and not
    // "DOCUMENTS".
    EXPECT_EQ(fs::directory_iterator(root_ / "D")->path().filename(), "Documents");
    EXPECT_EQ(fs::directory_iterator(root_ / "D" / "Documents")->path().filename(), "Offer.DOC");
}

TEST_F(InstallationTest, NamesWindowsRefusesAreBadFileNames) {
    win::Installation inst(root_);
    // Each of these is refused: a pipe, a question mark or a double quote in a name, or a path
    // that starts with two backslashes.
    for (const char* bad : {"D:\\a|b.txt", "D:\\x\\what?.log", "D:\\a\"b", "\\\\server\\share\\x"}) {
        EXPECT_THROW(inst.resolve(bad), runtime::RuntimeError) << bad;
    }
}

TEST_F(InstallationTest, DirectoriesAreReportedAsThePlatformDid) {
    win::Installation inst(root_);
    EXPECT_EQ(inst.windowsDirectory(), "C:\\WINDOWS");
    EXPECT_EQ(inst.systemDirectory(), "C:\\WINDOWS\\SYSTEM");
    EXPECT_EQ(inst.resolve(inst.systemDirectory()), root_ / "WINDOWS/SYSTEM");
    EXPECT_TRUE(fs::is_directory(inst.outlookFolder()));
}

// No fixture is used here; setenv changes the process environment, so the steps must run in this
// order: the option beats QUILLMARK_ROOT, and only with it unset does HOME plus ".quillmark"
// apply.
TEST(InstallationRoot, OptionThenEnvironmentThenHome) {
    setenv("QUILLMARK_ROOT", "/tmp/from-env", 1);
    EXPECT_EQ(win::Installation::chooseRoot("/tmp/from-option"), "/tmp/from-option");
    EXPECT_EQ(win::Installation::chooseRoot(std::nullopt), "/tmp/from-env");
    unsetenv("QUILLMARK_ROOT");
    setenv("HOME", "/tmp/home", 1);
    EXPECT_EQ(win::Installation::chooseRoot(std::nullopt), "/tmp/home/.quillmark");
}

}  // namespace
