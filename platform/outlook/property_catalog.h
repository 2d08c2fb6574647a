#pragma once
// The standard properties of each kind of item: their names, value types and defaults. Names
// are found without regard to case, as the mail client found them.

#include "platform/outlook/constants.h"
#include "platform/outlook/item_kind.h"
#include "platform/runtime/variant.h"

#include <span>
#include <string_view>

namespace outlook {

enum class ValueType { Text, Long, Double, Boolean, Date };

struct StandardProperty {
    std::string_view name;
    ValueType type;
    // Set by the store or by an import only; a caller's assignment raises.
    bool readOnly = false;
};

// The description of a stored standard property of the kind, or nullptr.
const StandardProperty* findStandardProperty(ItemKind kind, std::string_view name);
// Every stored standard property of the kind, common ones first.
std::span<const StandardProperty* const> standardProperties(ItemKind kind);

// A property never set reads as this: empty text, 0, False, or the "none" date of 1 January 4501.
runtime::Variant defaultValue(ValueType type);
runtime::DateValue noneDate();
// The value converted to the type by the platform's conversions (Null and Empty give the default).
runtime::Variant coerce(const runtime::Variant& value, ValueType type);
ValueType valueTypeOf(UserPropertyType type);

}  // namespace outlook
