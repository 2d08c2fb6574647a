/*
 * Fixture helpers enter accounts and contacts through the add-in's own windows, then let tests
 * read the database rows they leave. The constructor registers the custom controls that the forms
 * host, and main() reaches the running add-in. The enter methods click a toolbar button, type into
 * the new window and press Save and Close. pickAccount resolves typed text in the picker, and rows
 * turns any query into rows of text.
 */
#include "addin/tests/item_fixture.h"

#include "addin/addin_state.h"

#include "controls/contentryctl/qm_outl_cont_entry.h"
#include "controls/namectl/qm_name.h"
#include "dialogs/searchdlg/search_engine.h"
#include "platform/outlook/folder.h"
#include "platform/outlook/item.h"
#include "platform/outlook/items.h"
#include "platform/outlook/namespace.h"
#include "platform/outlook/session/explorer.h"
#include "platform/outlook/session/form_pages.h"
#include "platform/runtime/convert.h"
#include "platform/ui/message_box.h"
#include "platform/ui/text_box.h"

#include <gtest/gtest.h>

namespace addin::testing {

// The classes are registered up front so that forms opened later can create the picker,
// contact-entry and search controls.
ItemFixture::ItemFixture() {
    namectl::registerQMNameClass();
    contentryctl::registerContactEntryClass();
    searchdlg::registerSearchEngineClass();
}

QuillOrvakClass& ItemFixture::main() const {
    // Throws instead of dereferencing a null main, so a test fails with a clear reason when
    // start-up failed.
    if (!addInState().main) throw std::logic_error("the add-in did not start");
    return *addInState().main;
}

outlook::FolderPtr ItemFixture::accounts() const { return main().accountsFolder(); }

outlook::FolderPtr ItemFixture::contacts() const {
    // This method is const, so session() is reached through a non-const pointer.
    return const_cast<ItemFixture*>(this)->session().store()->getDefaultFolder(outlook::DefaultFolder::Contacts);
}

outlook::InspectorPtr ItemFixture::newAccountWindow() {
    // The new window is taken to be the active inspector right after the click.
    session().click("Account");
    return session().application()->activeInspector();
}

outlook::InspectorPtr ItemFixture::newContactWindow() {
    session().click("Contact");
    return session().application()->activeInspector();
}

outlook::ItemPtr ItemFixture::enterAccount(const std::string& name) {
    auto window = newAccountWindow();
    session().type(window, "FileAs", name);
    // The item is taken before the press because the window is closed after it. A window still
    // open afterwards means the save was refused.
    const auto item = window->currentItem();
    session().press(window, "Save and Close");
    EXPECT_FALSE(window->isOpen()) << name;
    return item;
}

outlook::ItemPtr ItemFixture::enterContact(const std::string& first, const std::string& last, const std::string& account) {
    auto window = newContactWindow();
    session().type(window, "FirstName", first);
    session().type(window, "LastName", last);
    // An empty account leaves the picker untouched, so the contact has no account. Otherwise the
    // text is resolved by pickAccount.
    if (!account.empty()) pickAccount(window, account);
    const auto item = window->currentItem();
    session().press(window, "Save and Close");
    EXPECT_FALSE(window->isOpen()) << first << " " << last;
    return item;
}

outlook::InspectorPtr ItemFixture::openItem(const outlook::ItemPtr& item) {
    // Switching to the item's folder first opens the item as it would be opened from that folder's
    // view.
    session().switchFolder(item->parent());
    return session().open(item);
}

void ItemFixture::pickAccount(const outlook::InspectorPtr& window, const std::string& text) {
    auto control = window->modifiedFormPages()->item("General")->controls()->item("QMName1");
    auto& picker = dynamic_cast<namectl::QMName&>(*control->object());
    picker.nameBox().setText(text);
    // Setting the text alone does not resolve it. Raising onLostFocus runs the lookup that fills
    // the picker, just as leaving the box would.
    picker.nameBox().onLostFocus.raise();
}

void ItemFixture::expectMessage(const std::string& text) {
    // Queues an OK-only box to be answered with OK. It must be queued before the action that shows
    // it.
    user().expectBox({.text = text, .answer = ui::vbOK, .caption = "Quillmark", .buttons = ui::vbOKOnly});
}

Rows ItemFixture::rows(const std::string& statement) {
    Rows result;
    auto set = database().CreateSnapshot(statement);
    for (; !set->Eof(); set->MoveNext()) {
        std::vector<std::string> row;
        // Each field is turned to text, and textOrEmpty makes an empty value "". Rows keep the
        // order the query returns them in.
        for (int i = 0; i < set->Fields().Count(); ++i) row.push_back(runtime::textOrEmpty(set->Fields()[i].Value()));
        result.push_back(std::move(row));
    }
    return result;
}

}  // namespace addin::testing
