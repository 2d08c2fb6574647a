#pragma once
// The date and time picker. Its value is a date between MinDate and MaxDate; with its check box on,
// it can also hold no date (Null), which is what a cleared check box means.

#include "platform/runtime/event.h"
#include "platform/runtime/variant.h"
#include "platform/ui/control.h"

#include <string>

namespace ui {

inline constexpr int dtpLongDate = 0;
inline constexpr int dtpShortDate = 1;
inline constexpr int dtpTime = 2;
inline constexpr int dtpCustom = 3;

class DTPicker : public Control {
public:
    DTPicker();   // today, no check box

    // A date, or Null when the check box is cleared.
    runtime::Variant value() const;
    // A date (or a number of days) from MinDate to MaxDate; Null only with the check box on.
    // Anything else raises 380 (13 for text). Change when the value changes.
    void setValue(const runtime::Variant& value);
    bool checkBox() const { return checkBox_; }
    void setCheckBox(bool on);              // turned off, the last date comes back

    int format() const { return format_; }
    void setFormat(int format);             // dtpLongDate, dtpShortDate, dtpTime, dtpCustom
    const std::string& customFormat() const { return customFormat_; }
    void setCustomFormat(std::string format) { customFormat_ = std::move(format); }
    runtime::DateValue minDate() const { return minDate_; }
    void setMinDate(runtime::DateValue date);   // after MaxDate raises 380; a value before it moves up
    runtime::DateValue maxDate() const { return maxDate_; }
    void setMaxDate(runtime::DateValue date);
    bool upDown() const { return upDown_; }
    void setUpDown(bool upDown) { upDown_ = upDown; }

    // As the user.
    void pick(runtime::DateValue date);     // outside the range is a failure
    void clearDate();                       // clears the check box; a picker without one is a failure

    runtime::Event<> onChange;

    bool takesFocus() const override { return true; }

protected:
    const runtime::MemberTable& memberTable() const override;

private:
    runtime::DateValue date_;
    bool hasDate_ = true;
    bool checkBox_ = false;
    int format_ = dtpShortDate;
    std::string customFormat_;
    runtime::DateValue minDate_{-109205};   // 1 January 1601
    runtime::DateValue maxDate_{2958465};   // 31 December 9999
    bool upDown_ = false;
};

}  // namespace ui
