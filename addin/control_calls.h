#pragma once
// The add-in reaches the controls on form pages only by their members' names.

#include "platform/outlook/session/form_pages.h"
#include "platform/runtime/variant.h"

#include <string_view>
#include <vector>

namespace addin {

inline void setControl(const outlook::PageControlPtr& control, std::string_view name, const runtime::Variant& value) {
    control->setProperty(name, value);
}

inline runtime::Variant callControl(const outlook::PageControlPtr& control, std::string_view method) {
    std::vector<runtime::Variant> none;
    return control->invoke(method, none);
}

}  // namespace addin
