/*
 * Tests the command bars of the mail client's main window and of its item windows. The main
 * window's bars are built over a store, and the tests cover custom bars and controls added to them
 * and which of these come back in the next session. Each test changes bars and then reads a fresh
 * set from nextSession(), which builds the main window's bars again from reopen(), so only what
 * was kept is seen there. Inspector bars from forInspector run the actions given by
 * setBuiltInAction when their built-in buttons are clicked. Lookup by name, tag, id and caption,
 * late-bound calls and both listing helpers are checked too.
 */
#include "platform/outlook/session/builtin_controls.h"
#include "platform/outlook/session/command_bar_listing.h"
#include "platform/outlook/session/command_bars.h"
#include "platform/outlook/tests/store_fixture.h"
#include "platform/runtime/convert.h"
#include "platform/runtime/skip.h"
#include "platform/ui/user_failure.h"
#include "testkit/error_of.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace outlook::testing {
namespace {

using testkit::errorOf;

// bars is built when each test's fixture is made. Comparing it with the set from nextSession shows
// what is kept.
class CommandBarsTest : public StoreTest {
protected:
    // A new session over the same store, as the next start of the mail client.
    CommandBarsPtr nextSession() { return CommandBars::openMainWindow(*reopen()); }

    // Lists a bar's controls in order by caption, with access key markers left in.
    static std::vector<std::string> captions(const CommandBarPtr& bar) {
        std::vector<std::string> result;
        for (const auto& control : bar->controls()->list()) result.push_back(control->caption());
        return result;
    }

