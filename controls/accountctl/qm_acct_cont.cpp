/*
 * Shows one account or contact record at a time in labels, with a list grid below whose contents a
 * switch bar picks, plus a third view that totals opportunities. The constructor creates every
 * child control by name; later code finds them again through those names. QMListType selects the
 * view: Display sets up the switches and labels for it, and Load connects the masters, clears the
 * filter, shows the first record and lists the grid. Previous, Next, Go and Advanced Search move
 * the masters' record set, show the current record and then relist the grid with the remembered
 * switch key. The opportunity view builds one where-clause from its status, date and probability
 * choices, and both the summary queries and the grid's SQL use it.
 */
#include "controls/accountctl/qm_acct_cont.h"

#include "common/join_lines.h"
#include "controls/listctl/qm_list_spread.h"
#include "controls/switchbar/ov_switch_bar.h"
#include "datacomp/masters.h"
#include "db/sql_text.h"
#include "dialogs/searchdlg/search_engine.h"
#include "platform/runtime/convert.h"
#include "platform/runtime/datetime.h"
#include "platform/runtime/format.h"
#include "platform/runtime/members.h"
#include "platform/runtime/registry.h"
#include "platform/runtime/skip.h"
#include "platform/runtime/text.h"
#include "platform/ui/date_picker.h"
#include "platform/ui/list_controls.h"
#include "platform/ui/message_box.h"
#include "platform/ui/static_controls.h"
#include "platform/ui/text_box.h"
#include "platform/win/clock.h"

