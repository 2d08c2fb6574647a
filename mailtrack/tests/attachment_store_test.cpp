// The attachment store: one file per stored attachment in the data drive's Documents folder.
#include "mailtrack/attachment_store.h"
#include "mailtrack/tests/updt_mail_fixture.h"
#include "platform/outlook/attachments.h"
#include "platform/outlook/folder.h"
#include "platform/outlook/item.h"
#include "platform/outlook/items.h"
#include "platform/outlook/namespace.h"
#include "platform/runtime/error.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <string>
#include <vector>

namespace mailtrack {
namespace {

class AttachmentStore : public testing::UpdtMailTest {
protected:
    // An attachment of a new mail; the mail stays alive with the fixture.
    outlook::AttachmentPtr attachment(const std::string& name, const std::string& content) {
        mails.push_back(store->getDefaultFolder(outlook::DefaultFolder::Inbox)->items()->add());
        return mails.back()->attachments()->addContent(name, {content.begin(), content.end()});
    }

    StoredAttachment stored(const std::string& name, const std::string& content) {
        return storeAttachment(mail->quill().dataDrive(), *attachment(name, content));
    }

    // The names in the store (and nothing beside it on the drive but the store and the logs).
    std::set<std::string> storeFiles() {
        std::set<std::string> names;
        for (const auto& entry : std::filesystem::directory_iterator(installation.path("D:\\Documents")))
            names.insert(entry.path().filename().string());
        return names;
    }

