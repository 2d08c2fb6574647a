/*
 * Fills both keyed collections and publishes them to callers that work by member name. Each Add
 * builds a new entry, sets its Variants, stores it under a text key and returns it. The row
 * collection is keyed by the field code, while the definitions are keyed by the last argument,
 * read with textOrEmpty. Lookups differ: the row Item screens the key or position and gives null,
 * while the definitions Item hands the index straight to the collection, which raises. The member
 * tables pass arguments through to these same methods.
 */
#include "datacomp/user_def_flds.h"

#include "platform/runtime/convert.h"
#include "platform/runtime/members.h"

namespace datacomp {

using runtime::Variant;

namespace {

// Builds the setter that assigns one Variant member. Each property of both entry types pairs its
// member pointer with one of these setters.
template <class T>
auto variantField(Variant T::*field) {
    return [field](T& self, const Variant& value) { self.*field = value; };
}

}  // namespace

// The code is stored in sFieldName and the name argument in sFieldValue. Add("Account", "Birch")
// therefore gives name Account and value Birch, keyed by "Account".
OVUserDefFldPtr OVUserDefFlds::Add(const Variant& fieldCode, const Variant& name) {
    auto entry = std::make_shared<OVUserDefFld>();
    entry->sFieldName = fieldCode;
    entry->sFieldValue = name;
    entries_.add(entry, runtime::toText(fieldCode));
    return entry;
}

// The check runs before item so that a miss gives nullptr rather than the collection's error. With
// two entries, Item(3) and Item(0) both return nullptr.
OVUserDefFldPtr OVUserDefFlds::Item(const runtime::CollectionIndex& index) const {
    if (index.isKey() ? !entries_.contains(index.key())
                      : index.position() < 1 || index.position() > entries_.count()) {
        return nullptr;
    }
    return entries_.item(index);
}

OVoutlUserDefFldPtr OVoutlUserDefFlds::Add(const Variant& fieldCode, const Variant& name, const Variant& value,
                                           const Variant& type, const Variant& length, const Variant& key) {
    auto entry = std::make_shared<OVoutlUserDefFld>();
    entry->sFieldCode = fieldCode;
    entry->sFieldName = name;
    entry->sFieldValue = value;
    entry->sFieldType = type;
    entry->sFieldLength = length;
    entry->sKeyValue = key;
    // The key comes from the last argument, not the field code, which is why definitions are found
    // by display name.
    entries_.add(entry, runtime::textOrEmpty(key));
    return entry;
}

const runtime::MemberTable& OVUserDefFld::memberTable() const {
    using Self = OVUserDefFld;
    // The table is a function static, built on the first call and shared by every entry.
    static const runtime::MemberTable table = runtime::Members<Self>()
        .property("sFieldName", &Self::sFieldName, variantField(&Self::sFieldName))
        .property("sFieldValue", &Self::sFieldValue, variantField(&Self::sFieldValue));
    return table;
}

const runtime::MemberTable& OVoutlUserDefFld::memberTable() const {
    using Self = OVoutlUserDefFld;
    static const runtime::MemberTable table = runtime::Members<Self>()
        .property("sFieldName", &Self::sFieldName, variantField(&Self::sFieldName))
        .property("sFieldValue", &Self::sFieldValue, variantField(&Self::sFieldValue))
        .property("sKeyValue", &Self::sKeyValue, variantField(&Self::sKeyValue))
        .property("sFieldCode", &Self::sFieldCode, variantField(&Self::sFieldCode))
        .property("sFieldType", &Self::sFieldType, variantField(&Self::sFieldType))
        .property("sFieldLength", &Self::sFieldLength, variantField(&Self::sFieldLength));
    return table;
}

const runtime::MemberTable& OVUserDefFlds::memberTable() const {
    using Self = OVUserDefFlds;
    static const runtime::MemberTable table = runtime::Members<Self>()
        .property("UserDefinedField", [](Self& c) { return runtime::ObjectPtr(c.UserDefinedField); })
        .method("Item", [](Self& c, runtime::Arguments& a) {
            // The index argument is required. A miss is still wrapped and returned as a null
            // object.
            return Variant(runtime::ObjectPtr(c.Item(a.required<runtime::CollectionIndex>(0))));
        })
        .method("Add", [](Self& c, runtime::Arguments& a) {
            return Variant(runtime::ObjectPtr(c.Add(a[0], a[1])));
        })
        .property("Count", &Self::Count)
        .method("Delete", [](Self& c, runtime::Arguments& a) { c.Delete(a.required<runtime::CollectionIndex>(0)); });
    return table;
}

const runtime::MemberTable& OVoutlUserDefFlds::memberTable() const {
    using Self = OVoutlUserDefFlds;
    static const runtime::MemberTable table = runtime::Members<Self>()
        .property("UserDefinedField", [](Self& c) { return runtime::ObjectPtr(c.UserDefinedField); })
        .method("Item", [](Self& c, runtime::Arguments& a) {
            return Variant(runtime::ObjectPtr(c.Item(a.required<runtime::CollectionIndex>(0))));
        })
        .method("Add", [](Self& c, runtime::Arguments& a) {
            // Arguments the caller leaves out become empty Variants, matching Add's defaults. The
            // first two are read directly.
            auto at = [&](std::size_t i) { return i < a.count() ? a[i] : Variant(); };
            return Variant(runtime::ObjectPtr(c.Add(a[0], a[1], at(2), at(3), at(4), at(5))));
        })
        .property("Count", &Self::Count)
        .method("Delete", [](Self& c, runtime::Arguments& a) { c.Delete(a.required<runtime::CollectionIndex>(0)); });
    return table;
}

}  // namespace datacomp
