/*
 * Implements the activity listing. QMActivityList, the object callers create, writes the account
 * or contact to show into one process-wide Shared state, and its Display loads the component
 * database and opens or reuses the single FrmActivityList. The window's load handler reads that
 * state to set its caption, fill the switch bar with six list kinds and point the list grid at the
 * account or contact code. A switch click relists the grid with the clicked code. The search
 * button opens a modal SearchAccount, whose OK writes the picked name and id into the window's
 * name label and the shared state; afterwards searchClicked compares the label's tag with the code
 * it remembered to decide whether to relist.
 */
#include "dialogs/activitylist/qm_activity_list.h"

#include "controls/listctl/qm_list_spread.h"
#include "controls/namectl/qm_name.h"
#include "controls/switchbar/ov_switch_bar.h"
#include "dialogs/searchdlg/search_engine.h"
#include "platform/runtime/convert.h"
#include "platform/runtime/error_policy.h"
#include "platform/runtime/members.h"
#include "platform/runtime/registry.h"
#include "platform/runtime/skip.h"
#include "platform/runtime/text.h"
#include "platform/ui/buttons.h"
#include "platform/ui/list_controls.h"
#include "platform/ui/static_controls.h"

namespace activitylist {

using runtime::skipErrors;
using runtime::Variant;

namespace {

// Prefix of the window caption and of the fixed label; callers append the name after a space, or
// after " - " for a contact found by search.
constexpr const char* ActivitiesFor = "Activities for";

// What every object of the class and its windows share in a process.
struct Shared {
    // typeText is "Account" or "Contact" and chooses which code the grid lists; SearchAccount::ok
    // writes the picked id into currentCode whatever the type.
    std::string currentCode, contactCode, name, typeText;
    // Declared before database because database is built from it, and members are initialised in
    // declaration order.
    common::QMQuill quill{common::Component::ActivityList};
    common::ComponentDatabase database{quill};
    // The one listing window: null until the first Display, and cleared again by resetSharedState.
    std::unique_ptr<FrmActivityList> window;
};

// A function-local static, built on the first call and shared by every QMActivityList and window
// in the process.
Shared& shared() {
    static Shared state;
    return state;
}

// Opening the listing window passes over these; any other error ends it where it stands.
const runtime::ErrorPolicy OpeningPolicy{.silent = {runtime::err::TypeMismatch, runtime::err::ObjectNotSet,
                                                    runtime::err::InvalidUseOfNull, runtime::err::NoCurrentRecord},
                                         .others = runtime::Unnamed::Stop};

}  // namespace

// Each control is added by name and then laid out; every handler connection is kept in
// connections_ for the lifetime of the window.
FrmActivityList::FrmActivityList()
    : ui::Form("FrmActivityList"),
      name_(add<ui::Label>("Acnm__Lbl")),
      search_(add<ui::CommandButton>("Sear__Cmd")),
      switches_(add<switchbar::OVSwitchBar>("OVSwitch1")),
      grid_(add<listctl::QMListSpread>("QMListSpread1")) {
    // The bare prefix stays as the caption until opening appends the name.
    setCaption(ActivitiesFor);
    auto& label = add<ui::Label>("Label1");
    label.setCaption(ActivitiesFor);
    label.move(120, 120, 975, 255);
    name_.setCaption("<<Selected Name>>");
    name_.setFont({.name = "MS Sans Serif", .size = 8.25, .bold = true, .italic = false, .underline = false});
    name_.move(1200, 120, 3495, 195);
    search_.setCaption("&Search ");
    search_.move(7560, 120, 1200, 375);
    switches_.move(120, 600, 8655, 495);
    switches_.setSwitchWidth(1500);
    switches_.setSwitchFont("Tahoma");
    switches_.setSwitchBackcolor(0x808080);
    switches_.SwitchHighlight = 0x000080;
    switches_.SwitchChosencolor = 0x404080;
    switches_.SwitchHighlighttext = 0xFFFFFF;
    switches_.SwitchChosentextcolor = 0xFFFFFF;
    switches_.setSwitchFontunderline(false);
    switches_.IBorderStyle = switchbar::orvkFixedSingle;
    switches_.bUseServerObject = false;
    switches_.Chosenfontbold = false;
    grid_.move(0, 1200, 8772, 3492);
    move(0, 0, 8868, 4800);
    // The load handler runs under OpeningPolicy inside opening, not under skipErrors like the
    // other handlers.
    connections_.push_back(onLoad.connect([this] { opening(); }));
    connections_.push_back(onResize.connect([this] { skipErrors([this] { resized(); }); }));
    // The switch bar hands over the key of the clicked switch; the bool parameter is ignored.
    connections_.push_back(switches_.Click.connect([this](Variant& code, bool&) {
        skipErrors([&] { switchClicked(code); });
    }));
    connections_.push_back(search_.onClick.connect([this] { searchClicked(); }));
    // Escape on the search button closes the whole listing window, and a later Display then builds
    // a new one.
    connections_.push_back(search_.onKeyDown.connect([this](int& key, int) {
        if (key == ui::vbKeyEscape) skipErrors([this] { unload(); });
    }));
}

FrmActivityList::~FrmActivityList() = default;

// Runs three steps under OpeningPolicy: caption, switch bar, grid. A step that is stopped by an
// error outside the silent list ends loading there, so the later steps never run. A silent error
// such as NoCurrentRecord lets the next step go ahead.
void FrmActivityList::opening() {
    auto& state = shared();
    // True when the step was not stopped, which allows the next step to run.
    auto step = [](const std::function<void()>& work) { return !runtime::runStep(OpeningPolicy, work).stopped; };
    if (!step([&] {
            name_.setCaption(state.name);
            setCaption(std::string(ActivitiesFor) + " " + state.name);
        })) {
        return;
    }
    if (!step([&] {
            switches_.bUseServerObject = false;
            switches_.InitialiseControl();
            const auto all = switches_.Switches();
            // These keys are the codes that switchClicked later writes into QMOption; "ALL"
            // matches the default set below.
            for (const auto& [key, caption, tip] :
                 std::initializer_list<std::tuple<const char*, const char*, const char*>>{
                     {"ALL", "All", "All"}, {"ACTY", "Appointments", "Appointmenrs"}, {"MAIL", "Mails", "Mails"},
                     {"DOCU", "Documents", "Documents"}, {"NOTE", "Notes", "Notes"}, {"TASK", "Tasks", "Tasks"}}) {
                all->Add(std::string(key), caption, "", tip);
            }
            switches_.Display();
        })) {
        return;
    }
    step([&] {
        grid_.setDaoDatabase(state.quill.database());
        // Any typeText other than "Account", including an empty one, lists by the contact code.
        if (state.typeText == "Account") {
            grid_.QMType = listctl::Account;
            grid_.QMAccountid = state.currentCode;
        } else {
            grid_.QMType = listctl::Contact;
            grid_.QMAccountid = state.contactCode;
        }
        grid_.QMOption = "ALL";
        grid_.List();
    });
}

// Unlike opening, an unknown typeText leaves QMType as it was. The switch key becomes the grid
// option, for example "ACTY", and the grid relists.
void FrmActivityList::switchClicked(const Variant& code) {
    const auto& state = shared();
    if (state.typeText == "Account") grid_.QMType = listctl::Account;
    else if (state.typeText == "Contact") grid_.QMType = listctl::Contact;
    grid_.QMOption = runtime::textOrEmpty(code);
    grid_.List();
}

// Saves the option and the current code before the modal search, because the search window's OK
// and close handlers rewrite the label tag and the shared state. Example: while showing 1001 with
// option MAIL, OK on Birch sets the tag to 1002. The tag no longer matches 1001, so the caption
// becomes "Activities for Birch Ltd" and the grid relists with MAIL. After Escape, closing puts
// 1001 back in the tag, so nothing changes.
void FrmActivityList::searchClicked() {
    auto& state = shared();
    const std::string option = grid_.QMOption;
    const std::string remembered = state.currentCode;
    // Shown modally as a local object, so the search window is gone before the code below reads
    // the label.
    skipErrors([] {
        SearchAccount window;
        window.show(ui::vbModal);
    });
    bool changed = false;
    // The Account branch sets QMType before comparing codes; the contact branch sets it only when
    // the code changed.
    skipErrors([&] {
        if (state.typeText == "Account") {
            grid_.QMType = listctl::Account;
            state.currentCode = name_.tag();
            if (state.currentCode == remembered) return;
            setCaption(std::string(ActivitiesFor) + " " + name_.caption());
            grid_.QMAccountid = state.currentCode;
        } else {
            state.contactCode = name_.tag();
            if (state.contactCode == remembered) return;
            grid_.QMType = listctl::Contact;
            setCaption(std::string(ActivitiesFor) + " - " + name_.caption());
            grid_.QMAccountid = state.contactCode;
        }
        changed = true;
    });
    // changed stays false when the code matched or when the block above threw.
    if (!changed) return;
    skipErrors([&] {
        // An empty saved option falls back to listing everything.
        grid_.QMOption = option.empty() ? "ALL" : option;
        grid_.List();
    });
}

// Ignores a zero or negative width. Every size is clamped at zero; with width 8868 the switch bar
// gets 8468 and the search button's left edge is 8868 - 1200 - 300 = 7368.
void FrmActivityList::resized() {
    if (width() <= 0) return;
    switches_.setWidth(std::max(0.0, width() - 400));
    grid_.setWidth(std::max(0.0, width()));
    grid_.setHeight(std::max(0.0, height() - grid_.top() - 400));
    search_.setLeft(std::max(0.0, width() - search_.width() - 300));
}

// The constructor adds the type list, the name picker and two buttons by name, then wires load,
// unload, the picker's lost focus and Escape.
SearchAccount::SearchAccount()
    : ui::Form("SearchAccount"),
      type_(add<ui::ComboBox>("Type__Com")),
      picker_(add<namectl::QMName>("Srch__Txt")),
      advanced_(add<ui::CommandButton>("Adsr__Cmd")),
      ok_(add<ui::CommandButton>("OKay__Cmd")) {
    setCaption("Search");
    auto& frame = add<ui::Frame>("Atch__Frm");
    frame.setCaption("Search by");
    add<ui::Label>("Type__Lbl").setCaption("Type");
    add<ui::Label>("Srch__Lbl").setCaption("Search for");
    type_.setStyle(ui::vbComboDropdownList);
    type_.addItem("Account");
    type_.addItem("Contact");
    advanced_.setCaption("Advanced &search");
    ok_.setCaption("&OK");
    move(0, 0, 4524, 1896);
    connections_.push_back(onLoad.connect([this] { opening(); }));
    connections_.push_back(onUnload.connect([this](int&) { closing(); }));
    connections_.push_back(advanced_.onClick.connect([this] { skipErrors([this] { advancedSearch(); }); }));
    connections_.push_back(ok_.onClick.connect([this] { skipErrors([this] { ok(); }); }));
    // Searches only when the name box holds text and a type is chosen; the records are fetched as
    // accounts or contacts by the selected type.
    connections_.push_back(picker_.QmNameLostFocus.connect([this] {
        skipErrors([this] {
            if (runtime::trim(picker_.sName()).empty() || type_.listIndex() < 0) return;
            picker_.QMType = type_.text() == "Account" ? searchdlg::Account : searchdlg::Contact;
            picker_.GetRecords();
        });
    }));
    // Escape on any of the three controls unloads the window without OK, and closing then restores
    // the label.
    for (ui::Control* control : std::initializer_list<ui::Control*>{&type_, &advanced_, &ok_}) {
        connections_.push_back(control->onKeyDown.connect([this](int& key, int) {
            if (key == ui::vbKeyEscape) skipErrors([this] { unload(); });
        }));
    }
}

SearchAccount::~SearchAccount() = default;

// Gives the picker the shared database before Load. The type list is preselected from the shared
// typeText; any value other than "Account" selects Contact at index 1.
void SearchAccount::opening() {
    const auto& state = shared();
    skipErrors([&] {
        picker_.setIsDbPassed(true);
        picker_.setDaoDatabase(state.quill.database());
        picker_.Load();
    });
    skipErrors([&] { type_.setListIndex(state.typeText == "Account" ? 0 : 1); });
}

// A cancelled search empties the name picker.
void SearchAccount::advancedSearch() {
    // Without a chosen type no search is made.
    if (type_.listIndex() < 0) return;
    // The engine is created through the registry by class id; an empty result, or one that is not
    // a SearchEngine, raises ObjectNotSet.
    auto engine = std::dynamic_pointer_cast<searchdlg::SearchEngine>(
        runtime::registry().createObject(searchdlg::SearchEngineClassId));
    if (!engine) runtime::raise(runtime::err::ObjectNotSet);
    const bool account = type_.text() == "Account";
    engine->setQMType(account ? searchdlg::Account : searchdlg::Contact);
    engine->setQMSearchField(account ? "Account" : "Contact");
    engine->setIsDbPassed(true);
    engine->setDaoDatabase(shared().quill.database());
    engine->Load();
    // Only a pick made by double-click counts; otherwise the picker gets an empty name and id.
    const bool chosen = engine->CalledFrom() == "DblClick";
    picker_.QMType = account ? searchdlg::Account : searchdlg::Contact;
    picker_.setQMName(chosen ? engine->QMName() : std::string());
    picker_.QMId = chosen ? engine->QMId() : std::string();
    // Unloads the engine's forms after its values have been read.
    engine->UnloadForms();
}

// Writes the pick only when the listing window exists and a name was picked; otherwise it just
// closes. The following unload runs closing, which rewrites the label from the state set here.
void SearchAccount::ok() {
    auto& state = shared();
    auto* list = listingWindow();
    const std::string name = picker_.qmName();
    if (list && !name.empty()) {
        state.typeText = type_.text();
        list->nameLabel().setCaption(name);
        list->nameLabel().setTag(runtime::textOrEmpty(picker_.QMId));
        state.currentCode = runtime::textOrEmpty(picker_.QMId);
        state.name = name;
    }
    unload();
}

// However the window closes, the label holds the record shown unless OK chose another.
void SearchAccount::closing() {
    const auto& state = shared();
    auto* list = listingWindow();
    // Before any Display there is no label to restore.
    if (!list) return;
    list->nameLabel().setTag(state.currentCode);
    list->nameLabel().setCaption(state.name);
}

QMActivityList::QMActivityList() = default;
QMActivityList::~QMActivityList() = default;

std::string QMActivityList::QMName() const { return shared().name; }
// Writes the value both to this object and to the shared state, so a newly created object reads
// back names set through another.
void QMActivityList::setQMName(const std::string& name) { shared().name = name_ = name; }
std::string QMActivityList::QMAccountID() const { return shared().currentCode; }
void QMActivityList::setQMAccountID(const std::string& code) { shared().currentCode = accountId_ = code; }
std::string QMActivityList::QMContactID() const { return shared().contactCode; }
void QMActivityList::setQMContactID(const std::string& code) { shared().contactCode = contactId_ = code; }

// Marks the database as passed and stores it in the shared component database, so the last object
// to set it decides for all.
void QMActivityList::setDaoDatabase(dao::DatabasePtr database) {
    passed_ = true;
    shared().database.setDaoDatabase(std::move(database));
}

// Three separate skipErrors steps, so a failed database load still opens the window.
void QMActivityList::Display() {
    auto& state = shared();
    skipErrors([&] {
        state.database.setIsDbPassed(passed_);
        state.database.load();
    });
    skipErrors([&] {
        // A QMType other than Account or Contact keeps the previous typeText.
        if (QMType == Account) state.typeText = "Account";
        else if (QMType == Contact) state.typeText = "Contact";
    });
    skipErrors([&] {
        // A loaded window is only shown again, not reloaded, so it keeps its caption and list even
        // when the shared state now names another record. A missing or unloaded window is rebuilt,
        // and its load reads the new state.
        if (!state.window || !state.window->isLoaded()) state.window = std::make_unique<FrmActivityList>();
        state.window->show();
    });
}

// The pointer is owned by the shared state and becomes invalid after resetSharedState.
FrmActivityList* listingWindow() { return shared().window.get(); }

// Unloads the window while it still exists, ignoring any error, then drops it and clears the
// database and every code and name.
void resetSharedState() {
    auto& state = shared();
    if (state.window) skipErrors([&] { state.window->unload(); });
    state.window.reset();
    state.database.unload();
    state.currentCode.clear();
    state.contactCode.clear();
    state.name.clear();
    state.typeText.clear();
}

// Built once as a static and used by every object. It exposes the members by name; QMType is read
// from a Variant through toLong and narrowed to int.
const runtime::MemberTable& QMActivityList::memberTable() const {
    using Self = QMActivityList;
    static const runtime::MemberTable table =
        runtime::Members<Self>()
            .property("QMType", &Self::QMType, [](Self& s, const Variant& v) { s.QMType = static_cast<int>(runtime::toLong(v)); })
            .method("Display", &Self::Display)
            .property("QMName", &Self::QMName, &Self::setQMName)
            .property("QMAccountID", &Self::QMAccountID, &Self::setQMAccountID)
            .property("QMContactID", &Self::QMContactID, &Self::setQMContactID)
            .property("DaoDatabase", [](Self&) { return runtime::ObjectPtr(shared().quill.database()); },
                      [](Self& s, const Variant& v) {
                          // A value that does not hold a dao::Database gives a null pointer, which
                          // is still passed on and still marks the database as passed.
                          s.setDaoDatabase(std::dynamic_pointer_cast<dao::Database>(v.asObject()));
                      })
            .property("IsDbPassed", [](Self& s) { return s.passed_; },
                      [](Self& s, const Variant& v) { s.setIsDbPassed(runtime::toBoolean(v)); });
    return table;
}

void registerActivityListClass() {
    // The factory makes a new object on every request, but all of them share the one state.
    runtime::registry().registerClass(ActivityListClassId, [] { return std::make_shared<QMActivityList>(); });
}

}  // namespace activitylist