    CommandBarsPtr bars = CommandBars::openMainWindow(*ns);
};

TEST_F(CommandBarsTest, TheMainWindowHasItsMenuBarWithFileAndHelpAndTheStandardBar) {
    CommandBarPtr menu = bars->activeMenuBar();
    ASSERT_TRUE(menu);
    EXPECT_EQ(menu->name(), "Menu Bar");
    EXPECT_EQ(menu->type(), BarType::MenuBar);
    EXPECT_EQ(menu->controls()->item("File")->type(), ControlType::Popup);
    // Name lookups ignore case, as help and standard show. The first Help entry keeps its access
    // key marker in caption().
    EXPECT_EQ(menu->controls()->item("help")->controls()->item(1)->caption(), "Microsoft Outlook &Help");
    EXPECT_GE(menu->controls()->item("File")->controls()->count(), 3u);
    EXPECT_EQ(bars->item("standard")->type(), BarType::Normal);
    // An unknown bar name and removing the built-in menu bar both raise InvalidCall.
    EXPECT_EQ(errorOf([&] { bars->item("Quillmark"); }), runtime::err::InvalidCall);
    EXPECT_EQ(errorOf([&] { bars->item("Menu Bar")->remove(); }), runtime::err::InvalidCall);
}

TEST_F(CommandBarsTest, AToolbarThatIsNotTemporaryIsThereInTheNextSessionAndATemporaryOneIsNot) {
    CommandBarPtr kept = bars->add("Quillmark", BarPosition::Top, false, false);
    // The third argument of add becomes the control's parameter, which comes back below as New
    // Account.
    CommandBarControlPtr button = kept->controls()->add(ControlType::Button, CustomControlId, "New Account");
    button->setCaption("Account");
    button->setTag("New Account");
    button->setToolTipText("New Account");
    button->setFaceId(5435);
    button->setStyle(ButtonStyle::IconAndCaption);
    button->setBeginGroup(true);
    button->setOnAction("<!QMAddin.Connect>");
    // The last argument true makes this control temporary, so it is not kept.
    kept->controls()->add(ControlType::Button, CustomControlId, "", 0, true)->setCaption("Only now");
    // The hidden state is kept as well, so the next session's copy is not visible.
    kept->setVisible(false);
    bars->add("Scratch", BarPosition::Top, false, true)->controls()->add()->setCaption("Gone");

    CommandBarsPtr next = nextSession();
    CommandBarPtr again = next->item("Quillmark");
    EXPECT_FALSE(again->visible());
    // Only the kept button comes back, with every property that was set above.
    ASSERT_EQ(again->controls()->count(), 1u);
    CommandBarControlPtr restored = again->controls()->item(1);
    EXPECT_EQ(restored->caption(), "Account");
    EXPECT_EQ(restored->tag(), "New Account");
    EXPECT_EQ(restored->toolTipText(), "New Account");
    EXPECT_EQ(restored->faceId(), 5435);
    EXPECT_EQ(restored->style(), ButtonStyle::IconAndCaption);
    EXPECT_TRUE(restored->beginGroup());
    EXPECT_EQ(restored->onAction(), "<!QMAddin.Connect>");
    EXPECT_EQ(restored->parameter(), "New Account");
    EXPECT_FALSE(restored->temporary());
    EXPECT_EQ(errorOf([&] { next->item("Scratch"); }), runtime::err::InvalidCall);
}

TEST_F(CommandBarsTest, KeptControlsOnBuiltInMenusComeBackWhereTheyWereAndTemporaryOnesDoNot) {
    auto file = [](const CommandBarsPtr& b) { return b->activeMenuBar()->controls()->item("File")->controls(); };
    // The File menu's built-in count is taken first. A control added at place 4 is temporary and
    // one at place 3 is kept. With n built-in entries, this session has n + 2 and the next one has
    // n + 1, with the kept entry still third.
    const std::size_t builtIn = file(bars)->count();
    file(bars)->add(ControlType::Button, CustomControlId, "", 4, true)->setCaption("Synchronise");
    file(bars)->add(ControlType::Button, CustomControlId, "", 3)->setCaption("Kept");

    CommandBarsPtr next = nextSession();
    auto nextFile = file(next);
    EXPECT_EQ(nextFile->count(), builtIn + 1);
    EXPECT_EQ(nextFile->item(3)->caption(), "Kept");
    EXPECT_EQ(errorOf([&] { nextFile->item("Synchronise"); }), runtime::err::InvalidCall);
}

TEST_F(CommandBarsTest, RefillingAKeptToolbarInEverySessionLeavesOneSetOfButtons) {
    for (int session = 0; session < 3; ++session) {
        CommandBarsPtr current = nextSession();
        CommandBarPtr bar;
        // In the first session the lookup fails and skipErrors reports it, so the bar is made. In
        // later sessions the kept bar is found and emptied by removing its first control until
        // none is left.
        if (runtime::skipErrors([&] { bar = current->item("Quillmark"); })) bar = current->add("Quillmark");
        while (bar->controls()->count() > 0) bar->controls()->item(1)->remove();
        for (const char* tag : {"New Task", "New Account", "New Contact", "New Appointment", "Process mail"}) {
            auto button = bar->controls()->add(ControlType::Button, CustomControlId, tag);
            button->setTag(tag);
            button->setCaption(tag);
        }
    }
    CommandBarPtr bar = nextSession()->item("Quillmark");
    // Without the emptying, the kept bar would gain five buttons in every session. The check is
    // that exactly one set of five remains after three sessions.
    EXPECT_EQ(captions(bar), (std::vector<std::string>{"New Task", "New Account", "New Contact", "New Appointment", "Process mail"}));
}

TEST_F(CommandBarsTest, ADeletedKeptBarOrControlStaysDeletedAndCannotBeUsed) {
    CommandBarPtr bar = bars->add("Quillmark");
    CommandBarControlPtr first = bar->controls()->add();
    first->setCaption("First");
    bar->controls()->add()->setCaption("Second");
    // A removed control raises ObjectDisconnected when used and is absent from the next session.
    // The same holds below for a removed bar, which the next session no longer has at all.
    first->remove();
    EXPECT_EQ(errorOf([&] { first->setCaption("x"); }), runtime::err::ObjectDisconnected);
    EXPECT_EQ(captions(nextSession()->item("Quillmark")), std::vector<std::string>{"Second"});

    bar->remove();
    EXPECT_EQ(errorOf([&] { bar->controls(); }), runtime::err::ObjectDisconnected);
    EXPECT_EQ(errorOf([&] { nextSession()->item("Quillmark"); }), runtime::err::InvalidCall);
}

TEST_F(CommandBarsTest, BarNamesAreOneWhateverTheirCase) {
    bars->add("Quillmark");
    // Names are unique regardless of case, so the upper-case name is refused.
    EXPECT_EQ(errorOf([&] { bars->add("QUILLMARK"); }), runtime::err::InvalidCall);
    // A bar added without a name is called Custom 1.
    EXPECT_EQ(bars->add()->name(), "Custom 1");
    // Indexes start at 1. With k bars before the test, the named bar is k + 1 and Custom 1 is k +
    // 2, which equals the count, so the named bar's index is count - 1.
    EXPECT_EQ(bars->item("quillmark")->index(), bars->count() - 1);
}

TEST_F(CommandBarsTest, FindControlSearchesEveryBarAndPopupByTypeIdAndTag) {
    CommandBarPtr bar = bars->add("Quillmark");
    auto tagged = bar->controls()->add();
    tagged->setTag("New Contact");
    // This control sits inside the Help popup, so finding it shows that the search reaches into
    // popups.
    auto help = bars->activeMenuBar()->controls()->item("Help")->controls()->add(ControlType::Button, CustomControlId, "", 0, true);
    help->setTag("Help");

    // findControl takes a type, an id and a tag, and an empty one matches anything. A Popup type
    // filter excludes the Help button, an id alone finds the built-in About entry, and a search on
    // one bar does not see controls on other bars.
    EXPECT_EQ(bars->findControl({}, {}, "New Contact"), tagged);
    EXPECT_EQ(bars->findControl({}, {}, "Help"), help);
    EXPECT_EQ(bars->findControl(ControlType::Popup, {}, "Help"), nullptr);
    EXPECT_EQ(bars->findControl({}, builtin::About)->plainCaption(), "About Microsoft Outlook");
    EXPECT_EQ(bar->findControl({}, {}, "Help"), nullptr);
    tagged->setVisible(false);
    // With the last argument true, the hidden control is no longer returned.
    EXPECT_EQ(bars->findControl({}, {}, "New Contact", true), nullptr);
    EXPECT_EQ(bars->findControl({}, {}, "nobody"), nullptr);
}

TEST_F(CommandBarsTest, ControlsAreFoundByCaptionWithoutTheAccessKey) {
    auto button = bars->add("Quillmark")->controls()->add();
    button->setCaption("Process &Mails");
    // The caption is matched without case and without the & marker. A hidden control is not found.
    EXPECT_EQ(bars->findByCaption("process mails"), button);
    EXPECT_EQ(bars->findByCaption("Exit")->id(), builtin::Exit);
    button->setVisible(false);
    EXPECT_EQ(bars->findByCaption("Process Mails"), nullptr);
}

TEST_F(CommandBarsTest, AddingBeforeAPlaceShiftsTheOthersAndAPlacePastTheEndIsRefused) {
    auto controls = bars->add("Quillmark")->controls();
    controls->add()->setCaption("B");
    // Place 1 inserts A before B. Place 3, one past the two controls present, appends C. Place 5
    // with three controls is past the end and is refused. The order A, B, C survives into the next
    // session.
    controls->add(ControlType::Button, CustomControlId, "", 1)->setCaption("A");
    controls->add(ControlType::Button, CustomControlId, "", 3)->setCaption("C");
    EXPECT_EQ(captions(bars->item("Quillmark")), (std::vector<std::string>{"A", "B", "C"}));
    EXPECT_EQ(controls->item(2)->index(), 2u);
    EXPECT_EQ(errorOf([&] { controls->add(ControlType::Button, CustomControlId, "", 5); }), runtime::err::InvalidCall);
    EXPECT_EQ(captions(nextSession()->item("Quillmark")), (std::vector<std::string>{"A", "B", "C"}));
}

TEST_F(CommandBarsTest, ClickRaisesWithTheControlAndABuiltInActionRunsUnlessCancelled) {
    CommandBarsPtr inspector = CommandBars::forInspector(ItemKind::Contact);
    int saved = 0;
    // The contact inspector's built-in Save and Close button gets this counter as its action.
    inspector->setBuiltInAction(builtin::SaveAndClose, [&] { ++saved; });
    CommandBarControlPtr saveAndClose = inspector->findControl({}, builtin::SaveAndClose);
    bool cancel = false;
    CommandBarControlPtr seen;
    // The handler receives the clicked control and may set cancelDefault. Left false, the action
    // runs. Set true for the second click, the action is skipped and saved stays at 1.
    auto connection = saveAndClose->Click.connect([&](const CommandBarControlPtr& control, bool& cancelDefault) {
        seen = control;
        cancelDefault = cancel;
    });

    saveAndClose->click();
    EXPECT_EQ(seen, saveAndClose);
    EXPECT_EQ(saved, 1);
    cancel = true;
    saveAndClose->click();
    EXPECT_EQ(saved, 1);
}

TEST_F(CommandBarsTest, AButtonTheUserCannotSeeOrUseCannotBeClickedButCodeCanExecuteIt) {
    int clicks = 0;
    auto button = bars->add("Quillmark")->controls()->add();
    auto connection = button->Click.connect([&](const CommandBarControlPtr&, bool&) { ++clicks; });
    // Neither a disabled button nor a button on a hidden bar can be clicked. execute still raises
    // Click, so clicks ends at 1.
    button->setEnabled(false);
    EXPECT_THROW(button->click(), ui::UserFailure);
    button->setEnabled(true);
    bars->item("Quillmark")->setVisible(false);
    EXPECT_THROW(button->click(), ui::UserFailure);
    button->execute();
    EXPECT_EQ(clicks, 1);

    auto entry = bars->activeMenuBar()->controls()->item("File")->controls()->item(1);
    // Disabling the File popup blocks clicks on the entries inside it.
    bars->activeMenuBar()->controls()->item("File")->setEnabled(false);
    EXPECT_THROW(entry->click(), ui::UserFailure);
}

TEST_F(CommandBarsTest, ACopyOfABuiltInControlDoesItsAction) {
    CommandBarsPtr inspector = CommandBars::forInspector(ItemKind::Mail);
    int sent = 0;
    inspector->setBuiltInAction(builtin::Send, [&] { ++sent; });
    // Adding with a built-in id copies that control. The copy counts as built in, shows the
    // built-in caption, and clicking it runs the action set for Send. An id with no built-in
    // control behind it is refused.
    auto copy = inspector->add("Quillmark", BarPosition::Top, false, true)->controls()->add(ControlType::Button, builtin::Send);
    EXPECT_TRUE(copy->builtIn());
    EXPECT_EQ(copy->caption(), "&Send");
    copy->click();
    EXPECT_EQ(sent, 1);
    EXPECT_EQ(errorOf([&] { inspector->item("Quillmark")->controls()->add(ControlType::Button, 999999); }),
              runtime::err::InvalidCall);
}

TEST_F(CommandBarsTest, AnInspectorHasTheBuiltInControlsTheSystemFindsByIdentifier) {
    struct Case {
        ItemKind kind;
        std::vector<int> present;
        std::vector<int> absent;
    } cases[] = {
        {ItemKind::Contact,
         {builtin::ChooseForm, builtin::PublishForm, builtin::ScriptDebugger, builtin::SaveAndClose, builtin::Save, builtin::DesignThisForm},
         {builtin::Recurrence, builtin::SendUpdate, builtin::Send}},
        {ItemKind::Appointment, {builtin::SaveAndClose, builtin::Save, builtin::Recurrence, builtin::SendUpdate}, {builtin::Send}},
        {ItemKind::Mail, {builtin::Send, builtin::Save, builtin::DesignThisForm}, {builtin::Recurrence}},
    };
    // Each kind's inspector bars must hold the listed ids and lack the others. Every kind has the
    // built-in Delete on its File menu, and Send on the mail Standard bar is the built-in one.
    for (const auto& c : cases) {
        CommandBarsPtr inspector = CommandBars::forInspector(c.kind);
        for (int id : c.present) EXPECT_TRUE(inspector->findControl({}, id)) << id;
        for (int id : c.absent) EXPECT_FALSE(inspector->findControl({}, id)) << id;
        EXPECT_EQ(inspector->item("Menu Bar")->controls()->item("File")->controls()->item("Delete")->id(), builtin::Delete);
    }
    EXPECT_EQ(CommandBars::forInspector(ItemKind::Mail)->item("Standard")->controls()->item("Send")->id(), builtin::Send);
}

TEST_F(CommandBarsTest, LateBoundCallersReachBarsAndButtonsByName) {
    std::vector<runtime::Variant> args{"Quillmark", 1, false, true};
    // invoke takes the method name and its arguments in the same order as the typed add.
    auto bar = bars->invoke("Add", args).asObject();
    std::vector<runtime::Variant> addArgs{1, 1, "New Task", runtime::Variant(), true};
    auto button = bar->getProperty("Controls").asObject()->invoke("Add", addArgs).asObject();
    button->setProperty("Caption", "Task");
    button->setProperty("FaceId", 1100);
    // Property names match without case. FaceId reads back as a 64-bit integer Variant, and
    // Parameter holds the third argument given to Add.
    EXPECT_EQ(runtime::toText(button->getProperty("caption")), "Task");
    EXPECT_EQ(button->getProperty("FaceId"), runtime::Variant(std::int64_t{1100}));
    EXPECT_EQ(button->getProperty("Parameter"), runtime::Variant("New Task"));
}

TEST_F(CommandBarsTest, TheListingShowsWhatTheNextSessionKeeps) {
    // A fresh main window has nothing kept, so the listing is empty.
    EXPECT_TRUE(keptCommandBarLines(*bars).empty());
    CommandBarPtr bar = bars->add("Quillmark");
    auto task = bar->controls()->add();
    task->setCaption("Task");
    task->setTag("New Task");
    task->setStyle(ButtonStyle::IconAndCaption);
    bar->controls()->add(ControlType::Button, CustomControlId, "", 0, true)->setCaption("Now only");
    bars->activeMenuBar()->controls()->item("Help")->controls()->add(ControlType::Button, CustomControlId, "", 2)->setCaption("About Quillmar&k");
    // This temporary File entry and the temporary toolbar button are left out of the next session,
    // so neither is listed. File does not appear because nothing kept was added to it.
    bars->activeMenuBar()->controls()->item("File")->controls()->add(ControlType::Button, CustomControlId, "", 1, true);

    CommandBarsPtr next = nextSession();
    // Lines nest by three spaces: a bar, then its menu, then entries by place with caption, tag
    // where set, style and temporary flag. The Help entry keeps its & marker and shows style
    // automatic, since no style was set.
    EXPECT_EQ(keptCommandBarLines(*next), (std::vector<std::string>{
                                              "Menu Bar (built in)",
                                              "   Help:",
                                              "      2. About Quillmar&k  style: automatic  temporary: no",
                                              "Quillmark (toolbar, top, temporary: no)",
                                              "   1. Task  tag: New Task  style: icon and caption  temporary: no",
                                          }));
}

TEST_F(CommandBarsTest, TheShownButtonsAreWhatThePersonSeesWithWhereAndWhetherTheyCanBeUsed) {
    CommandBarPtr toolbar = bars->add("Quillmark");
    // The listing drops the access key, so &Task shows as Task.
    toolbar->controls()->add()->setCaption("&Task");
    toolbar->controls()->add()->setCaption("Hidden");
    toolbar->controls()->item("Hidden")->setVisible(false);
    toolbar->controls()->add()->setCaption("Off");
    toolbar->controls()->item("Off")->setEnabled(false);
    bars->add("Scratch")->setVisible(false);
    bars->item("Scratch")->controls()->add()->setCaption("On a hidden bar");
    bars->item("Standard")->setEnabled(false);
    auto menus = bars->activeMenuBar()->controls();
    menus->item("Tools")->setEnabled(false);
    menus->item("Help")->setVisible(false);
    menus->item("File")->controls()->item("Open")->setEnabled(false);
    menus->item("File")->controls()->item("Print...")->setVisible(false);

    const std::vector<ShownButton> expected{
        {.caption = "New", .bar = "Menu Bar > File", .enabled = true},
        {.caption = "Open", .bar = "Menu Bar > File", .enabled = false},
        {.caption = "Save As...", .bar = "Menu Bar > File", .enabled = true},
        {.caption = "Import and Export...", .bar = "Menu Bar > File", .enabled = true},
        {.caption = "Exit", .bar = "Menu Bar > File", .enabled = true},
        {.caption = "Find", .bar = "Menu Bar > Tools", .enabled = false},
        {.caption = "New", .bar = "Standard", .enabled = false},
        {.caption = "Print", .bar = "Standard", .enabled = false},
        {.caption = "Delete", .bar = "Standard", .enabled = false},
        {.caption = "Reply", .bar = "Standard", .enabled = false},
        {.caption = "Find", .bar = "Standard", .enabled = false},
        {.caption = "Task", .bar = "Quillmark", .enabled = true},
        {.caption = "Off", .bar = "Quillmark", .enabled = false},
    };
    // Only visible controls on visible bars and menus are listed, in bar order, each with its
    // path. The Hidden button, Print..., the Help menu and the whole hidden Scratch bar are left
    // out. A control shows as disabled when it, its menu or its bar is disabled, so every Standard
    // button and the Tools Find entry show enabled false.
    EXPECT_EQ(shownButtons(*bars), expected);
}

}  // namespace
}  // namespace outlook::testing
