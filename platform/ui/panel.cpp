/*
 * Implements the panel's flood properties with range checks and reports each new flood percentage
 * to the desktop as progress, titled after the panel's window. displayText picks between the
 * percentage and the caption.
 */
#include "platform/ui/panel.h"

#include "platform/runtime/members.h"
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
    // The percentage is stored even while flooding is off, but it is reported only when a flood
    // type is set.
    if (floodType_ == ssFloodNone) return;
    const Form* window = form();
    // The title is the window's caption, the window's name when the caption is empty, or the
    // panel's own caption when it sits in no window.
    std::string title = window ? (window->caption().empty() ? window->name() : window->caption()) : caption_;
    desktop().showProgress(Progress{title, percent});
}

std::string SSPanel::displayText() const {
    // Shows, for example, "45%"; with flooding off or FloodShowPct false, the caption shows
    // instead.
    if (floodType_ != ssFloodNone && floodShowPct_) return std::to_string(floodPercent_) + "%";
    return caption_;
}

const runtime::MemberTable& SSPanel::memberTable() const {
    static const runtime::MemberTable table =
        runtime::Members<SSPanel>(Control::memberTable())
            .property("Caption", &SSPanel::caption, &SSPanel::setCaption)
            .property("Alignment", &SSPanel::alignment, &SSPanel::setAlignment)
            .property("FloodType", &SSPanel::floodType, &SSPanel::setFloodType)
            .property("FloodPercent", &SSPanel::floodPercent, &SSPanel::setFloodPercent)
            .property("FloodShowPct", &SSPanel::floodShowPct, &SSPanel::setFloodShowPct)
            .property("FloodColor", &SSPanel::floodColor, &SSPanel::setFloodColor);
    return table;
}

}  // namespace ui
