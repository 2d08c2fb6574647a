/*
 * Tests how attachment names are reduced to a plain file name and where saved attachments land.
 * Further tests add attachments from files and remove them through the store fixture.
 */
#include "platform/outlook/tests/store_fixture.h"

#include "platform/runtime/error.h"

#include <gtest/gtest.h>

#include <fstream>

namespace outlook::testing {
namespace {

// Cases: directory parts after either separator are dropped, as is a drive prefix; reserved
// characters become "_"; control characters are removed; trailing dots and spaces are stripped. A
// name with nothing left becomes "attachment", and non-ASCII letters are kept.
TEST(PlainFileNameTest, KeepsOnlyThePlainName) {
    struct Case {
        const char* given;
        const char* plain;
    } cases[] = {
        {"offer.doc", "offer.doc"},
        {"..\\..\\evil.txt", "evil.txt"},
        {"../../evil.txt", "evil.txt"},
        {"C:\\Windows\\system.ini", "system.ini"},
        {"C:evil.txt", "evil.txt"},
        {"/etc/passwd", "passwd"},
        {"..", "attachment"},
        {"", "attachment"},
        {"dir/", "attachment"},
        {"a<b>c:d\"e|f?g*h.txt", "a_b_c_d_e_f_g_h.txt"},
        {"bell\a.txt", "bell.txt"},
        {"trailing. . ", "trailing"},
        {"Übersicht März.pdf", "Übersicht März.pdf"},
    };
    // Names the given input in the failure message.
    for (const auto& c : cases) EXPECT_EQ(plainFileName(c.given), c.plain) << c.given;
}

class AttachmentTest : public StoreTest {};

TEST_F(AttachmentTest, AFileNameHoldingAPathIsSavedOnlyWhereItIsTold) {
    ItemPtr mail = folder(DefaultFolder::Inbox)->items()->add();
    // The given file name carries a relative path, which must be reduced to "evil.txt" when the
    // attachment is stored.
    mail->attachments()->addContent("..\\..\\evil.txt", {'b', 'a', 'd'});
    // The third argument sets the display name, which is reduced in the same way as the file name.
    mail->attachments()->addContent("x.txt", {'o', 'k'}, "../../evil.txt");
    mail->save();
    ItemPtr read = reopen()->getItemFromId(mail->entryId());
    auto first = read->attachments()->item(1);
    auto second = read->attachments()->item(2);
    EXPECT_EQ(first->fileName(), "evil.txt");
    EXPECT_EQ(second->displayName(), "evil.txt");
    // 3 is the byte count of the content "bad".
    EXPECT_EQ(first->size(), 3);

    // installation.path maps a Windows-style path into the temporary installation.
    std::filesystem::create_directories(installation.path("D:\\Documents"));
    first->saveAsFile("D:\\Documents\\" + first->fileName());
    second->saveAsFile("D:\\Documents\\kept.txt");

    std::ifstream saved(installation.path("D:\\Documents\\evil.txt"), std::ios::binary);
    std::string content((std::istreambuf_iterator<char>(saved)), std::istreambuf_iterator<char>());
    EXPECT_EQ(content, "bad");
    EXPECT_TRUE(std::filesystem::exists(installation.path("D:\\Documents\\kept.txt")));
    // Counts every .txt file anywhere under the root. Exactly two, evil.txt and kept.txt, means
    // nothing was written elsewhere through the path in a name.
    std::size_t files = 0;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(installation.root())) {
        if (entry.is_regular_file() && entry.path().extension() == ".txt") ++files;
    }
    EXPECT_EQ(files, 2u);
}

TEST_F(AttachmentTest, AttachmentsAreAddedFromFilesAndRemoved) {
    const auto source = installation.path("D:\\offer.doc");
    // Writes the five bytes "offer", which size() must report.
    std::ofstream(source, std::ios::binary) << "offer";
    ItemPtr mail = folder(DefaultFolder::Inbox)->items()->add();
    auto attachment = mail->attachments()->add("D:\\offer.doc");
    EXPECT_EQ(attachment->fileName(), "offer.doc");
    EXPECT_EQ(attachment->type(), AttachmentType::ByValue);
    EXPECT_EQ(attachment->size(), 5);
    mail->save();
    // The removal is saved, then checked through a fresh read of the store rather than this cached
    // item.
    mail->attachments()->item(1)->remove();
    mail->save();
    EXPECT_EQ(reopen()->getItemFromId(mail->entryId())->attachments()->count(), 0u);
    // Adding from a file that does not exist raises instead of adding an empty attachment.
    EXPECT_THROW(mail->attachments()->add("D:\\missing.doc"), runtime::RuntimeError);
}

}  // namespace
}  // namespace outlook::testing
