/*
 * Keeps the picker's date in date_ with a separate hasDate_ flag, so clearing to Null keeps the
 * last date for when the check box goes off. The setters check values against MinDate and MaxDate
 * and raise toolkit errors. pick and clearDate act as the user: they check the control is usable
 * and take focus, then go through setValue, so Change fires only on a real change. The member
 * table exposes these properties to late-bound access.
 */
#include "platform/ui/date_picker.h"

#include "platform/runtime/convert.h"
#include "platform/runtime/members.h"
#include "platform/ui/detail/names.h"
#include "platform/ui/errors.h"
#include "platform/ui/user_failure.h"
#include "platform/win/clock.h"

namespace ui {

using runtime::DateValue;
using runtime::Variant;
using runtime::VariantKind;

DTPicker::DTPicker() : Control("DTPicker"), date_(win::today()) {}

Variant DTPicker::value() const {
    // Null is reported without touching date_, so the last date survives a cleared check box.
    if (!hasDate_) return runtime::Null;
    return date_;
}

void DTPicker::setValue(const Variant& value) {
    // Taken before any change so Change fires only when the resulting Value differs; setting the
    // same date again raises nothing.
    Variant before = this->value();
    if (value.isNull()) {
        if (!checkBox_) err::raise(err::InvalidPropertyValue);
        hasDate_ = false;
    } else {
        if (value.kind() == VariantKind::String) runtime::raise(runtime::err::TypeMismatch);
        DateValue date{runtime::toDouble(value)};
        if (date.serial < minDate_.serial || date.serial > maxDate_.serial) err::raise(err::InvalidPropertyValue);
        date_ = date;
        hasDate_ = true;
    }
    if (this->value() != before) onChange.raise();
}

void DTPicker::setCheckBox(bool on) {
    checkBox_ = on;
    // Turning the box off brings back the date still held in date_.
    if (!on) hasDate_ = true;
}

void DTPicker::setFormat(int format) {
    if (format < dtpLongDate || format > dtpCustom) err::raise(err::InvalidPropertyValue);
    format_ = format;
}

void DTPicker::setMinDate(DateValue date) {
    if (date.serial > maxDate_.serial) err::raise(err::InvalidPropertyValue);
    minDate_ = date;
    // Pulls the held date up into the new range, e.g. date_ 100 with MinDate set to 200 leaves
    // date_ at 200, without raising Change.
    if (date_.serial < date.serial) date_ = date;
}

void DTPicker::setMaxDate(DateValue date) {
    if (date.serial < minDate_.serial) err::raise(err::InvalidPropertyValue);
    maxDate_ = date;
    if (date_.serial > date.serial) date_ = date;
}

void DTPicker::pick(DateValue date) {
    requireUsable("pick a date in");
    if (date.serial < minDate_.serial || date.serial > maxDate_.serial) {
        // A user action out of range is a UserFailure with a reason, not a raised run-time error.
        throw UserFailure("the date cannot be picked in '" + name() + "': it is outside MinDate to MaxDate");
    }
    focusForUser();
    setValue(date);
}

void DTPicker::clearDate() {
    requireUsable("clear the date of");
    if (!checkBox_) throw UserFailure("'" + name() + "' has no check box to clear");
    focusForUser();
    setValue(runtime::Null);
}

const runtime::MemberTable& DTPicker::memberTable() const {
    auto date = [](void (DTPicker::*set)(DateValue)) {
        return [set](DTPicker& picker, const Variant& value) { (picker.*set)(DateValue{runtime::toDouble(value)}); };
    };
    static const runtime::MemberTable table =
        runtime::Members<DTPicker>(Control::memberTable())
            .property("Value", &DTPicker::value, &DTPicker::setValue)
            .property("CheckBox", &DTPicker::checkBox, &DTPicker::setCheckBox)
            .property("Format", &DTPicker::format, &DTPicker::setFormat)
            .property("CustomFormat", &DTPicker::customFormat, &DTPicker::setCustomFormat)
            .property("MinDate", &DTPicker::minDate, date(&DTPicker::setMinDate))
            .property("MaxDate", &DTPicker::maxDate, date(&DTPicker::setMaxDate))
            .property("UpDown", &DTPicker::upDown, &DTPicker::setUpDown);
    return table;
}

}  // namespace ui