namespace accountctl {

using runtime::skipErrors;
using runtime::Variant;

namespace {

// Caption of the message boxes that go() shows.
constexpr const char* Title = "Quillmark";
// Format pattern given to runtime::format for every amount the opportunity view shows.
constexpr const char* Amount = "##,###.00";
// Fore colours that clickView gives the three view labels: Chosen for the current view and
// NotChosen for the other two. Chosen has the same value as the 128 that Display sets as the
// switch bar's chosen colour.
constexpr ui::Color Chosen = 0x80;
constexpr ui::Color NotChosen = 0xC00000;

// Field lists passed to ChooseFields, one pair per caller: Load uses these two, go() uses the Go
// pair and advancedSearch the Advanced pair.
constexpr const char* AccountLoadFields =
    "AccountId,Account,LastactivityDate,NextActivityDate,BusinessAddress,BusinessAddresscity,BusinessAddressState,"
    "BusinessAddressCountry,BusinessAddressStreet,BusinessAddressPostOfficeBox,BusinessTelePhoneNumber,"
    "Business2TelePhoneNumber,CompanyMainTelephoneNumber,ComputerNetworkName,BusinessFaxNumber,WebAddress,"
    "MailingAddress,Email";
constexpr const char* ContactLoadFields =
    "Contact,Firstname,Lastname,Contactid,BusinessAddressPostOfficeBox,BusinessAddressStreet,BusinessTelephoneNumber,"
    "Business2TelephoneNumber,MobileTelephoneNumber,BusinessFaxNumber,WebPage,Account,Department,Email,AssistantName,"
    "ManagerName,BusinessAddress";
constexpr const char* AccountGoFields =
    "AccountId,AccountName,Account,LastactivityDate,NextActivityDate,BusinessAddress,BusinessAddresscity,"
    "BusinessAddressState,BusinessAddressCountry,BusinessAddressStreet,BusinessAddressPostOfficeBox,"
    "BusinessTelePhoneNumber,Business2TelePhoneNumber,CompanyMainTelephoneNumber,ComputerNetworkName,"
    "BusinessFaxNumber,WebAddress,MailingAddress,Email";
constexpr const char* ContactGoFields =
    "Contact,Firstname,Lastname,Contactid,BusinessAddressPostOfficeBox,BusinessAddressStreet,BusinessTelePhoneNumber,"
    "Business2TelephoneNumber,MobileTelephoneNumber,BusinessFaxNumber,Email,WebPage,Account,Department,AssistantsName,"
    "ManagersName";
constexpr const char* AccountAdvancedFields =
    "AccountId,AccountName,Account,LastactivityDate,NextActivityDate,BusinessAddress,BusinessAddresscity,"
    "BusinessAddressState,BusinessAddressCountry,BusinessAddressStreet,BusinessAddressPostOfficeBox,"
    "BusinessTelePhoneNumber,Business2TelePhoneNumber,CompanyMainTelephoneNumber,ComputerNetworkName,"
    "BusinessFaxNumber";
constexpr const char* ContactAdvancedFields =
    "Contact,Firstname,Lastname,Contactid,BusinessAddressPOBox,BusinessAddressStreet,BusinessPhone,BusinessPhone2,"
    "MobilePhone,BusinessFax,WebPage,Account,Department,Email,AssistantName,ManagerName,BusinessAddress";

// The detail labels: captions of their own, or empty for those a record fills.
constexpr std::pair<const char*, const char*> DetailLabels[] = {
    {"Name__Lbl", ""}, {"Addr__Lbl", ""},  {"Label5", "Tel :"}, {"Tele__Lbl", ""},
    {"Label2", "Fax :"}, {"Faxn__Lbl", ""}, {"Web", ""}, {"Weba__Lbl", ""},
    {"Post", ""}, {"Post__Lbl", ""}, {"Visit", ""}, {"Visi__Lbl", ""},
    {"Last", "Last Activity On:"}, {"Last__Lbl", ""}, {"Mobile", "Modile :"}, {"Mobi__Lbl", ""},
    {"Asst", "Assistant's Name  :"}, {"Asst__Lbl", ""}, {"Mngr", "Manager's Name  :"}, {"Mngr__Lbl", ""},
    {"Note__Lbl", ""},
};
// The labels that clearDetails empties before a record is shown. These are exactly the
// DetailLabels entries with an empty caption, so fixed captions such as "Tel :" survive clearing.
constexpr const char* FilledLabels[] = {"Name__Lbl", "Addr__Lbl", "Tele__Lbl", "Faxn__Lbl", "Weba__Lbl", "Post__Lbl",
                                        "Visi__Lbl", "Last__Lbl", "Mobi__Lbl", "Asst__Lbl", "Mngr__Lbl", "Note__Lbl"};

// Reads a field of the set's current record as text, looked up by property name.
std::string text(const datacomp::RecordSet& set, std::string_view property) {
    return runtime::textOrEmpty(set.field(property));
}

// The lines of an address on one line, ", " between them.
std::string joined(const std::string& value) { return common::joinAddressLines(Variant(value)); }

// Returns empty when the first number is blank, even if the second is not. Returns the first
// number alone when the second is blank, and "first,second" otherwise: ("555 1000", " ") gives
// "555 1000", and ("", "555 2000") gives "".
std::string telephone(const std::string& first, const std::string& second) {
    if (runtime::trim(first).empty()) return {};
    return runtime::trim(second).empty() ? first : first + "," + second;
}

// Null or empty values count as 0, so a sum over no matching rows shows as zero instead of failing
// to convert.
double number(const Variant& value) { return value.isNull() || value.isEmpty() ? 0.0 : runtime::toDouble(value); }

// A date as the engine reads a # literal whatever the user's locale: month, day, year.
std::string dateLiteral(const Variant& value) {
    // Month 4, day 3 gives "#4/3/", then the year and "#". The order does not depend on the user's
    // date settings.
    const runtime::DateValue date = runtime::toDate(value);
    return "#" + std::to_string(runtime::month(date)) + "/" + std::to_string(runtime::day(date)) + "/" +
           std::to_string(runtime::year(date)) + "#";
}

}  // namespace

// Members are initialised in declaration order, and every child is added under the name that get<>
// and label() use later to find it.
QMAcctCont::QMAcctCont()
    : ui::UserControl("QMAcctCont"),
      views_(add<ui::Frame>("Optn__Frm")),
      strip_(add<ui::Frame>("Sear__Frm")),
      search_(add<ui::TextBox>("Srch__Txt")),
      opportunity_(add<ui::Frame>("Oppr__Frm")),
      status_(add<ui::ComboBox>("Stat__Com")),
      percent_(add<ui::ComboBox>("Perc__Com")),
      from_(add<ui::DTPicker>("From__Dtp")),
      to_(add<ui::DTPicker>("Todt__Dtp")),
      switches_(add<switchbar::OVSwitchBar>("OVSwitch1")),
      grid_(add<listctl::QMListSpread>("QMListSpread1")) {
    setBackColor(ui::vbWhite);
    // Adds a named label with its caption. With a container it goes inside that frame; with
    // nullptr it stays directly on this control, which is how the detail labels are placed.
    auto label = [this](const char* name, const char* caption, ui::Control* container) -> ui::Label& {
        auto& made = add<ui::Label>(name);
        made.setCaption(caption);
        if (container) made.setContainer(container);
        return made;
    };
    label("Acct__Img", "Accounts", &views_);
    label("Cont__Img", "Contacts", &views_);
    label("Oppr__Img", "Opportunities", &views_);
    search_.setContainer(&strip_);
    // The four search-strip buttons are labels with no caption, identified only by their tooltips.
    for (auto [name, tip] : {std::pair{"Back__Img", "Previous"}, std::pair{"Forw__Img", "Next"},
                             std::pair{"Goim__Img", "Go"}, std::pair{"Advs__Img", "Advanced Search"}}) {
        label(name, "", &strip_).setToolTipText(tip);
    }
    for (const auto& [name, caption] : DetailLabels) label(name, caption, nullptr);
    for (ui::Control* control : std::initializer_list<ui::Control*>{&status_, &percent_, &from_, &to_}) {
        control->setContainer(&opportunity_);
    }
    for (const char* name : {"GVal__Lbl", "NVal__Lbl", "Prob__Lbl", "Gogo__Img"}) label(name, "", &opportunity_);
    label("net", "net", &opportunity_);
    label("Title", "Opportunities List", &opportunity_);
    status_.setStyle(ui::vbComboDropdownList);
    percent_.setStyle(ui::vbComboDropdownList);
    // The opportunity frame and the switch bar start hidden; Display and clickView show the one
    // the current view needs.
    opportunity_.setVisible(false);
    switches_.move(120, 3840, 7900, 504);
    switches_.setVisible(false);
    grid_.move(0, 4320, 8168, 2100);
    Control::move(0, 0, 8268, 6540);

    // Each handler wrapped this way runs inside skipErrors, so an error raised while handling a
    // click or a resize stops that handler and goes no further.
    auto guarded = [](std::function<void()> step) { return [step = std::move(step)] { skipErrors(step); }; };
    connections_.push_back(get<ui::Label>("Acct__Img").onClick.connect(guarded([this] { clickView(Account); })));
    connections_.push_back(get<ui::Label>("Cont__Img").onClick.connect(guarded([this] { clickView(Contact); })));
    connections_.push_back(get<ui::Label>("Oppr__Img").onClick.connect(guarded([this] { clickView(AllOpportunity); })));
    connections_.push_back(get<ui::Label>("Back__Img").onClick.connect(guarded([this] { previous(); })));
    connections_.push_back(get<ui::Label>("Forw__Img").onClick.connect(guarded([this] { next(); })));
    connections_.push_back(get<ui::Label>("Goim__Img").onClick.connect(guarded([this] { go(); })));
    connections_.push_back(get<ui::Label>("Advs__Img").onClick.connect(guarded([this] { advancedSearch(); })));
    connections_.push_back(get<ui::Label>("Gogo__Img").onClick.connect(guarded([this] { refreshOpportunities(); })));
    // Setting the key to 0 discards double quotes, single quotes and bars, so none of them can get
    // into the search text that go() builds a filter from.
    connections_.push_back(search_.onKeyPress.connect([](int& key) {
        if (key == '"' || key == '\'' || key == '|') key = 0;
    }));
    // The switch bar hands over the clicked switch's code; the second argument is not used.
    connections_.push_back(switches_.Click.connect([this](Variant& code, bool&) {
        skipErrors([&] { switchClicked(code); });
    }));
    connections_.push_back(onResize.connect(guarded([this] { resized(); })));
}

// Closing happens with errors skipped, so destruction does not raise even when the database was
// never opened.
QMAcctCont::~QMAcctCont() { skipErrors([this] { quill_.closeDatabase(); }); }

ui::Label& QMAcctCont::label(std::string_view name) const { return get<ui::Label>(name); }

// The masters object is created through the registry on first use and then cached. If the cast
// fails, ObjectNotSet is raised and masters_ stays null, so the next call tries again.
datacomp::Masters& QMAcctCont::masters() {
    if (!masters_) {
        masters_ = std::dynamic_pointer_cast<datacomp::Masters>(runtime::registry().createObject(datacomp::MastersClassId));
        if (!masters_) runtime::raise(runtime::err::ObjectNotSet);
    }
    return *masters_;
}

// Any view other than Contact, the opportunity view included, gets the accounts set.
datacomp::RecordSet& QMAcctCont::records() {
    if (QMListType == Contact) return *masters().contacts();
    return *masters().accounts();
}

void QMAcctCont::Display() {
    // Inside a step, these four errors are passed over silently and any other error stops the
    // step. step() reports false only when the step was stopped, and Display returns early only if
    // the first step stopped; the second step's result is ignored.
    const runtime::ErrorPolicy policy{.silent = {runtime::err::TypeMismatch, runtime::err::ObjectNotSet,
                                                 runtime::err::InvalidUseOfNull, runtime::err::NoCurrentRecord},
                                      .others = runtime::Unnamed::Stop};
    auto step = [&](const std::function<void()>& work) { return !runtime::runStep(policy, work).stopped; };
    const bool going = step([this] {
        switches_.bUseServerObject = false;
        switches_.InitialiseControl();
        switches_.setSwitchWidth(2000);
        const auto all = switches_.Switches();
        // Removes the switches from last to first, each by its ID, so a removal never shifts the
        // position of a switch still to be removed.
        for (int i = all->Count(); i >= 1; --i) all->Remove(runtime::CollectionIndex(runtime::toText(all->Item(i)->vID())));
        std::vector<std::pair<const char*, const char*>> keys{{"ALL", "All"},       {"ACTY", "Appointments"},
                                                              {"MAIL", "Mails"},    {"DOCU", "Documents"},
                                                              {"NOTE", "Notes"},    {"TASK", "Tasks"}};
        // Only the account view gets the Opportunities and Contacts switches; the other views get
        // the six common ones.
        if (QMListType == Account) {
            keys.emplace_back("OPPR", "Opportunities");
            keys.emplace_back("CONT", "Contacts");
        }
        for (const auto& [key, caption] : keys) all->Add(std::string(key), caption, "", caption);
        switches_.Display();
        switches_.SwitchChosencolor = 128;
    });
    if (!going) return;
    step([this] {
        auto show = [this](std::initializer_list<const char*> names, bool visible) {
            for (const char* name : names) label(name).setVisible(visible);
        };
        if (QMListType == Account) {
            label("Web").setCaption("Web   :");
            label("Post").setCaption("Postal Address   :");
            label("Visit").setCaption("Visiting Address :");
            show({"Asst", "Asst__Lbl", "Mngr", "Mngr__Lbl", "Mobile", "Mobi__Lbl"}, false);
            grid_.QMType = listctl::Account;
        } else if (QMListType == Contact) {
            label("Web").setCaption("E-Mail  :");
            label("Post").setCaption("Company        :");
            label("Visit").setCaption("Department      :");
            show({"Asst", "Asst__Lbl", "Mngr", "Mngr__Lbl", "Mobile", "Mobi__Lbl"}, true);
            grid_.QMType = listctl::Contact;
        }
        // The opportunity view also hides the search strip and the last-activity and manager
        // labels. In the other views the grid is placed 504 below the switch bar's top, which is
        // the bar's height as set in the constructor.
        if (QMListType == AllOpportunity) {
            switches_.setVisible(false);
            opportunity_.setVisible(true);
            show({"Last", "Last__Lbl", "Mngr", "Mngr__Lbl"}, false);
            strip_.setVisible(false);
            grid_.QMType = listctl::AllOpportunities;
        } else {
            opportunity_.setVisible(false);
            switches_.setVisible(true);
            grid_.setTop(switches_.top() + 504);
        }
    });
    step([this] { resized(); });
}

void QMAcctCont::Load() {
    // Each of the three phases runs in its own skipErrors, so the grid is still listed when
    // connecting or reading the records fails.
    skipErrors([this] { masters().MyConnection(); });
    skipErrors([this] {
        if (QMListType == AllOpportunity) return;
        auto& set = records();
        // Filter("") drops any filter left by go() or advancedSearch. An empty set shows nothing,
        // and the previous record's captions stay on screen.
        set.ChooseFields(QMListType == Account ? AccountLoadFields : ContactLoadFields);
        set.Filter("");
        if (set.eof() || (set.bof() && set.eof())) return;
        set.MoveFirst();
        showRecord();
    });
    skipErrors([this] {
        // Load resets the grid to "ALL" or "OPPR" and does not read switchKey_; refreshList is the
        // method that uses the remembered key.
        if (QMListType == AllOpportunity) {
            grid_.QMType = listctl::AllOpportunities;
            grid_.QMOption = "OPPR";
        } else {
            grid_.QMOption = "ALL";
        }
        grid_.bFromHtm = true;
        grid_.List();
    });
}

void QMAcctCont::clearDetails() {
    for (const char* name : FilledLabels) label(name).setCaption("");
}

void QMAcctCont::showRecord() {
    if (QMListType == Contact) showContact();
    else showAccount();
}

void QMAcctCont::showAccount() {
    auto& set = *masters().accounts();
    // With no current record the method returns before clearing anything, so the previous captions
    // stay. Otherwise its id becomes shownCode_ and the grid's QMAccountid, so the next List shows
    // this record's items.
    if (set.eof() || set.bof()) return;
    clearDetails();
    label("Name__Lbl").setCaption(text(set, "Account"));
    label("Addr__Lbl").setCaption(text(set, "BusinessAddress"));
    telephone_ = telephone(text(set, "BusinessPhone"), text(set, "BusinessPhone2"));
    label("Tele__Lbl").setCaption(telephone_);
    label("Faxn__Lbl").setCaption(text(set, "BusinessFax"));
    label("Weba__Lbl").setCaption(text(set, "WebAddress"));
    // The address lines are joined with ", " on one line: "1 Main St\r\nSpringfield\r\n" becomes
    // "1 Main St, Springfield".
    label("Post__Lbl").setCaption(joined(text(set, "MailingAddress")));
    label("Visi__Lbl").setCaption(joined(text(set, "BusinessAddress")));
    label("Last__Lbl").setCaption(text(set, "Lastactivitydate"));
    shownCode_ = text(set, "AccountId");
    label("Note__Lbl").setCaption(masters().accounts()->RetrieveNotes(shownCode_));
    grid_.QMAccountid = shownCode_;
}

// The telephone line goes into its label for a contact as for an account.
void QMAcctCont::showContact() {
    auto& set = *masters().contacts();
    if (set.eof() || set.bof()) return;
    clearDetails();
    // Only the contact's name is trimmed before it is shown.
    label("Name__Lbl").setCaption(runtime::trim(text(set, "Contact")));
    label("Addr__Lbl").setCaption(text(set, "BusinessAddress"));
    telephone_ = telephone(text(set, "BusinessPhone"), text(set, "BusinessPhone2"));
    label("Tele__Lbl").setCaption(telephone_);
    label("Mobi__Lbl").setCaption(text(set, "MobilePhone"));
    label("Faxn__Lbl").setCaption(text(set, "BusinessFax"));
    label("Weba__Lbl").setCaption(text(set, "Email"));
    label("Post__Lbl").setCaption(text(set, "Account"));
    label("Visi__Lbl").setCaption(text(set, "Department"));
    label("Asst__Lbl").setCaption(text(set, "AssistantsName"));
    label("Mngr__Lbl").setCaption(text(set, "ManagersName"));
    label("Last__Lbl").setCaption(text(set, "Lastactivitydate"));
    shownCode_ = text(set, "ContactId");
    label("Note__Lbl").setCaption(masters().contacts()->RetrieveNotes(shownCode_));
    grid_.QMAccountid = shownCode_;
}

// switchKey_ is empty after a view change until a switch is clicked, and then the grid lists
// everything.
void QMAcctCont::refreshList() {
    grid_.QMOption = switchKey_.empty() ? "ALL" : switchKey_;
    grid_.List();
}

// If MovePrevious passes the first record, the set is brought back to the first. When the set is
// already at bof, nothing moves and showRecord returns without changing the labels. The grid
// refresh is a separate step, so it still runs when moving fails.
void QMAcctCont::previous() {
    skipErrors([this] {
        auto& set = records();
        if (!set.bof()) {
            set.MovePrevious();
            if (set.bof()) set.MoveFirst();
        }
        showRecord();
    });
    skipErrors([this] { refreshList(); });
}

// Mirrors previous(): stepping past the last record is undone with MoveLast.
void QMAcctCont::next() {
    skipErrors([this] {
        auto& set = records();
        if (!set.eof()) {
            set.MoveNext();
            if (set.eof()) set.MoveLast();
        }
        showRecord();
    });
    skipErrors([this] { refreshList(); });
}

void QMAcctCont::go() {
    // A blank search box gives a message and changes nothing. Errors raised below reach the
    // caller; the constructor's guarded handler skips them.
    const std::string typed = runtime::trim(search_.text());
    if (typed.empty()) {
        ui::msgBox("Enter search character(s).", ui::vbInformation, Title);
        return;
    }
    auto& set = records();
    if (QMListType == Contact) set.setField("FirstName", typed);
    set.ChooseFields(QMListType == Contact ? ContactGoFields : AccountGoFields);
    const std::string field = QMListType == Contact ? "Firstname" : "Account";
    // A lone "*" removes the filter. Any other text becomes a like pattern with "*" appended, so
    // it matches names that start with the text: "Mü" gives Account like the quoted "Mü*". The
    // pattern is built from the untrimmed box text, so spaces typed before the text stay in it.
    set.Filter(typed == "*" ? std::string() : field + " like " + db::sqlText(search_.text() + "*"));
    if (set.eof()) {
        ui::msgBox(QMListType == Contact ? "There is no matching Contact" : "There is no matching Account",
                   ui::vbInformation, Title);
        return;
    }
    // Only the accounts set is moved to its first record here before the record is shown.
    if (QMListType != Contact) set.MoveFirst();
    showRecord();
    refreshList();
}

void QMAcctCont::advancedSearch() {
    skipErrors([this] {
        const bool contact = QMListType == Contact;
        auto engine = std::dynamic_pointer_cast<searchdlg::SearchEngine>(
            runtime::registry().createObject(searchdlg::SearchEngineClassId));
        if (!engine) runtime::raise(runtime::err::ObjectNotSet);
        engine->setQMType(contact ? searchdlg::Contact : searchdlg::Account);
        engine->setQMSearchField(contact ? "Contact" : "Account");
        engine->setQMSearch(search_.text());
        engine->setQMSearchOper(searchdlg::QMLike);
        engine->Load();
        // An id is taken only when the engine reports it was closed by "DblClick". Otherwise
        // chosen is empty, and the filter then compares the id field with empty text.
        const std::string chosen = engine->CalledFrom() == "DblClick" ? engine->QMId() : std::string();
        engine->UnloadForms();
        auto& set = records();
        set.ChooseFields(contact ? ContactAdvancedFields : AccountAdvancedFields);
        set.Filter(std::string(contact ? "Contactid = " : "AccountID =") + db::sqlText(chosen) + " ");
        if (!set.eof()) showRecord();
    });
    skipErrors([this] { refreshList(); });
}

void QMAcctCont::switchClicked(const Variant& code) {
    // Every view except Contact lists the grid as accounts. The key is kept in switchKey_ so later
    // navigation relists the same switch.
    grid_.QMType = QMListType == Contact ? listctl::Contact : listctl::Account;
    grid_.QMOption = runtime::textOrEmpty(code);
    switchKey_ = grid_.QMOption;
    grid_.List();
}

void QMAcctCont::clickView(int view) {
    // Exactly one of the three labels gets Chosen: the one whose view matches.
    const ui::Color colours[] = {view == Account ? Chosen : NotChosen, view == Contact ? Chosen : NotChosen,
                                 view == AllOpportunity ? Chosen : NotChosen};
    const char* names[] = {"Acct__Img", "Cont__Img", "Oppr__Img"};
    for (int i = 0; i < 3; ++i) label(names[i]).setForeColor(colours[i]);
    // Going to the account or contact view shows again the labels that the opportunity view hid
    // and clears switchKey_. QMListType is set before Display and Load, because both branch on it.
    if (view != AllOpportunity) {
        opportunity_.setVisible(false);
        for (const char* name : {"Last", "Last__Lbl", "Mngr", "Mngr__Lbl"}) label(name).setVisible(true);
        strip_.setVisible(true);
        QMListType = view;
        switchKey_.clear();
        Display();
        Load();
        return;
    }
    opportunity_.setVisible(true);
    for (const char* name : {"Last", "Last__Lbl", "Mngr", "Mngr__Lbl"}) label(name).setVisible(false);
    strip_.setVisible(false);
    switches_.setVisible(false);
    // The opportunity path does not call Display. summarise sets the grid's SQL before QMListType
    // changes and before Load lists it.
    skipErrors([this] { quill_.openDatabase(); });
    skipErrors([this] { fillFilterLists(); });
    skipErrors([this] { summarise(); });
    QMListType = AllOpportunity;
    Load();
}

// Each opening fills both lists afresh: the probabilities are not added a second time.
void QMAcctCont::fillFilterLists() {
    // Both lists are cleared before they are filled, so reopening the view does not duplicate
    // entries. The status list holds the QMCONTROL values of type Status and selects the first
    // one, if there is one.
    status_.clear();
    auto rows = quill_.database()->CreateSnapshot("Select Value from QMCONTROL where type = 'Status'");
    for (; !rows->Eof(); rows->MoveNext()) status_.addItem(runtime::textOrEmpty(rows->Fields()[0].Value()));
    rows->Close();
    if (status_.listCount() > 0) status_.setListIndex(0);
    percent_.clear();
    for (int i = 1; i <= 10; ++i) percent_.addItem(std::to_string(i) + "0 %");
    percent_.setListIndex(0);
    // The first three characters of the chosen entry are read as a number: "10 %" gives "10 " and
    // so 10, while "100 %" gives 100.
    threshold_ = static_cast<int>(runtime::val(runtime::left(percent_.text(), 3)));
    // The date range runs from today to 30 days later, counted in date serial numbers.
    from_.setValue(runtime::DateValue{win::today().serial});
    to_.setValue(runtime::DateValue{win::today().serial + 30});
}

std::string QMAcctCont::condition() const {
    // The status is trimmed and quoted, both dates are # literals, and the probability test is
    // strict: with threshold 10, the clause ends "Probability > 10", which leaves out
    // opportunities at exactly 10.
    return " where Status = " + db::sqlText(runtime::trim(status_.text())) + " and (Expecteddate >= " +
           dateLiteral(from_.value()) + " and Expecteddate <= " + dateLiteral(to_.value()) +
           ") and Probability > " + std::to_string(threshold_);
}

void QMAcctCont::summarise() {
    const std::string c = condition();
    auto& database = *quill_.database();
    // Returns the first row's field values, or an empty vector when the query yields no rows;
    // callers treat a missing value as zero.
    auto first = [&](const std::string& sql) {
        auto rows = database.CreateSnapshot(sql);
        std::vector<Variant> values;
        if (!rows->Eof()) {
            for (int i = 0; i < rows->Fields().Count(); ++i) values.push_back(rows->Fields()[i].Value());
        }
        rows->Close();
        return values;
    };
    // Each figure is computed in its own skipErrors, so a failing query leaves the earlier totals_
    // and captions as they were.
    skipErrors([&] {
        const auto sums = first("Select sum(Value) as OpprValue,sum(value * Probability/100) as AvgValue from QMOPPORTUNITY" +
                                c + " ");
        // Gross is the sum of Value, and net is the sum weighted by Probability/100. The shown
        // percentage is net/gross*100, so gross 1000 and net 250 give 25. Totals that are zero or
        // below show as "0".
        const double gross = sums.empty() ? 0 : number(sums[0]);
        const double net = sums.size() < 2 ? 0 : number(sums[1]);
        totals_.gross = gross > 0 ? runtime::format(gross, Amount) : "0";
        totals_.net = net > 0 ? runtime::format(net, Amount) : "0";
        totals_.probability = gross > 0 ? runtime::format(net / gross * 100, Amount) + " %." : "0 %.";
        label("GVal__Lbl").setCaption(totals_.gross);
        label("NVal__Lbl").setCaption(totals_.net);
        label("Prob__Lbl").setCaption(totals_.probability);
    });
    skipErrors([&] {
        // Counts the matching opportunities whose contactid is empty or null. The sentence picks
        // its wording for 0, 1 or more, and the trailing "\r\n" puts the next sentence on a new
        // line in Note__Lbl.
        const auto count = first("Select count(*) as NoRec from QMOPPORTUNITY" + c +
                                 " and (contactid='' or isnull(contactid))");
        const long n = count.empty() ? 0 : static_cast<long>(number(count[0]));
        totals_.withoutContact = n == 0   ? "There is no Opportunity with Contact."
                                 : n == 1 ? "There is 1 opportunity for which there is no Contact."
                                          : "There are " + std::to_string(n) + " opportunities where there is no Contact.";
        totals_.withoutContact += "\r\n";
    });
    skipErrors([&] {
        // Both queries add "Value> 200000" to the shared clause. The sentence gives the count and
        // the probability-weighted net of those opportunities only.
        const auto sum = first("Select sum(Value * Probability/100) as NetVal from QMOPPORTUNITY" + c + " and Value> 200000");
        const double netLarge = sum.empty() ? 0 : number(sum[0]);
        const std::string netText = netLarge > 0 ? runtime::format(netLarge, Amount) : "0";
        const auto count = first("Select count(*) as NoRec from QMOPPORTUNITY" + c + " and Value> 200000");
        const long n = count.empty() ? 0 : static_cast<long>(number(count[0]));
        totals_.large = n == 0   ? "There is no opportunity worth over 200,000.00 gross. "
                        : n == 1 ? "One opportunity worth over 200,000.00 gross and net of " + netText + "."
                                 : std::to_string(n) + " opportunities worth over 200,000.00 gross and net of " + netText + ".";
    });
    // The two sentences are shown where the notes of a record would be.
    skipErrors([&] { label("Note__Lbl").setCaption(totals_.withoutContact + totals_.large); });
    // The grid lists the same opportunities the totals describe, ordered by expected date.
    grid_.QMGetSql = "Select * from QMOPPORTUNITY" + c + " order by expecteddate";
}

void QMAcctCont::refreshOpportunities() {
    skipErrors([this] {
        // Opens the database only if it is not open yet. The threshold is read again from the
        // current choice, while the status and dates are read directly when condition() builds the
        // clause.
        if (!quill_.database()) quill_.openDatabase();
        threshold_ = static_cast<int>(runtime::val(runtime::left(percent_.text(), 3)));
    });
    skipErrors([this] { summarise(); });
    Load();
}

// Every placement has its own skipErrors, and std::max keeps positions and widths from going
// negative on a narrow control.
void QMAcctCont::resized() {
    const double w = width(), h = height();
    skipErrors([&] { views_.setLeft(std::max(0.0, w / 2 - views_.width() / 2 - 200)); });
    skipErrors([&] { opportunity_.setWidth(std::max(0.0, w - 200)); });
    skipErrors([&] { strip_.setLeft(std::max(0.0, w - strip_.width() - 200)); });
    // The switch bar and grid widths are set only when the control is wide enough for their
    // margins.
    if (w >= 200) skipErrors([&] { switches_.setWidth(w - 200); });
    if (w >= 100) skipErrors([&] { grid_.setWidth(w - 100); });
    skipErrors([&] {
        // The grid gets whatever height is left after 5000, rounded down to whole rows of 240 and
        // then reduced by 70. With h = 6540: 1540 is 6.42 rows, giving 6*240-70 = 1370. When the
        // rows come out whole, as with 480, the height is kept without the 70, and below 5000 it
        // is 0.
        double height = std::max(0.0, h - 5000);
        const double rows = height / 240;
        if (rows != static_cast<double>(static_cast<long>(rows))) height = static_cast<double>(static_cast<long>(rows)) * 240 - 70;
        grid_.setHeight(std::max(0.0, height));
    });
}

const runtime::MemberTable& QMAcctCont::memberTable() const {
    using Self = QMAcctCont;
    // Built once and shared. It adds QMListType, whose setter converts the value through toLong,
    // and the Display and Load methods to the members UserControl already exposes by name.
    static const runtime::MemberTable table =
        runtime::Members<Self>(UserControl::memberTable())
            .property("QMListType", &Self::QMListType,
                      [](Self& c, const Variant& v) { c.QMListType = static_cast<int>(runtime::toLong(v)); })
            .method("Display", &Self::Display)
            .method("Load", &Self::Load);
    return table;
}

void registerAcctContClass() {
    // Each creation under AcctContClassId makes a new control.
    runtime::registry().registerClass(AcctContClassId, [] { return std::make_shared<QMAcctCont>(); });
}

}  // namespace accountctl
