/*
 * Name picker control: a text box filling the control whose edits and focus loss drive a lookup of
 * the typed prefix in QMAccount or QMContact. GetRecords queries synchronised records whose name
 * is LIKE the trimmed text followed by *, narrowed to QMAccountId for contacts, and takes a single
 * match at once. No match, several matches or a leading * hand the text to a search engine object
 * created through the registry. setQMName and textChanged keep the stored name, QMId and the box's
 * text in step. A database must be handed in or loaded before a lookup; otherwise the lookup ends
 * at its boundary without a result.
 */
#include "controls/namectl/qm_name.h"

#include "common/form_names.h"
#include "db/sql_text.h"
#include "platform/runtime/boundary.h"
#include "platform/runtime/convert.h"
#include "platform/runtime/members.h"
#include "platform/runtime/registry.h"
#include "platform/runtime/skip.h"
#include "platform/runtime/text.h"
#include "platform/ui/text_box.h"

namespace namectl {

namespace {

// Load and GetRecords pass over these and end quietly at any other failure.
void passHarmless(const std::function<void()>& step) {
    runtime::skipErrors({runtime::err::TypeMismatch, runtime::err::InvalidUseOfNull, runtime::err::NoCurrentRecord},
                        step);
}

}  // namespace

// Every handler runs under skipErrors, so a failure inside it never propagates out of the event.
// The resize handler keeps the box covering the whole control.
QMName::QMName() : ui::UserControl("QMName"), box_(add<ui::TextBox>("Name__Txt")) {
    Control::move(0, 0, 2295, 285);
    box_.move(0, 0, width(), height());
    box_.setFont({.name = "Tahoma", .size = 8.4, .bold = false, .italic = false, .underline = false});
    changed_ = box_.onChange.connect([this] { runtime::skipErrors([this] { textChanged(); }); });
    left_ = box_.onLostFocus.connect([this] { runtime::skipErrors([this] { focusLeft(); }); });
    resized_ = onResize.connect([this] { runtime::skipErrors([this] { box_.move(0, 0, width(), height()); }); });
}

QMName::~QMName() = default;

// Raises ObjectNotSet without a database. When GetRecords calls it, its boundary swallows the
// error after storedName_ was already cleared, so such a lookup changes neither the box nor QMId.
dao::Database& QMName::database() const {
    if (!quill_.database()) runtime::raise(runtime::err::ObjectNotSet);
    return *quill_.database();
}

void QMName::QMInitialise() { storedName_.clear(); }

void QMName::Load() {
    runtime::atBoundary(runtime::writeNoLine, [this] { passHarmless([this] { database_.load(); }); });
}

// textChanged ignores every change while the tag is N; after any read the tag is Y.
std::string QMName::qmName() {
    box_.setTag("N");
    std::string name = storedName_;
    box_.setTag("Y");
    return name;
}

// storedName_ is set before the text, so the onChange that setText fires finds the trimmed text
// equal to the stored name and keeps it.
void QMName::setQMName(const std::string& name) {
    storedName_ = name;
    box_.setText(name);
}

std::string QMName::sName() const { return box_.text(); }

// Example: with Omega resolved, typing x gives xOmega, which differs from Omega, so only the
// stored name is forgotten and QMId stays 1003. In Outlook mode an emptied box instead resets QMId
// to an empty Variant at once, and the follow-up GetRecords stops at the empty text.
void QMName::textChanged() {
    if (box_.tag() == "N") return;
    const std::string typed = runtime::trim(box_.text());
    if (outlook_ && typed.empty()) {
        QMId = runtime::Variant();
        setQMName("");
        focusLeft();
    } else if (typed != runtime::trim(storedName_)) {
        storedName_.clear();
    }
}

void QMName::focusLeft() {
    if (outlook_) GetRecords();
    else QmNameLostFocus.raise();
}

void QMName::GetRecords() {
    runtime::atBoundary(runtime::writeNoLine, [this] {
        // Types other than Account and Contact keep the name and id fields of the previous lookup.
        const bool contacts = QMType == searchdlg::Contact;
        if (QMType == searchdlg::Account || contacts) {
            nameField_ = contacts ? "Contact" : "Account";
            idField_ = contacts ? "ContactID" : "AccountID";
        }
        storedName_.clear();
        const std::string text = runtime::trim(box_.text());
        if (text.empty()) return;
        // A leading * skips the query and always opens the window.
        if (text.front() == '*') return searchWindow(text, true);

        // Example: a typed '  O'N ' becomes LIKE of O'N*, quoted by sqlText, over QMAccount. A
        // contact lookup reads Contact and ContactID from QMContact instead.
        lookupQuery_ = "Select " + nameField_ + "," + idField_ + (contacts ? " from QMContact" : " from QM" + nameField_) +
                       " where " + nameField_ + " LIKE " + db::sqlText(text + "*") + " and Issynchronised = '1'";
        const std::string accountId = runtime::textOrEmpty(QMAccountId);
        if (contacts && !accountId.empty()) lookupQuery_ += " and AccountID = " + db::sqlText(accountId);
        if (lookup_) runtime::skipErrors([this] { lookup_->Close(); });
        lookup_.reset();
        lookup_ = database().CreateSnapshot(lookupQuery_);
        if (lookup_->Eof()) return searchWindow(text, false);
        // Moving to the last record and back makes RecordCount count the whole snapshot rather
        // than only the records visited so far.
        passHarmless([this] {
            lookup_->MoveLast();
            lookup_->MoveFirst();
        });
        const std::string name = runtime::textOrEmpty((*lookup_)[nameField_].Value());
        // Two matches, such as O'Neil Ltd and Omega for O, or a match with an empty name, go to
        // the window instead.
        if (lookup_->RecordCount() == 1 && !name.empty()) {
            QMId = runtime::textOrEmpty((*lookup_)[idField_].Value());
            setQMName(name);
        } else {
            searchWindow(text, false);
        }
    });
}

void QMName::searchWindow(const std::string& text, bool asked) {
    if (!engine_) {
        engine_ = std::dynamic_pointer_cast<searchdlg::SearchEngine>(
            runtime::registry().createObject(searchdlg::SearchEngineClassId));
        if (!engine_) runtime::raise(runtime::err::TypeMismatch);
    }
    engine_->setQMType(QMType);
    engine_->setQMSearchOper(searchdlg::QMLike);
    engine_->setQMSearchField(nameField_);
    engine_->setQMSearch(text);
    // Always, so that an earlier lookup's account never limits this one.
    engine_->setQMAccountId(runtime::textOrEmpty(QMAccountId));
    engine_->setIsDbPassed(true);
    engine_->setDaoDatabase(quill_.database());
    engine_->Load();
    // With a leading *, only a double-click pick is taken, and a cancel leaves the typed text and
    // QMId alone. Otherwise the engine's name and id are copied even on cancel, which empties
    // both.
    if (asked && engine_->CalledFrom() != "DblClick") return;
    setQMName(engine_->QMName());
    // QMId is set after setQMName because an empty name fires textChanged, which in Outlook mode
    // resets QMId; assigning it afterwards leaves the engine's value.
    QMId = engine_->QMId();
}

void QMName::unloadForms() {
    if (lookup_) runtime::skipErrors([this] { lookup_->Close(); });
    lookup_.reset();
    runtime::skipErrors([this] { database_.unload(); });
}

const runtime::MemberTable& QMName::memberTable() const {
    using runtime::Variant;
    // Built once on first call and shared by every instance. QMType goes through toLong, QMName
    // maps to qmName and setQMName, and sName has no setter.
    static const runtime::MemberTable table =
        runtime::Members<QMName>(UserControl::memberTable())
            .property("QMType", &QMName::QMType, [](QMName& c, const Variant& v) { c.QMType = static_cast<int>(runtime::toLong(v)); })
            .property("QMId", &QMName::QMId, [](QMName& c, const Variant& v) { c.QMId = v; })
            .property("QMAccountId", &QMName::QMAccountId, [](QMName& c, const Variant& v) { c.QMAccountId = v; })
            .property("QMSearchField", &QMName::QMSearchField, [](QMName& c, const Variant& v) { c.QMSearchField = v; })
            .method("QMInitialise", &QMName::QMInitialise)
            .method("Load", &QMName::Load)
            .method("GetRecords", &QMName::GetRecords)
            .property("QMName", &QMName::qmName, &QMName::setQMName)
            .property("sName", &QMName::sName)
            .property("DaoDatabase", [](QMName& c) { return runtime::ObjectPtr(c.quill_.database()); },
                      &QMName::setDaoDatabase)
            .method("unloadForms", &QMName::unloadForms)
            .property("IsDbPassed", &QMName::isDbPassed, &QMName::setIsDbPassed)
            .property("QMOutlook", &QMName::qmOutlook, &QMName::setQMOutlook);
    return table;
}

void registerQMNameClass() {
    runtime::registry().registerClass(common::form::NamePickerClassId, [] { return std::make_shared<QMName>(); });
}

}  // namespace namectl
