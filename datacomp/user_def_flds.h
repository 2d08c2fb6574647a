#pragma once
// The two keyed collections of the data components: OVUserDefFlds, one row of a result as name and
// value pairs, and OVoutlUserDefFlds, the definitions of user-defined fields read from QMFIELD.
// Keys are compared without regard to case; an Index is a key or a position counted from 1.

#include "platform/runtime/collection.h"
#include "platform/runtime/object.h"
#include "platform/runtime/variant.h"

#include <cstdint>
#include <memory>
#include <optional>

namespace datacomp {

class OVUserDefFld : public runtime::Object {
public:
    std::string typeName() const override { return "OVUserDefFld"; }
    runtime::Variant sFieldName, sFieldValue;

protected:
    const runtime::MemberTable& memberTable() const override;
};
using OVUserDefFldPtr = std::shared_ptr<OVUserDefFld>;

class OVUserDefFlds : public runtime::Object {
public:
    std::string typeName() const override { return "OVUserDefFlds"; }
    OVUserDefFldPtr UserDefinedField;

    // A key already present raises 457.
    OVUserDefFldPtr Add(const runtime::Variant& fieldCode, const runtime::Variant& name);
    // An unknown key or position gives no entry.
    OVUserDefFldPtr Item(const runtime::CollectionIndex& index) const;
    std::int32_t Count() const { return static_cast<std::int32_t>(entries_.count()); }
    void Delete(const runtime::CollectionIndex& index) { entries_.remove(index); }

protected:
    const runtime::MemberTable& memberTable() const override;

private:
    runtime::Collection<OVUserDefFldPtr> entries_;
};
using OVUserDefFldsPtr = std::shared_ptr<OVUserDefFlds>;

class OVoutlUserDefFld : public runtime::Object {
public:
    std::string typeName() const override { return "OVoutlUserDefFld"; }
    runtime::Variant sFieldName, sFieldValue, sKeyValue, sFieldCode, sFieldType, sFieldLength;

protected:
    const runtime::MemberTable& memberTable() const override;
};
using OVoutlUserDefFldPtr = std::shared_ptr<OVoutlUserDefFld>;

class OVoutlUserDefFlds : public runtime::Object {
public:
    std::string typeName() const override { return "OVoutlUserDefFlds"; }
    OVoutlUserDefFldPtr UserDefinedField;

    // A key already present raises 457.
    OVoutlUserDefFldPtr Add(const runtime::Variant& fieldCode, const runtime::Variant& name,
                            const runtime::Variant& value = {}, const runtime::Variant& type = {},
                            const runtime::Variant& length = {}, const runtime::Variant& key = {});
    // An unknown key raises 5, a position out of range 9.
    OVoutlUserDefFldPtr Item(const runtime::CollectionIndex& index) const { return entries_.item(index); }
    std::int32_t Count() const { return static_cast<std::int32_t>(entries_.count()); }
    void Delete(const runtime::CollectionIndex& index) { entries_.remove(index); }

protected:
    const runtime::MemberTable& memberTable() const override;

private:
    runtime::Collection<OVoutlUserDefFldPtr> entries_;
};
using OVoutlUserDefFldsPtr = std::shared_ptr<OVoutlUserDefFlds>;

}  // namespace datacomp
