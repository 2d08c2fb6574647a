/*
 * Tests form template files and items made from them. The tests write templates and read them
 * back, and they check that malformed files, missing files and missing directories are refused
 * with the right errors. Items created from a template start unsaved, carrying the template's
 * message class, values and pages. The pages are stored only by a completed save and then survive
 * a reopened session and a move. A saved item can itself be turned back into a template file.
 */
#include "platform/outlook/folder.h"
#include "platform/outlook/item.h"
#include "platform/outlook/session/form_template.h"
#include "platform/outlook/session/item_form.h"
#include "platform/outlook/tests/store_fixture.h"
#include "platform/outlook/user_properties.h"
#include "testkit/error_of.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace outlook::testing {
namespace {

using testkit::errorOf;

// Builds a contact template with a Categories value, one user property and two pages. General
// holds a label and a hidden grid with two ordered properties, and Notes is empty.
FormTemplate accountTemplate() {
    FormTemplate t;
    t.messageClass = "IPM.Contact";
    t.item = {{"Categories", "Accounts"}, {"UserProperties", {{"Account Code", ""}}}};
    FormControlLayout label{"CompanyLabel", "Label", 8, 42, 60, 12, "Company :", true, {}};
    FormControlLayout grid{"QMOUTLContEntry1", "QMContEntry.QMOUTLContEntry", 4, 90, 500, 200, "", false,
                           {{"MessageCaption", runtime::Variant("Quillmark")}, {"Rows", runtime::Variant(std::int64_t{3})}}};
    t.form.pages = {{"General", {label, grid}}, {"Notes", {}}};
    return t;
}

class FormTemplateTest : public StoreTest {
protected:
    std::filesystem::path templates() {
        // Making the directory on each call lets any test write there first. create_directories
        // does nothing if the directory already exists.
        std::filesystem::create_directories(installation.path("D:\\Templates"));
        return installation.path("D:\\Templates");
    }

    void writeText(const std::filesystem::path& file, const std::string& text) {
        // Binary mode writes the text byte for byte, with no newline translation.
        std::ofstream out(file, std::ios::binary);
        out << text;
    }

