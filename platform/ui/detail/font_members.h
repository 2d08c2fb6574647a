#pragma once
// The fields of a font as late-bound properties (FontName, FontSize, ...) of a control or a window:
// a change replaces the font as a whole, so whatever lays out text sees every change.

#include "platform/runtime/arguments.h"
#include "platform/runtime/variant.h"
#include "platform/ui/control.h"

namespace ui::detail {

template <class Owner, class Field>
auto fontGetter(Field Font::*field) {
    return [field](Owner& owner) { return owner.font().*field; };
}

template <class Owner, class Field>
auto fontSetter(Field Font::*field) {
    return [field](Owner& owner, const runtime::Variant& value) {
        Font changed = owner.font();
        changed.*field = runtime::fromVariant<Field>(value);
        owner.setFont(changed);
    };
}

}  // namespace ui::detail
