#pragma once
// Accounts, Contacts and Opportunities: accounts, contacts and opportunities read without
// writing SQL. A caller chooses fields (ChooseFields), runs a condition text (Filter) and steps
// through the result; after each step the field properties hold the current record's values as
// text. Problems are reported, not raised: each adds one entry to ErrorCode, ErrorDescription and
// ErrorSource. Nothing here writes to the database.

#include "datacomp/mediator.h"
#include "datacomp/user_def_flds.h"
#include "platform/dao/dao.h"
#include "platform/runtime/object.h"
#include "platform/runtime/variant.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace datacomp {

// A field property and the column it is filled from.
struct FieldProperty {
    std::string_view property;
    std::string_view column;
};

// What tells the three components apart.
struct RecordKind {
    std::string_view type;          // QMFIELD's Type: "Account"
    std::string_view table;         // "QMACCOUNT"
    std::string_view orderBy;       // " Order by account"
    bool synchronisedOnly;          // accounts and contacts list only rows whose item exists
    bool codeFromXrdbfl;            // a user-defined field's code: XRDBFL, else FieldName
    const std::vector<FieldProperty>& fields;
    // Requested names (capitals) written otherwise in SQL: COUNTRYREGION is [Country/Region].
    const std::vector<std::pair<std::string_view, std::string_view>>& mappedNames;
};

struct ReportedError {
    std::string code, description, source;
};

// ErrorCode, ErrorDescription or ErrorSource: one part of every reported error, in order.
class ErrorTexts : public runtime::Object {
public:
    ErrorTexts(std::shared_ptr<const std::vector<ReportedError>> errors, std::string ReportedError::*part)
        : errors_(std::move(errors)), part_(part) {}
    std::string typeName() const override { return "Collection"; }
    // Counted from 1; another position raises 9.
    std::string Item(int position) const;
    std::int32_t Count() const { return static_cast<std::int32_t>(errors_->size()); }

protected:
    const runtime::MemberTable& memberTable() const override;

private:
    std::shared_ptr<const std::vector<ReportedError>> errors_;
    std::string ReportedError::*part_;
};

class RecordSet : public runtime::Object {
public:
    using DatabaseSource = std::function<dao::DatabasePtr()>;
    RecordSet(const RecordKind& kind, DatabaseSource database);

    std::string Mode;
    runtime::Variant Salesperson;

    const std::vector<ReportedError>& errors() const { return *errors_; }
    const std::shared_ptr<ErrorTexts>& ErrorCode() const { return errorCode_; }
    const std::shared_ptr<ErrorTexts>& ErrorDescription() const { return errorDescription_; }
    const std::shared_ptr<ErrorTexts>& ErrorSource() const { return errorSource_; }
    const OVoutlUserDefFldsPtr& UserDefField() const { return userDefField_; }

    void ChooseFields(const std::string& dispFields);
    void Filter(const std::string& searchString = {});
    void MoveFirst();
    void MoveNext();
    void MovePrevious();
    void MoveLast();
    void Clos();
    bool eof() const { return data_->eof(); }
    bool bof() const { return data_->bof(); }

    // A field property by its name (any case); an unknown name raises 438.
    runtime::Variant field(std::string_view property) const;
    void setField(std::string_view property, const runtime::Variant& value);
    std::string MapFieldName(std::string_view name) const;

    runtime::Variant getProperty(std::string_view name) override;
    void setProperty(std::string_view name, const runtime::Variant& value) override;
    runtime::Variant invoke(std::string_view method, std::vector<runtime::Variant>& args) override;

    // What Filter ran last; empty before.
    const std::string& statement() const { return statement_; }

protected:
    const runtime::MemberTable& memberTable() const override;
    void report(std::string code, std::string description);

private:
    void readDefinitions();
    void loadRow();
    std::optional<std::size_t> fieldIndex(std::string_view name) const;
    // The QMFIELD FieldName of a requested name: its own row, or the row of its property's column.
    std::string offeredName(const std::string& requested) const;

    const RecordKind& kind_;
    DatabaseSource database_;
    MediatorPtr definitions_, check_, data_;
    std::string columnList_, nameList_;
    std::shared_ptr<std::vector<ReportedError>> errors_ = std::make_shared<std::vector<ReportedError>>();
    std::shared_ptr<ErrorTexts> errorCode_ = std::make_shared<ErrorTexts>(errors_, &ReportedError::code);
    std::shared_ptr<ErrorTexts> errorDescription_ = std::make_shared<ErrorTexts>(errors_, &ReportedError::description);
    std::shared_ptr<ErrorTexts> errorSource_ = std::make_shared<ErrorTexts>(errors_, &ReportedError::source);
    OVoutlUserDefFldsPtr userDefField_ = std::make_shared<OVoutlUserDefFlds>();
    std::vector<runtime::Variant> values_;
    std::string statement_;
};

class WithNotes : public RecordSet {
public:
    // Accounts look in the accounts folder beside the default contacts folder, contacts in that
    // folder itself.
    WithNotes(const RecordKind& kind, DatabaseSource database, std::string codeProperty, bool inAccountsFolder);
    std::string Notes;
    // The body of the mail client's item that carries the code; an empty code gives empty text
    // and leaves Notes as it was. Every failure is passed over.
    std::string RetrieveNotes(const std::string& code);

protected:
    const runtime::MemberTable& memberTable() const override;

private:
    std::string codeProperty_;
    bool inAccountsFolder_;
};

class Accounts : public WithNotes {
public:
    explicit Accounts(DatabaseSource database);
    std::string typeName() const override { return "Accounts"; }
    // Both keep the value trimmed and cut to 40 characters.
    const std::string& NewAccountName() const { return newAccountName_; }
    void setNewAccountName(const std::string& name);
    const std::string& AccountName() const { return accountName_; }
    void setAccountName(const std::string& name);

protected:
    const runtime::MemberTable& memberTable() const override;

private:
    std::string newAccountName_, accountName_;
};

class Contacts : public WithNotes {
public:
    explicit Contacts(DatabaseSource database);
    std::string typeName() const override { return "Contacts"; }
};

class Opportunities : public RecordSet {
public:
    explicit Opportunities(DatabaseSource database);
    std::string typeName() const override { return "Opportunities"; }
};

}  // namespace datacomp