    std::shared_ptr<outlook::Namespace> store = outlook::Namespace::openProfile("Test");
    std::vector<outlook::ItemPtr> mails;
};

TEST_F(AttachmentStore, ATakenNameGetsTheNextFreeNumberAndTheRowRecordsBothNames) {
    writeFile("D:\\Documents\\Offer.doc", "first");
    writeFile("D:\\Documents\\Offer_1.doc", "second");
    mail->sMailEntryID = "M1";
    const std::string code = mail->NewAttachmentID("Offer.doc");
    const StoredAttachment third = stored("Offer.doc", "third");
    EXPECT_EQ(third.oldName, "Offer.doc");
    EXPECT_EQ(third.newName, "Offer_2.doc");
    EXPECT_TRUE(mail->UpdateQmAttachment(third.oldName, third.newName, code));

    EXPECT_EQ(readFile("D:\\Documents\\Offer.doc"), "first");
    EXPECT_EQ(readFile("D:\\Documents\\Offer_1.doc"), "second");
    EXPECT_EQ(readFile("D:\\Documents\\Offer_2.doc"), "third");
    auto row = database->CreateSnapshot("Select * from QMATTACHMENT where EntryId = 'M1'");
    ASSERT_FALSE(row->Eof());
    EXPECT_EQ((*row)["AttachmentId"].Value(), runtime::Variant(code));
    EXPECT_EQ((*row)["OldFileName"].Value(), runtime::Variant("Offer.doc"));
    EXPECT_EQ((*row)["NewFileName"].Value(), runtime::Variant("Offer_2.doc"));
}

TEST_F(AttachmentStore, NamesFollowTheNumberingRule) {
    const struct {
        std::vector<std::string> names;  // stored in turn into an empty store
        std::vector<std::string> expected;
    } cases[] = {
        {{"README", "README"}, {"README", "README_1"}},
        {{"a.tar.gz", "a.tar.gz"}, {"a.tar.gz", "a.tar_1.gz"}},
        // Windows sees one name whatever the case; the new file keeps the case the mail gave.
        {{"offer.DOC", "Offer.doc", "OFFER.DOC"}, {"offer.DOC", "Offer_1.doc", "OFFER_2.DOC"}},
    };
    for (const auto& c : cases) {
        std::filesystem::remove_all(installation.path("D:\\Documents"));
        std::vector<std::string> names;
        for (const auto& name : c.names) names.push_back(stored(name, name).newName);
        EXPECT_EQ(names, c.expected);
        EXPECT_EQ(storeFiles(), std::set<std::string>(c.expected.begin(), c.expected.end()));
    }
}

TEST_F(AttachmentStore, WhateverNameTheMailClaimsTheFileLandsInTheStore) {
    const struct {
        std::string claimed, plain;
    } cases[] = {
        {"..\\..\\evil.txt", "evil.txt"},
        {"C:\\WINDOWS\\x.dll", "x.dll"},
        {"../../../etc/passwd", "passwd"},
        {"..", "attachment"},
    };
    for (const auto& c : cases) {
        const StoredAttachment result = stored(c.claimed, c.claimed);
        EXPECT_EQ(result.oldName, c.plain) << c.claimed;
        EXPECT_EQ(result.newName, c.plain) << c.claimed;
        EXPECT_EQ(readFile("D:\\Documents\\" + c.plain), c.claimed);
    }
    EXPECT_FALSE(std::filesystem::exists(installation.path("C:\\WINDOWS\\x.dll")));
    EXPECT_FALSE(std::filesystem::exists(installation.path("D:\\evil.txt")));
    EXPECT_FALSE(std::filesystem::exists(installation.root().parent_path() / "evil.txt"));
}

TEST_F(AttachmentStore, AFailedSaveLeavesNoFileAndRaises) {
    auto orphan = attachment("Offer.doc", "lost");
    mails.clear();  // the mail is gone: its attachment cannot be read
    EXPECT_THROW(storeAttachment(mail->quill().dataDrive(), *orphan), runtime::RuntimeError);
    EXPECT_TRUE(storeFiles().empty());
    EXPECT_EQ(stored("Offer.doc", "kept").newName, "Offer.doc");
}

// The file system takes 255 bytes a name; Windows took longer names, and mail carries them.
TEST_F(AttachmentStore, ANameTooLongForTheFileSystemIsShortenedBeforeItsExtension) {
    const std::string e = "\xC3\xA9";  // é, two bytes
    const struct {
        std::string name;
        std::vector<std::string> expected;  // stored twice
    } cases[] = {
        {std::string(300, 'a') + ".pdf",
         {std::string(251, 'a') + ".pdf", std::string(249, 'a') + "_1.pdf"}},
        // Never half a character.
        {std::string(1, 'x') + [&] { std::string t; for (int i = 0; i < 150; ++i) t += e; return t; }() + ".txt",
         {"x" + [&] { std::string t; for (int i = 0; i < 125; ++i) t += e; return t; }() + ".txt",
          "x" + [&] { std::string t; for (int i = 0; i < 124; ++i) t += e; return t; }() + "_1.txt"}},
        // A dot far from the end is no extension: the end goes.
        {std::string(100, 'b') + "." + std::string(200, 'c'),
         {std::string(100, 'b') + "." + std::string(154, 'c'), std::string(100, 'b') + "." + std::string(152, 'c') + "_1"}},
    };
    for (const auto& c : cases) {
        std::filesystem::remove_all(installation.path("D:\\Documents"));
        std::vector<std::string> names;
        for (int i = 0; i < 2; ++i) {
            const StoredAttachment result = stored(c.name, "content");
            EXPECT_EQ(result.oldName, c.name);
            names.push_back(result.newName);
        }
        EXPECT_EQ(names, c.expected);
        EXPECT_EQ(storeFiles(), std::set<std::string>(c.expected.begin(), c.expected.end()));
    }
    // The row keeps what fits of the name the mail gave.
    mail->sMailEntryID = "M1";
    EXPECT_TRUE(mail->UpdateQmAttachment(std::string(300, 'a') + ".pdf", std::string(251, 'a') + ".pdf", "1"));
    auto row = database->CreateSnapshot("Select * from QMATTACHMENT where EntryId = 'M1'");
    ASSERT_FALSE(row->Eof());
    EXPECT_EQ((*row)["OldFileName"].Value(), runtime::Variant(std::string(255, 'a')));
}

TEST_F(AttachmentStore, AStoreThatCannotBeWrittenSaysWhy) {
    // A file where the store's folder should be: no file can be made in it, as root or not.
    writeFile("D:\\Documents", "not a folder");
    try {
        stored("Offer.doc", "lost");
        ADD_FAILURE() << "stored";
    } catch (const runtime::RuntimeError& error) {
        EXPECT_EQ(error.description(), "Cannot create D:\\Documents\\Offer.doc: Not a directory.");
    }
}

}  // namespace
}  // namespace mailtrack
