#include "platform/ui/panel.h"
#include "platform/runtime/text.h"
#include "platform/runtime/convert.h"

#include "platform/ui/desktop.h"
#include "platform/ui/detail/names.h"
#include "platform/ui/errors.h"
#include "platform/ui/form.h"

namespace ui {

using runtime::Variant;

SSPanel::SSPanel() : Control("SSPanel") { setBackColor(vbButtonFace); }

void SSPanel::setFloodType(int type) {
    if (type < ssFloodNone || type > ssFloodCircle) err::raise(err::InvalidPropertyValue);
    floodType_ = type;
}

void SSPanel::setFloodPercent(int percent) {
    if (percent < 0 || percent > 100) err::raise(err::InvalidPropertyValue);
    floodPercent_ = percent;
    if (floodType_ == ssFloodNone) return;
    const Form* window = form();
    std::string title = window ? (window->caption().empty() ? window->name() : window->caption()) : caption_;
    desktop().showProgress(Progress{title, percent});
}

std::string SSPanel::displayText() const {
    if (floodType_ != ssFloodNone && floodShowPct_) return std::to_string(floodPercent_) + "%";
    return caption_;
}

Variant SSPanel::getProperty(std::string_view name) {
    if (runtime::equalsNoCase(name, "Caption")) return caption_;
    if (runtime::equalsNoCase(name, "Alignment")) return alignment_;
    if (runtime::equalsNoCase(name, "FloodType")) return floodType_;
    if (runtime::equalsNoCase(name, "FloodPercent")) return floodPercent_;
    if (runtime::equalsNoCase(name, "FloodShowPct")) return floodShowPct_;
    if (runtime::equalsNoCase(name, "FloodColor")) return static_cast<std::int64_t>(floodColor_);
    return Control::getProperty(name);
}

void SSPanel::setProperty(std::string_view name, const Variant& value) {
    if (runtime::equalsNoCase(name, "Caption")) return setCaption(runtime::toText(value));
    if (runtime::equalsNoCase(name, "Alignment")) return setAlignment(static_cast<int>(runtime::toLong(value)));
    if (runtime::equalsNoCase(name, "FloodType")) return setFloodType(static_cast<int>(runtime::toLong(value)));
    if (runtime::equalsNoCase(name, "FloodPercent")) return setFloodPercent(static_cast<int>(runtime::toLong(value)));
    if (runtime::equalsNoCase(name, "FloodShowPct")) return setFloodShowPct(runtime::toBoolean(value));
    if (runtime::equalsNoCase(name, "FloodColor")) return setFloodColor(static_cast<Color>(runtime::toLong(value)));
    Control::setProperty(name, value);
}

}  // namespace ui