    static std::vector<std::string> pageNames(const FormDefinition& form) {
        std::vector<std::string> names;
        for (const auto& page : form.pages) names.push_back(page.name);
        return names;
    }
};

TEST_F(FormTemplateTest, ATemplateWrittenIsReadBackWhole) {
    const auto file = templates() / "ORVKACCT.OFT";
    writeFormTemplate(file, accountTemplate());
    const FormTemplate read = readFormTemplate(file);
    // Comparing the JSON forms checks the whole round trip. The spot checks that follow show that
    // property order is kept, with Rows at index 1. No ".partial" file is left beside the target.
    EXPECT_EQ(formTemplateToJson(read), formTemplateToJson(accountTemplate()));
    EXPECT_EQ(read.messageClass, "IPM.Contact");
    ASSERT_EQ(read.form.pages.size(), 2u);
    const FormControlLayout& grid = read.form.pages[0].controls[1];
    EXPECT_EQ(grid.kind, "QMContEntry.QMOUTLContEntry");
    EXPECT_FALSE(grid.visible);
    EXPECT_EQ(grid.properties[1].second, runtime::Variant(std::int64_t{3}));
    EXPECT_FALSE(std::filesystem::exists(file.string() + ".partial"));
}

TEST_F(FormTemplateTest, AFileThatIsNoTemplateIsRefusedWithItsName) {
    // Each text is refused for one reason, in order: it is not JSON, the format number is missing,
    // the format number is 2, Item is missing, MessageClass is missing, MessageClass is blank,
    // Pages is an object, page names repeat ignoring case, the kind is unknown, control names
    // repeat ignoring case, Width is negative, Left is a string, or a property value is an object.
    const char* cases[] = {
        "not json at all",
        R"({"Item": {"MessageClass": "IPM.Contact"}})",
        R"({"QuillmarkFormTemplate": 2, "Item": {"MessageClass": "IPM.Contact"}})",
        R"({"QuillmarkFormTemplate": 1})",
        R"({"QuillmarkFormTemplate": 1, "Item": {"Subject": "x"}})",
        R"({"QuillmarkFormTemplate": 1, "Item": {"MessageClass": " "}})",
        R"({"QuillmarkFormTemplate": 1, "Item": {"MessageClass": "IPM.Contact"}, "Pages": {}})",
        R"({"QuillmarkFormTemplate": 1, "Item": {"MessageClass": "IPM.Contact"}, "Pages": [{"Name": "A"}, {"Name": "a"}]})",
        R"({"QuillmarkFormTemplate": 1, "Item": {"MessageClass": "IPM.Contact"}, "Pages": [{"Name": "A", "Controls": [{"Name": "X", "Kind": "Gadget"}]}]})",
        R"({"QuillmarkFormTemplate": 1, "Item": {"MessageClass": "IPM.Contact"}, "Pages": [{"Name": "A", "Controls": [{"Name": "X", "Kind": "Label"}, {"Name": "x", "Kind": "Label"}]}]})",
        R"({"QuillmarkFormTemplate": 1, "Item": {"MessageClass": "IPM.Contact"}, "Pages": [{"Name": "A", "Controls": [{"Name": "X", "Kind": "Label", "Width": -1}]}]})",
        R"({"QuillmarkFormTemplate": 1, "Item": {"MessageClass": "IPM.Contact"}, "Pages": [{"Name": "A", "Controls": [{"Name": "X", "Kind": "Label", "Left": "10"}]}]})",
        R"({"QuillmarkFormTemplate": 1, "Item": {"MessageClass": "IPM.Contact"}, "Pages": [{"Name": "A", "Controls": [{"Name": "X", "Kind": "Label", "Properties": {"Font": {}}}]}]})",
    };
    const auto file = templates() / "bad.oft";
    for (const char* text : cases) {
        // The same file is overwritten for each case, so every read sees only the current text.
        writeText(file, text);
        try {
            readFormTemplate(file);
            ADD_FAILURE() << "read: " << text;
        } catch (const runtime::RuntimeError& e) {
            EXPECT_EQ(e.number(), runtime::err::InvalidFileFormat) << text;
            // The error description must name the file, so a caller can tell which template was
            // bad.
            EXPECT_NE(e.description().find("bad.oft"), std::string::npos) << e.description();
        }
    }
    // A missing file and a missing target directory give different errors.
    EXPECT_EQ(errorOf([&] { readFormTemplate(templates() / "missing.oft"); }), runtime::err::FileNotFound);
    EXPECT_EQ(errorOf([&] { writeFormTemplate(installation.path("D:\\Nowhere\\x.oft"), accountTemplate()); }),
              runtime::err::PathNotFound);
}

TEST_F(FormTemplateTest, AnItemFromATemplateIsUnsavedWithTheTemplatesClassValuesAndPages) {
    FolderPtr accounts = ns->root()->folders()->add("Quillmark Accounts", DefaultFolder::Contacts);
    // Until it is saved, the item has an empty entry id. Saving puts it in the folder it was
    // given.
    ItemPtr account = createItemFromTemplate(*ns, accountTemplate(), accounts);
    EXPECT_EQ(account->entryId(), "");
    EXPECT_EQ(account->messageClass(), "IPM.Contact");
    EXPECT_EQ(account->text("Categories"), "Accounts");
    EXPECT_TRUE(account->userProperties()->find("Account Code"));
    EXPECT_EQ(pageNames(formOf(*account)), (std::vector<std::string>{"General", "Notes"}));
    account->save();
    EXPECT_EQ(account->parent()->id(), accounts->id());

    // Without a folder argument, the item goes to the default Contacts folder.
    ItemPtr contact = createItemFromTemplate(*ns, accountTemplate());
    EXPECT_EQ(contact->parent()->id(), folder(DefaultFolder::Contacts)->id());
}

TEST_F(FormTemplateTest, ASavedItemKeepsItsPagesInTheNextSessionAndWhenItMoves) {
    ItemPtr account = createItemFromTemplate(*ns, accountTemplate());
    account->set("FileAs", "Acme");
    account->save();
    // move returns the moved item, and its entry id is the one looked up in the next session.
    ItemPtr moved = account->move(ns->root()->folders()->add("Elsewhere", DefaultFolder::Contacts));

    auto next = reopen();
    const FormDefinition form = formOf(*next->getItemFromId(moved->entryId()));
    EXPECT_EQ(pageNames(form), (std::vector<std::string>{"General", "Notes"}));
    EXPECT_EQ(form.pages[0].controls[0].caption, "Company :");
}

TEST_F(FormTemplateTest, OnlyItemsMadeFromATemplateHavePages) {
    ItemPtr plain = folder(DefaultFolder::Contacts)->items()->add();
    plain->save();
    EXPECT_TRUE(formOf(*plain).empty());

    // An unsaved template item is dropped here. The next new item must not pick up its pages,
    // either before or after saving.
    ItemPtr discarded = createItemFromTemplate(*ns, accountTemplate());
    discarded.reset();
    ItemPtr other = folder(DefaultFolder::Contacts)->items()->add();
    EXPECT_TRUE(formOf(*other).empty());
    other->save();
    EXPECT_TRUE(formOf(*other).empty());
}

TEST_F(FormTemplateTest, APageIsStoredOnlyWhenTheSaveIsNotCancelled) {
    ItemPtr account = createItemFromTemplate(*ns, accountTemplate());
    // The Write handler cancels the save, so the item keeps id 0 and nothing is stored. After the
    // handler is disconnected, the second save stores the pages.
    auto refuse = account->Write.connect([](bool& cancel) { cancel = true; });
    account->save();
    refuse.disconnect();
    EXPECT_EQ(account->id(), 0);
    account->save();
    EXPECT_EQ(pageNames(formOf(*reopen()->getItemFromId(account->entryId()))), (std::vector<std::string>{"General", "Notes"}));
}

TEST_F(FormTemplateTest, AnItemSavedAsATemplateMakesItemsLikeIt) {
    ItemPtr account = createItemFromTemplate(*ns, accountTemplate());
    account->set("CompanyName", "Acme");
    account->save();
    const auto file = templates() / "copy.oft";
    writeFormTemplate(file, templateFromItem(*account));

    // The path differs in case from the one written, yet the file is found. The copy keeps the
    // saved values and pages, but it is a new, unsaved item.
    ItemPtr copy = createItemFromTemplateFile(*ns, "d:\\TEMPLATES\\COPY.OFT");
    EXPECT_EQ(copy->text("CompanyName"), "Acme");
    EXPECT_EQ(copy->text("Categories"), "Accounts");
    EXPECT_EQ(copy->entryId(), "");
    EXPECT_EQ(pageNames(formOf(*copy)), (std::vector<std::string>{"General", "Notes"}));
}

}  // namespace
}  // namespace outlook::testing
