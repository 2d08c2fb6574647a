// The session's bars, templates, pages and the Outlook Bar, as the person and the add-in meet them.

#include "platform/outlook/session/tests/client_fixture.h"

#include "platform/outlook/session/form_pages.h"
#include "platform/outlook/session/form_template.h"
#include "platform/outlook/session/outlook_bar.h"
#include "platform/ui/user_failure.h"
#include "testkit/error_of.h"

#include <filesystem>

namespace outlook::testing {
namespace {

// Each test starts with a session already running, since SetUp calls startSession on the fixture's
// user.
class FormsTest : public ClientTest {
protected:
    void SetUp() override { user.startSession(); }

    // An activity template with one label on its "Activity" page.
    void writeActivityTemplate() {
        // The template holds a single page, named Activity, with a single label control, and the
        // counts checked below depend on that.
        FormControlLayout label;
        label.name = "Date__Lbl";
        label.kind = "Label";
        label.caption = "Date :";
        FormPageLayout page;
        page.name = "Activity";
        page.controls.push_back(label);
        FormTemplate activity;
        activity.messageClass = "IPM.Appointment.Quillmark Activity";
        // The preset Subject reaches the new item and, through it, the window caption.
        activity.item = {{"Subject", "New activity"}};
        activity.form.pages.push_back(page);
        // The folder is made inside the temporary installation before the template file is written
        // into it.
        std::filesystem::create_directories(installation.path("D:\\Templates"));
        writeFormTemplate(installation.path("D:\\Templates\\ORVKACTV.OFT"), activity);
    }
};

TEST_F(FormsTest, AnItemFromATemplateOpensWithTheFormsPagesInEverySession) {
    writeActivityTemplate();
    // The path is given in lower case although the file was written in upper case, so the lookup
    // does not depend on case. A new item from a template has no entry id until it is saved.
    ItemPtr activity = application()->createItemFromTemplate("d:\\templates\\orvkactv.oft");
    EXPECT_EQ(activity->entryId(), "");
    EXPECT_EQ(activity->messageClass(), "IPM.Appointment.Quillmark Activity");
    EXPECT_EQ(activity->text("Subject"), "New activity");

    InspectorPtr window = getInspector(activity);
    ASSERT_EQ(window->modifiedFormPages()->count(), 1u);
    // The page is looked up, hidden and shown under three different casings of its name.
    FormPagePtr page = window->modifiedFormPages()->item("activity");
    EXPECT_EQ(page->controls()->count(), 1u);
    window->hideFormPage("Activity");
    EXPECT_FALSE(page->visible());
    window->showFormPage("ACTIVITY");
    EXPECT_TRUE(window->isFormPageShown("Activity"));
    // The caption is the subject followed by the kind, so "New activity" and Appointment give "New
    // activity - Appointment".
    EXPECT_EQ(window->caption(), "New activity - Appointment");

    // Saving gives the item its entry id, which is read before the session ends so the item can be
    // fetched after the restart. The page still shows then, so it travels with the stored item.
    activity->save();
    const std::string entryId = activity->entryId();
    window->close(CloseMode::Save);
    ASSERT_TRUE(user.endSession());
    user.startSession();
    InspectorPtr again = user.open(store()->getItemFromId(entryId));
    EXPECT_EQ(again->modifiedFormPages()->item(1)->name(), "Activity");
}

TEST_F(FormsTest, ATemplateCanPutItsItemInAFolder) {
    writeActivityTemplate();
    FolderPtr elsewhere = folder(DefaultFolder::Calendar)->folders()->add("Team");
    // The folder argument puts the new item in the Team subfolder of Calendar instead of the
    // default folder. A template file that does not exist raises FileNotFound.
    ItemPtr activity = application()->createItemFromTemplate("D:\\Templates\\ORVKACTV.OFT", elsewhere);
    activity->save();
    EXPECT_EQ(activity->parent()->id(), elsewhere->id());
    EXPECT_EQ(testkit::errorOf([&] { application()->createItemFromTemplate("D:\\Templates\\NONE.OFT"); }),
              runtime::err::FileNotFound);
}

TEST_F(FormsTest, TheMainWindowsNewButtonOpensAnItemOfTheFolderShown) {
    ASSERT_TRUE(user.switchFolder(folder(DefaultFolder::Contacts)));
    // New makes an item of the shown folder's kind. With Contacts shown it gives an IPM.Contact
    // item, captioned Untitled because it has no subject. An unknown caption raises UserFailure.
    user.click("New");
    InspectorPtr window = application()->activeInspector();
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->currentItem()->messageClass(), "IPM.Contact");
    EXPECT_EQ(window->caption(), "Untitled - Contact");
    EXPECT_THROW(user.click("No Such Button"), ui::UserFailure);
}

TEST_F(FormsTest, ExitOnTheFileMenuEndsTheSession) {
    // The caption is passed with its access key marker, as the menu holds it.
    user.click("E&xit");
    EXPECT_FALSE(user.inSession());
}

TEST_F(FormsTest, DeleteInAnItemWindowDeletesTheItemUnlessTheEntryIsHidden) {
    ItemPtr mail = savedItem(DefaultFolder::Inbox, "Subject", "old");
    InspectorPtr window = user.open(mail);
    // press takes a caption here and a built-in id further down. The deleted item moves to Deleted
    // Items and its window closes.
    user.press(window, "Delete");
    EXPECT_FALSE(window->isOpen());
    EXPECT_EQ(mail->parent()->id(), folder(DefaultFolder::DeletedItems)->id());

    ItemPtr other = savedItem(DefaultFolder::Inbox, "Subject", "kept");
    InspectorPtr second = user.open(other);
    auto file = second->commandBars()->item("Menu Bar")->controls()->item("File");
    // Once the File menu's Delete entry is hidden, pressing Delete raises UserFailure and the item
    // stays in the Inbox.
    file->commandBar()->controls()->item("Delete")->setVisible(false);
    EXPECT_THROW(user.press(second, builtin::Delete), ui::UserFailure);
    EXPECT_EQ(other->parent()->id(), folder(DefaultFolder::Inbox)->id());
}

TEST_F(FormsTest, AToolbarOfTheMainWindowLastsUnlessTemporary) {
    // The fourth argument marks a bar as temporary. The bar added with it false survives the
    // restart, together with its Task button. The temporary one is gone, so looking it up raises
    // InvalidCall.
    application()->commandBars()->add("Quillmark", BarPosition::Top, false, false)->controls()->add()->setCaption("Task");
    application()->commandBars()->add("Scratch", BarPosition::Top, false, true);
    ASSERT_TRUE(user.endSession());
    user.startSession();
    auto bars = user.mainWindow()->commandBars();
    EXPECT_EQ(bars->item("Quillmark")->controls()->item(1)->caption(), "Task");
    EXPECT_EQ(testkit::errorOf([&] { bars->item("Scratch"); }), runtime::err::InvalidCall);
}

TEST_F(FormsTest, AnOutlookBarShortcutLeadsToAFolderOrToAWebPage) {
    // Pane names match without regard to case. The folder list pane is not one of the panes, so
    // asking for it raises InvalidCall. The shortcut added here targets a web page file rather
    // than a folder.
    auto pane = std::dynamic_pointer_cast<OutlookBarPane>(user.mainWindow()->panes()->item("outlookbar"));
    ASSERT_NE(pane, nullptr);
    EXPECT_EQ(testkit::errorOf([&] { user.mainWindow()->panes()->item("FolderList"); }), runtime::err::InvalidCall);
    pane->groups()->item(1)->shortcuts()->add(runtime::Variant("C:\\Html\\QMHome.HTM"), "Quillmark", 1);

    std::vector<std::string> targets;
    auto before = user.mainWindow()->BeforeFolderSwitch.connect(
        [&](const FolderPtr& next, bool&) { targets.push_back(next ? next->name() : "(no folder)"); });
    // Shortcuts open by name regardless of case. The Contacts shortcut is already in the pane, so
    // it needs no add.
    EXPECT_TRUE(user.openShortcut("quillmark"));
    EXPECT_EQ(user.mainWindow()->webPage(), "C:\\Html\\QMHome.HTM");
    EXPECT_TRUE(user.openShortcut("Contacts"));
    EXPECT_EQ(targets, (std::vector<std::string>{"(no folder)", "Contacts"}));
    EXPECT_THROW(user.openShortcut("Nowhere"), ui::UserFailure);
}

}  // namespace
}  // namespace outlook::testing
