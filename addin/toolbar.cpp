/*
 * Puts the add-in's commands into the mail client's command bars, a toolbar of five buttons and
 * four menu entries, and takes them out again. Each call into the command-bar objects is wrapped
 * in skipErrors, so a failing step is passed over and the following steps go on. Results may
 * therefore be null or only partly set up. Create_ToolBar makes its buttons through
 * CreateAddInCommandBarButton, which reuses a control carrying the same tag, and removeCommands
 * works on the MenuEntries that addMenuEntries returned.
 */
#include "addin/toolbar.h"

#include "platform/runtime/skip.h"

namespace addin {

using outlook::ButtonStyle;
using outlook::CommandBarControlPtr;
using outlook::CommandBarPtr;
using outlook::ControlType;
using runtime::skipErrors;

CommandBarControlPtr CreateAddInCommandBarButton(const std::string& progId, const CommandBarPtr& bar,
                                                 const std::string& caption, const std::string& tag,
                                                 const std::string& toolTip, int faceId, bool beginGroup,
                                                 ButtonStyle style) {
    CommandBarControlPtr button;
    // The bar is searched by tag first, so repeated calls return the existing button and leave it
    // as it was, whatever the other arguments say.
    skipErrors([&] { button = bar->findControl(std::nullopt, std::nullopt, tag); });
    if (button) return button;
    skipErrors([&] { button = bar->controls()->add(ControlType::Button, outlook::CustomControlId, tag); });
    // If adding the control failed, nothing further can be set, so null is returned.
    if (!button) return nullptr;
    skipErrors([&] { button->setCaption(caption); });
    skipErrors([&] { button->setTag(tag); });
    // A caption-only button gets no face id, so its face id stays at whatever the new control
    // starts with.
    if (style != ButtonStyle::Caption) skipErrors([&] { button->setFaceId(faceId); });
    skipErrors([&] { button->setStyle(style); });
    skipErrors([&] { button->setToolTipText(toolTip); });
    skipErrors([&] { button->setBeginGroup(beginGroup); });
    // The action names the given prog id in angle brackets, so "P.C" becomes "<!P.C>".
    skipErrors([&] { button->setOnAction("<!" + progId + ">"); });
    return button;
}

namespace {

// Looks up the top-level menu named `menu` on the active menu bar and adds a caption-only button
// at `before`. The trailing true is what the tests see as temporary(). All steps share one
// skipErrors, so a failure after the add returns a partly set up entry, and a failure before it
// returns null.
CommandBarControlPtr menuEntry(outlook::CommandBars& bars, std::string_view menu, std::size_t before,
                               const std::string& caption, const std::string& toolTip) {
    CommandBarControlPtr entry;
    skipErrors([&] {
        auto popup = bars.activeMenuBar()->controls()->item(runtime::CollectionIndex(std::string(menu)));
        entry = popup->controls()->add(ControlType::Button, outlook::CustomControlId, {}, before, true);
        entry->setCaption(caption);
        entry->setToolTipText(toolTip);
        entry->setStyle(ButtonStyle::Caption);
    });
    return entry;
}

}  // namespace

// With productTitle "Quillmark" the entries read "Synchronise with Quillmark" and "Quillmark
// Hel&p", where & marks the access key; the Help tool tip has no &.
MenuEntries addMenuEntries(outlook::CommandBars& bars, const std::string& productTitle) {
    MenuEntries entries;
    const std::string synchronise = "Synchronise with " + productTitle;
    entries.synchronize = menuEntry(bars, "File", 4, synchronise, synchronise);
    entries.associateDocument = menuEntry(bars, "File", 3, "Associate Documents", "Associate Documents");
    entries.help = menuEntry(bars, "Help", 2, productTitle + " Hel&p", productTitle + " Help");
    entries.about = menuEntry(bars, "Help", 2, "About Quillmar&k", "About Quillmark");
    return entries;
}

ToolbarButtons Create_ToolBar(outlook::CommandBars& bars, const std::string& progId) {
    CommandBarPtr bar;
    skipErrors([&] { bar = bars.item(runtime::CollectionIndex(std::string(ToolbarName))); });
    if (bar) {
        skipErrors([&] {
            while (bar->controls()->count() > 0) bar->controls()->item(runtime::CollectionIndex(std::size_t{1}))->remove();
        });
    } else {
        skipErrors([&] { bar = bars.add(std::string(ToolbarName), outlook::BarPosition::Top, false, false); });
    }
    ToolbarButtons buttons;
    // Without a bar, every button in the result stays null.
    if (!bar) return buttons;
    // Each row holds a reference into `buttons`, so assigning m.button fills the struct that is
    // returned.
    struct Made {
        CommandBarControlPtr& button;
        const char* caption;
        const char* toolTip;
        const char* tag;
        int faceId;
        ButtonStyle style;
    };
    const Made made[] = {
        {buttons.showTaskOnCal, "Task", "New Task", "New Task", 1100, ButtonStyle::IconAndCaption},
        {buttons.createAccount, "Account", "New Account", "New Account", 5435, ButtonStyle::IconAndCaption},
        {buttons.createContact, "Contact", "New Contact", "New Contact", 1099, ButtonStyle::IconAndCaption},
        {buttons.createAppointment, "Activity", "New Appointment", "New Appointment", 1106, ButtonStyle::IconAndCaption},
        {buttons.callNewMail, "Process Mails", "Process Mails", "Process mail", 0, ButtonStyle::Caption},
    };
    for (const auto& m : made) {
        // Each button is made with its tool tip as its caption. The short caption, for example
        // "Task" for "New Task", is set in the second loop once all five exist.
        m.button = CreateAddInCommandBarButton(progId, bar, m.toolTip, m.tag, m.toolTip, m.faceId, false, m.style);
    }
    for (const auto& m : made) {
        if (m.button) skipErrors([&] { m.button->setCaption(m.caption); });
    }
    skipErrors([&] { bar->setVisible(true); });
    return buttons;
}

void removeCommands(outlook::CommandBars& bars, const MenuEntries& entries) {
    // A missing toolbar makes the lookup fail, and that error is skipped.
    skipErrors([&] { bars.item(runtime::CollectionIndex(std::string(ToolbarName)))->remove(); });
    // Only the two File entries are hidden; the Help entries are left as they are.
    for (const auto& entry : {entries.synchronize, entries.associateDocument}) {
        if (entry) skipErrors([&] { entry->setVisible(false); });
    }
}

}  // namespace addin
