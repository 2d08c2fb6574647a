/*
 * RecordSet drives one record kind over three Mediators. definitions_ reads the kind's QMFIELD
 * rows into UserDefField once at construction, check_ looks field names up in QMFIELD, and data_
 * holds the rows chosen by Filter. ChooseFields must come first, because it builds the SQL column
 * list and the name list, and Filter reports code 1004 without it. Each move reloads values_, one
 * text per field property, and property names the member table does not know fall through to those
 * values. WithNotes adds a Notes text looked up in the mail application's contacts.
 */
#include "datacomp/record_sets.h"

#include "datacomp/condition.h"
#include "datacomp/record_kinds.h"
#include "db/sql_text.h"
#include "platform/outlook/folder.h"
#include "platform/outlook/item.h"
#include "platform/outlook/items.h"
#include "platform/outlook/namespace.h"
#include "platform/outlook/session/application.h"
#include "platform/runtime/convert.h"
#include "platform/runtime/error.h"
#include "platform/runtime/members.h"
#include "platform/runtime/registry.h"
#include "platform/runtime/skip.h"
#include "platform/runtime/text.h"
#include "platform/ui/message_box.h"

namespace datacomp {

using runtime::Variant;

namespace {

// Every reported error carries this text as its source.
constexpr const char* ErrorSourceName = "VIZIDAVIVA";
constexpr std::string_view AccountsFolderName = "Quillmark Accounts";

// The steps of ChooseFields, the definitions and the row load pass over these and go on.
const std::initializer_list<int> Harmless = {runtime::err::TypeMismatch, runtime::err::InvalidUseOfNull,
                                             runtime::err::NoCurrentRecord};

// Splits at every comma without trimming, so "A,,B" gives A, an empty part and B. An empty list
// gives one empty part, and a trailing comma gives a final empty one.
std::vector<std::string> partsOf(const std::string& list) {
    std::vector<std::string> parts;
    std::size_t start = 0;
    for (;;) {
        const std::size_t comma = list.find(',', start);
        parts.push_back(list.substr(start, comma == std::string::npos ? std::string::npos : comma - start));
        if (comma == std::string::npos) return parts;
        start = comma + 1;
    }
}

// The name a column is offered under: without "/" and "-", in capitals.
std::string offeredCapitals(std::string_view column) {
    std::string name;
    for (char c : column) {
        if (c != '/' && c != '-' && c != '[' && c != ']') name += c;
    }
    return runtime::ucase(name);
}

// Quietly ends at any failure but the harmless ones, which pass over their step.
void quietly(const std::function<void()>& work) { runtime::skipErrors(work); }

}  // namespace

// Positions count from 1. Each ErrorTexts reads one member of every error, chosen by part_, from
// the shared list, so ErrorCode and ErrorDescription stay in step.
std::string ErrorTexts::Item(int position) const {
    if (position < 1 || position > Count()) runtime::raise(runtime::err::SubscriptOutOfRange);
    return (*errors_)[static_cast<std::size_t>(position - 1)].*part_;
}

const runtime::MemberTable& ErrorTexts::memberTable() const {
    static const runtime::MemberTable table =
        runtime::Members<ErrorTexts>().method("Item", &ErrorTexts::Item).property("Count", &ErrorTexts::Count);
    return table;
}

// values_ starts with one empty text per field property. Definitions are read at once, and a
// failure stops the reading, leaving UserDefField as far as it got.
RecordSet::RecordSet(const RecordKind& kind, DatabaseSource database)
    : kind_(kind),
      database_(std::move(database)),
      definitions_(std::make_shared<Mediator>()),
      check_(std::make_shared<Mediator>()),
      data_(std::make_shared<Mediator>()),
      values_(kind.fields.size(), Variant(std::string())) {
    quietly([this] { readDefinitions(); });
}

void RecordSet::report(std::string code, std::string description) {
    errors_->push_back({.code = std::move(code), .description = std::move(description), .source = ErrorSourceName});
}

void RecordSet::readDefinitions() {
    definitions_->setDatabase(database_());
    definitions_->CreateRecordset("Select * from QMFIELD where Type = " + db::sqlText(kind_.type));
    for (definitions_->MoveFirst(); !definitions_->eof(); definitions_->MoveNext()) {
        const auto row = definitions_->Colln();
        auto text = [&](const char* name) {
            const auto entry = row->Item(name);
            return entry ? runtime::textOrEmpty(entry->sFieldValue) : std::string();
        };
        const std::string fieldName = text("FieldName");
        // Only rows whose FieldName has '0' as its third character are taken: UD01 is kept, while
        // UD10 and anything shorter than three characters are skipped.
        if (fieldName.size() < 3 || fieldName[2] != '0') continue;
        const std::string display = text("XRFLNM");
        // The last argument is the display text trimmed, while the second keeps it as stored.
        userDefField_->Add(kind_.codeFromXrdbfl ? text("XRDBFL") : fieldName, display, Variant(), text("XRFLTP"),
                           text("XRFLEN"), runtime::trim(display));
    }
    definitions_->Clos();
}

// Matching uses the trimmed capitals, but a name the map does not list is returned exactly as
// passed, untrimmed and in its own case.
std::string RecordSet::MapFieldName(std::string_view name) const {
    const std::string capitals = runtime::ucase(runtime::trim(name));
    for (const auto& [requested, written] : kind_.mappedNames) {
        if (capitals == requested) return std::string(written);
    }
    return std::string(name);
}

// Property names are searched before columns, so a name that is one field's property and another
// field's offered column resolves to the property.
std::optional<std::size_t> RecordSet::fieldIndex(std::string_view name) const {
    const std::string capitals = runtime::ucase(runtime::trim(name));
    for (std::size_t i = 0; i < kind_.fields.size(); ++i) {
        if (runtime::ucase(kind_.fields[i].property) == capitals) return i;
    }
    for (std::size_t i = 0; i < kind_.fields.size(); ++i) {
        if (offeredCapitals(kind_.fields[i].column) == capitals) return i;
    }
    return std::nullopt;
}

// Tries up to three spellings in order: the name as given, the offered column of the field it
// matches and the offered form of its mapped name. Each is checked by its own QMFIELD query, and
// QMFIELD's spelling of the first one found is returned, or empty when none is. For BUSINESSFAX on
// accounts the candidates are BUSINESSFAX, then BUSINESSFAXNUMBER.
std::string RecordSet::offeredName(const std::string& requested) const {
    std::vector<std::string> candidates{requested};
    if (const auto index = fieldIndex(requested)) candidates.push_back(offeredCapitals(kind_.fields[*index].column));
    const std::string mapped = MapFieldName(requested);
    if (mapped != requested) candidates.push_back(offeredCapitals(mapped));
    for (const auto& candidate : candidates) {
        std::string found;
        check_->setDatabase(database_());
        // Both the type and the name go through db::sqlText, so the lookup is one literal
        // comparison each.
        check_->CreateRecordset("Select FieldName from QMFIELD where Type = " + db::sqlText(kind_.type) +
                                " and FieldName = " + db::sqlText(candidate));
        check_->MoveFirst();
        if (!check_->eof()) {
            if (const auto entry = check_->Colln()->Item("FieldName")) found = runtime::textOrEmpty(entry->sFieldValue);
        }
        check_->Clos();
        if (!found.empty()) return found;
    }
    return {};
}

// Both lists are rebuilt on each call. An empty input takes every QMFIELD name of the kind.
// Otherwise nameList_ keeps the text as given while columnList_ gets only the parts QMFIELD knows,
// so the two lists can differ in length.
void RecordSet::ChooseFields(const std::string& dispFields) {
    columnList_.clear();
    nameList_.clear();
    quietly([&] {
        if (runtime::trim(dispFields).empty()) {
            check_->setDatabase(database_());
            check_->CreateRecordset("Select FieldName from QMFIELD where Type = " + db::sqlText(kind_.type));
            for (check_->MoveFirst(); !check_->eof(); check_->MoveNext()) {
                runtime::skipErrors(Harmless, [&] {
                    const auto entry = check_->Colln()->Item("FieldName");
                    const std::string name = entry ? runtime::textOrEmpty(entry->sFieldValue) : std::string();
                    if (name.empty()) return;
                    columnList_ += MapFieldName(name) + ",";
                    nameList_ += name + ",";
                });
            }
            check_->Clos();
            // Drops the trailing comma left by the loop.
            if (!nameList_.empty()) nameList_.pop_back();
        } else {
            nameList_ = dispFields;
            for (const auto& part : partsOf(dispFields)) {
                runtime::skipErrors(Harmless, [&] {
                    // Each part is trimmed and capitalised before lookup, and a part QMFIELD does
                    // not know adds nothing.
                    const std::string offered = offeredName(runtime::ucase(runtime::trim(part)));
                    if (!offered.empty()) columnList_ += MapFieldName(offered) + ",";
                });
            }
        }
    });
    // An empty column list is reported as 1005 and leaves Filter refusing until a later call
    // succeeds.
    if (columnList_.empty()) report("1005", "Invalid Field in ChooseFields ");
    else columnList_.pop_back();
}

void RecordSet::Filter(const std::string& searchString) {
    if (columnList_.empty()) return report("1004", "ChooseFields before Filtering ");
    // With condition C on accounts this gives Select cols from QMACCOUNT where (C) and
    // IsSynchronised = '1' Order by account. The parentheses keep an OR inside C from escaping the
    // synchronised test.
    auto statementFor = [this](const std::string& condition) {
        std::string from = " from " + std::string(kind_.table);
        if (!condition.empty()) {
            from += " where (" + condition + ")";
            if (kind_.synchronisedOnly) from += " and IsSynchronised = '1'";
        } else if (kind_.synchronisedOnly) {
            from += " where IsSynchronised = '1'";
        }
        return "Select " + columnList_ + from + std::string(kind_.orderBy);
    };
    auto open = [this](const std::string& statement) {
        data_->setDatabase(database_());
        data_->CreateRecordset(statement);
        // statement_ is set only after the dynaset opened.
        statement_ = statement;
    };
    try {
        // Any other runtime error from conditionOf or from the engine shows "Invalid Sql" and
        // returns, leaving data_ on its previous result. TypeMismatch retries without a condition,
        // and InvalidUseOfNull or NoCurrentRecord go on to the first move.
        open(statementFor(conditionOf(searchString, [this](std::string_view name) { return MapFieldName(name); })));
    } catch (const runtime::RuntimeError& error) {
        if (error.number() == runtime::err::TypeMismatch) {
            // skipErrors gives true when the retry failed, and then nothing more is done.
            if (runtime::skipErrors([&] { open(statementFor({})); })) return;
        } else if (error.number() != runtime::err::InvalidUseOfNull && error.number() != runtime::err::NoCurrentRecord) {
            ui::msgBox("Invalid Sql", ui::vbOKOnly);
            return;
        }
    }
    // This is also reached after a passed-over error, when data_ may still hold an earlier result.
    data_->MoveFirst();
    quietly([this] { loadRow(); });
}

void RecordSet::loadRow() {
    // Values are reset to empty text first, so a position past either end reads all empty.
    std::fill(values_.begin(), values_.end(), Variant(std::string()));
    if (data_->bof() || data_->eof()) return;
    // Only fields named in nameList_ are filled. A name that matches no property or column is
    // skipped, but a field missing from the row ends the load and leaves the later ones empty.
    for (const auto& name : partsOf(nameList_)) {
        const auto index = fieldIndex(name);
        if (!index) continue;
        // Colln is looked up by the column as the field list writes it, such as E-mail for Email.
        const auto entry = data_->Colln()->Item(std::string(kind_.fields[*index].column));
        if (!entry) return;
        values_[*index] = runtime::textOrEmpty(entry->sFieldValue);
    }
}

void RecordSet::MoveFirst() {
    data_->MoveFirst();
    quietly([this] { loadRow(); });
}

void RecordSet::MoveNext() {
    // Unlike the other moves, MoveNext passes over the Mediator's end-of-rows error, so stepping
    // past the last row gives empty values instead of raising.
    runtime::skipErrors([this] { data_->MoveNext(); });
    quietly([this] { loadRow(); });
}

void RecordSet::MovePrevious() {
    data_->MovePrevious();
    quietly([this] { loadRow(); });
}

void RecordSet::MoveLast() {
    data_->MoveLast();
    quietly([this] { loadRow(); });
}

void RecordSet::Clos() { data_->Clos(); }

Variant RecordSet::field(std::string_view property) const {
    const auto index = fieldIndex(property);
    // A field found only through its column is refused: field and setField accept only the
    // property's own name, in any case and with blanks around it, so BusinessFaxNumber raises
    // NotSupported.
    if (!index || runtime::ucase(kind_.fields[*index].property) != runtime::ucase(runtime::trim(property))) {
        runtime::raise(runtime::err::NotSupported);
    }
    return values_[*index];
}

void RecordSet::setField(std::string_view property, const Variant& value) {
    const auto index = fieldIndex(property);
    if (!index || runtime::ucase(kind_.fields[*index].property) != runtime::ucase(runtime::trim(property))) {
        runtime::raise(runtime::err::NotSupported);
    }
    // Only the held value changes; nothing here writes to the database.
    values_[*index] = value;
}

Variant RecordSet::getProperty(std::string_view name) {
    // Declared members take precedence, so a field whose property shares a member's name is not
    // reachable this way.
    if (auto value = memberTable().tryGet(*this, name)) return *value;
    return field(name);
}

void RecordSet::setProperty(std::string_view name, const Variant& value) {
    if (memberTable().trySet(*this, name, value)) return;
    setField(name, value);
}

Variant RecordSet::invoke(std::string_view method, std::vector<Variant>& args) {
    // Only member-table methods can be invoked; field names are not methods.
    return memberTable().invoke(*this, method, args);
}

const runtime::MemberTable& RecordSet::memberTable() const {
    using Self = RecordSet;
    static const runtime::MemberTable table =
        runtime::Members<Self>()
            .property("ErrorCode", [](Self& s) { return runtime::ObjectPtr(s.ErrorCode()); })
            .property("ErrorDescription", [](Self& s) { return runtime::ObjectPtr(s.ErrorDescription()); })
            .property("ErrorSource", [](Self& s) { return runtime::ObjectPtr(s.ErrorSource()); })
            .property("Mode", &Self::Mode, [](Self& s, const Variant& v) { s.Mode = runtime::textOrEmpty(v); })
            .property("Salesperson", &Self::Salesperson, [](Self& s, const Variant& v) { s.Salesperson = v; })
            .property("UserDefField", [](Self& s) { return runtime::ObjectPtr(s.UserDefField()); })
            .method("ChooseFields", [](Self& s, runtime::Arguments& a) { s.ChooseFields(a.optional<std::string>(0, "")); })
            .method("Filter", [](Self& s, runtime::Arguments& a) { s.Filter(a.optional<std::string>(0, "")); })
            .method("MoveFirst", &Self::MoveFirst)
            .method("MoveNext", &Self::MoveNext)
            .method("MoveLast", &Self::MoveLast)
            .method("MovePrevious", &Self::MovePrevious)
            .method("Clos", &Self::Clos)
            .property("EOF", &Self::eof)
            .property("BOF", &Self::bof);
    return table;
}

WithNotes::WithNotes(const RecordKind& kind, DatabaseSource database, std::string codeProperty, bool inAccountsFolder)
    : RecordSet(kind, std::move(database)), codeProperty_(std::move(codeProperty)), inAccountsFolder_(inAccountsFolder) {}

std::string WithNotes::RetrieveNotes(const std::string& code) {
    // A blank code returns an empty text and leaves Notes unchanged.
    if (runtime::trim(code).empty()) return {};
    runtime::skipErrors([&] {
        runtime::ObjectPtr running;
        // skipErrors gives true when no running instance was found, and one is then created.
        if (runtime::skipErrors([&] { running = runtime::registry().getObject(outlook::ApplicationClassId); })) {
            running = runtime::registry().createObject(outlook::ApplicationClassId);
        }
        const auto application = std::dynamic_pointer_cast<outlook::Application>(running);
        if (!application) runtime::raise(runtime::err::ObjectNotSet);
        const auto session = application->getNamespace("MAPI");
        auto folder = session->getDefaultFolder(outlook::DefaultFolder::Contacts);
        // The accounts folder is looked up by name under the same parent as the default contacts
        // folder.
        if (inAccountsFolder_) folder = folder->parent()->folders()->item(AccountsFolderName);
        // For code A"B this builds the restriction [Account Code] = "A""B", doubling quotes so the
        // code stays one value.
        const auto found = folder->items()->restrict("[" + codeProperty_ + "] = \"" +
                                                     runtime::replaceAll(code, "\"", "\"\"") + "\"");
        // Only the first match's Body is taken. With no match, or after any failure above, Notes
        // keeps its earlier text and that is returned.
        if (found->count() > 0) Notes = found->item(1)->text("Body");
    });
    return Notes;
}

const runtime::MemberTable& WithNotes::memberTable() const {
    using Self = WithNotes;
    static const runtime::MemberTable table =
        runtime::Members<Self>(RecordSet::memberTable())
            .property("Notes", &Self::Notes, [](Self& s, const Variant& v) { s.Notes = runtime::textOrEmpty(v); })
            .method("RetrieveNotes", &Self::RetrieveNotes);
    return table;
}

Accounts::Accounts(DatabaseSource database)
    : WithNotes(accountKind(), std::move(database), "Account Code", true) {}

namespace {
// Trims first, then keeps at most 40 characters, so a 50-character name keeps its first 40.
std::string fortyCharacters(const std::string& name) { return runtime::left(runtime::trim(name), 40); }
}  // namespace

void Accounts::setNewAccountName(const std::string& name) { newAccountName_ = fortyCharacters(name); }
void Accounts::setAccountName(const std::string& name) { accountName_ = fortyCharacters(name); }

const runtime::MemberTable& Accounts::memberTable() const {
    using Self = Accounts;
    // The table starts from WithNotes' table, so RecordSet and WithNotes members stay reachable on
    // Accounts.
    static const runtime::MemberTable table = runtime::Members<Self>(WithNotes::memberTable())
        .property("NewAccountName", &Self::NewAccountName, &Self::setNewAccountName)
        .property("AccountName", &Self::AccountName, &Self::setAccountName);
    return table;
}

// Contacts search the default contacts folder itself by Contact Code.
Contacts::Contacts(DatabaseSource database) : WithNotes(contactKind(), std::move(database), "Contact Code", false) {}

// Opportunities have no Notes lookup; their Notes value comes from the row like any other field.
Opportunities::Opportunities(DatabaseSource database) : RecordSet(opportunityKind(), std::move(database)) {}

}  // namespace datacomp
