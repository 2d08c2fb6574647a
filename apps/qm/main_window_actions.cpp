// The main window in `qm outlook`: a folder or shortcut shown, an item of it selected, a column of
// the selected item edited in the table view, the item deleted, moved or restored from Deleted
// Items, and a second main window opened and closed, each as a person does it in the window in
// front.

#include "apps/qm/folder_tree.h"
#include "apps/qm/options.h"
#include "apps/qm/outlook_actions.h"
#include "apps/qm/printable/printable.h"

#include "platform/outlook/folder.h"
#include "platform/outlook/item.h"
#include "platform/outlook/namespace.h"
#include "platform/outlook/session/explorer.h"
#include "platform/outlook/session/outlook_bar.h"
#include "platform/outlook/user_properties.h"
#include "platform/runtime/convert.h"
#include "platform/runtime/skip.h"
#include "platform/runtime/text.h"

namespace qm {

namespace {

// Reads a user property of the item as trimmed text; when the read fails inside skipErrors the
// text stays empty, so a missing property and a blank one look the same to callers such as homeOf.
std::string userText(const outlook::Item& item, std::string_view name) {
    std::string text;
    runtime::skipErrors([&] { text = runtime::trim(runtime::textOrEmpty(item.userProperties()->value(name))); });
    return text;
}

// Walks every group of the Outlook bar and each shortcut in it; only the asked name is trimmed, so
// " Inbox " matches a shortcut named "inbox", but a shortcut whose own name has a trailing space
// never matches.
bool hasShortcut(OutlookActionContext& context, const std::string& name) {
    for (const auto& group : context.user.application()->outlookBar()->groups()->list()) {
        for (const auto& shortcut : group->shortcuts()->list()) {
            if (runtime::equalsNoCase(shortcut->name(), runtime::trim(name))) return true;
        }
    }
    return false;
}

// Outlook collections count from 1, so item(1) is the first selected item; when several are
// selected, the rest are ignored.
outlook::ItemPtr selectedItem(OutlookActionContext& context) {
    const auto selection = context.user.mainWindow()->selection();
    if (selection->count() == 0) throw UserError("nothing is selected in the main window (select an item first)");
    return selection->item(1);
}

outlook::FolderPtr defaultFolder(OutlookActionContext& context, outlook::DefaultFolder folder) {
    return context.user.store()->getDefaultFolder(folder);
}

// Where the item is now; nullptr when it went for good.
outlook::FolderPtr placeOf(OutlookActionContext& context, const outlook::Item& item) {
    // Fetches the item afresh from the store by its entry id and asks for its parent; if the fetch
    // fails, place stays null, which deleteSelected reads as a deletion for good.
    outlook::FolderPtr place;
    runtime::skipErrors([&] { place = context.user.store()->getItemFromId(item.entryId())->parent(); });
    return place;
}

// The folder an item in Deleted Items came from, told by its kind: an account is a contact with
// an account code and no contact code.
outlook::FolderPtr homeOf(OutlookActionContext& context, const outlook::Item& item) {
    // The message class is uppercased so "ipm.task" and "IPM.Task" both match, but only exact
    // classes match: "IPM.Contact.Custom" falls through to the Inbox.
    const std::string kind = runtime::ucase(item.messageClass());
    if (kind == "IPM.CONTACT") {
        // A contact with Contact Code empty and Account Code "A1" goes to the accounts folder
        // found by name; one with both codes, or neither, goes to the default Contacts folder.
        if (userText(item, "Contact Code").empty() && !userText(item, "Account Code").empty()) {
            return requireFolder(*context.user.store(), "Quillmark Accounts");
        }
        return defaultFolder(context, outlook::DefaultFolder::Contacts);
    }
    if (kind == "IPM.APPOINTMENT") return defaultFolder(context, outlook::DefaultFolder::Calendar);
    if (kind == "IPM.TASK") return defaultFolder(context, outlook::DefaultFolder::Tasks);
    if (kind == "IPM.STICKYNOTE") return defaultFolder(context, outlook::DefaultFolder::Notes);
    return defaultFolder(context, outlook::DefaultFolder::Inbox);
}

}  // namespace

// Tries FileAs, then FullName, then Subject; a property the item lacks is skipped, and whitespace
// alone counts as empty, so a mail with only a Subject is named by its Subject.
std::string itemName(const outlook::Item& item) {
    for (const char* property : {"FileAs", "FullName", "Subject"}) {
        std::string name;
        runtime::skipErrors([&] { name = runtime::trim(item.text(property)); });
        if (!name.empty()) return name;
    }
    return "(no name)";
}

void showFolder(OutlookActionContext& context, const OutlookActionArgs& args) {
    // A shortcut of that name wins over a folder path; only when no shortcut matches is the name
    // resolved as a folder, where requireFolder fails on an unknown name.
    const std::string& name = args.positionals[0];
    const bool shown = hasShortcut(context, name)
                           ? context.user.openShortcut(name)
                           : context.user.switchFolder(requireFolder(*context.user.store(), name));
    // Both openShortcut and switchFolder report whether the window actually changed; a false
    // result is turned into an error rather than a silent success.
    if (!shown) throw UserError("the main window did not switch to " + name);
    context.out << "The main window shows " << printable(name) << "\n";
}

void selectItem(OutlookActionContext& context, const OutlookActionArgs& args) {
    // The lookup runs in the folder the window shows now, so a prior folder command decides where
    // the name is searched.
    const auto folder = context.user.mainWindow()->currentFolder();
    if (!folder) throw UserError("the main window shows no folder (show one with folder NAME first)");
    const auto item = itemNamed(folder, args.positionals[0]);
    context.user.select({item});
    context.out << "Selected \"" << printable(itemName(*item)) << "\" in " << printable(folder->name()) << "\n";
}

void editColumn(OutlookActionContext& context, const OutlookActionArgs& args) {
    const std::string& assignment = args.positionals[0];
    // A missing '=' or an empty field name ("=x") is refused; "Subject=" is allowed and sets an
    // empty value.
    const auto equals = assignment.find('=');
    if (equals == std::string::npos || equals == 0) throw UserError("edit takes FIELD=VALUE, not " + assignment);
    // Only the field is trimmed: "Subject = Hi" edits Subject with the value " Hi", leading space
    // kept.
    const std::string field = runtime::trim(assignment.substr(0, equals));
    const auto item = selectedItem(context);
    // The name is taken before the edit, so the report names the item as it was even when the edit
    // changes FileAs or Subject.
    const std::string name = itemName(*item);
    if (!context.user.editInView(field, assignment.substr(equals + 1))) {
        throw UserError("the change of " + field + " of \"" + name + "\" was not saved");
    }
    std::string now;
    // The field is first read back as a built-in property; when that read fails, skipErrors
    // returns true and the value comes from a user property of the same name instead.
    if (runtime::skipErrors([&] { now = runtime::textOrEmpty(item->get(field)); })) now = userText(*item, field);
    context.out << "Edited " << printable(field) << " of \"" << printable(name) << "\": it reads \"" << printable(now)
                << "\"\n";
}

// A question the system asks on the way is answered by --yes, --answer or at the terminal; where
// the item ended up tells what came of it.
void deleteSelected(OutlookActionContext& context, const OutlookActionArgs&) {
    const auto item = selectedItem(context);
    const std::string name = itemName(*item);
    context.user.deleteItem(item);
    // The item's location is checked after the delete, because the questions on the way decide
    // whether it was removed, moved or left alone.
    const auto place = placeOf(context, *item);
    if (!place) {
        context.out << "Deleted \"" << printable(name) << "\" for good\n";
    } else if (place->id() == defaultFolder(context, outlook::DefaultFolder::DeletedItems)->id()) {
        context.out << "Deleted \"" << printable(name) << "\" into Deleted Items\n";
    } else {
        // The item stayed where it was, as when a question on the way was answered No.
        context.out << "Kept \"" << printable(name) << "\" in " << printable(place->name()) << "\n";
    }
}

void moveSelected(OutlookActionContext& context, const OutlookActionArgs& args) {
    // The folder is resolved before the selection is read, so an unknown folder name fails even
    // when nothing is selected.
    const auto folder = requireFolder(*context.user.store(), args.positionals[0]);
    const auto item = selectedItem(context);
    const std::string name = itemName(*item);
    context.user.drop(item, folder);
    context.out << "Moved \"" << printable(name) << "\" to " << printable(folder->name()) << "\n";
}

void restoreSelected(OutlookActionContext& context, const OutlookActionArgs&) {
    const auto deleted = defaultFolder(context, outlook::DefaultFolder::DeletedItems);
    const auto shown = context.user.mainWindow()->currentFolder();
    // Restore works only while Deleted Items is the folder shown, so the selection read next is
    // known to be an item in it.
    if (!shown || shown->id() != deleted->id()) {
        throw UserError("restore brings back an item selected in Deleted Items (show it with folder \"Deleted Items\")");
    }
    const auto item = selectedItem(context);
    const std::string name = itemName(*item);
    // The target is chosen from the item's kind, not from where it was deleted: a mail deleted
    // from any folder is restored to the Inbox.
    const auto home = homeOf(context, *item);
    context.user.drop(item, home);
    context.out << "Restored \"" << printable(name) << "\" to " << printable(home->name()) << "\n";
}

void newMainWindow(OutlookActionContext& context, const OutlookActionArgs&) {
    const auto window = context.user.openMainWindow();
    const auto folder = window->currentFolder();
    // A new window may show no folder; then the page it shows is reported instead.
    context.out << "Opened another main window on " << printable(folder ? folder->name() : window->webPage()) << "\n";
}

void closeMainWindow(OutlookActionContext& context, const OutlookActionArgs&) {
    // Closing is refused while only one explorer is open, so the session keeps a main window to
    // work in.
    if (context.user.application()->explorers()->count() < 2) {
        throw UserError("only one main window is open; the session closes it as it ends");
    }
    context.user.closeMainWindow();
    context.out << "Closed the main window in front\n";
}

}  // namespace qm
