/*
 * Builds and drives the Task Properties form over a TaskTimes that the caller owns. The caller
 * loads it, then calls prepareLoad for today, now and the hours unit. prepareShow then lays the
 * handed-in values over those defaults, and show follows. Only confirm writes values back, after
 * the duration passes its checks; the close box is governed by mayClose.
 */
#include "dialogs/taskprops/ex_task_form.h"

#include "platform/runtime/convert.h"
#include "platform/runtime/datetime.h"
#include "platform/runtime/locale.h"
#include "platform/runtime/skip.h"
#include "platform/runtime/text.h"
#include "platform/ui/buttons.h"
#include "platform/ui/date_picker.h"
#include "platform/ui/desktop.h"
#include "platform/ui/list_controls.h"
#include "platform/ui/message_box.h"
#include "platform/ui/static_controls.h"
#include "platform/ui/text_box.h"
#include "platform/win/clock.h"

#include <algorithm>
#include <cctype>
#include <cmath>

namespace taskprops {

namespace {

constexpr const char* DefaultTitle = "Quill Mark";
constexpr const char* DurationMandatory = "Entry of Duration is mandatory";
constexpr const char* InvalidDuration = "Invalid duration";
constexpr int BackspaceKey = 8;

void label(ui::Form& form, ui::Control* container, const char* name, const char* caption, double left, double top,
           double width = 975) {
    form.addAt<ui::Label>(name, left, top, width, 195, container).setCaption(caption);
}

// One or more characters that are all digits, so an empty string, a sign, a point or a space
// fails.
bool allDigits(const std::string& text) {
    return !text.empty() && std::all_of(text.begin(), text.end(), [](unsigned char c) { return std::isdigit(c); });
}

// Empty, Null and an empty string all count as not given, so those leave the prepareLoad defaults
// in place.
bool given(const runtime::Variant& value) { return !value.isEmpty() && !value.isNull() && !runtime::textOrEmpty(value).empty(); }

}  // namespace

ExTaskForm::ExTaskForm(TaskTimes& times, std::string messageTitle)
    : ui::Form("ExTaskForm"),
      times_(times),
      messageTitle_(std::move(messageTitle)),
      frame_(addAt<ui::Frame>("Dura__Frm", 120, 300, 3615, 1550)),
      date_(addAt<ui::DTPicker>("Stdt__Pkr", 1160, 240, 1335, 285, &frame_)),
      time_(addAt<ui::DTPicker>("Sttm__Pkr", 1155, 675, 1335, 285, &frame_)),
      duration_(addAt<ui::TextBox>("Dura__Txt", 1160, 1080, 1095, 285, &frame_)),
      unit_(addAt<ui::ComboBox>("Unit__Com", 2360, 1080, 1095, 315, &frame_)),
      timeText_(addAt<ui::TextBox>("Sttm__Txt", 2520, 675, 615, 285, &frame_)),
      okay_(addAt<ui::CommandButton>("Okay__Cmd", 1440, 2000, 975, 375)) {
    move(0, 0, 3810, 2385);
    setCaption("Task Properties");
    setFont({.name = "Tahoma", .size = 8.25, .bold = false, .italic = false, .underline = false});
    label(*this, nullptr, "Label5", "Set properties to view Task on Calendar", 120, 120, 3735);
    label(*this, &frame_, "Label1", "Start date", 120, 285);
    label(*this, &frame_, "Label2", "Start time", 120, 675);
    label(*this, &frame_, "Label3", "Task Duration", 120, 1095);
    label(*this, &frame_, "Label4", "24 hour format", 2520, 960);
    get<ui::Label>("Label4").setVisible(false);
    time_.setFormat(ui::dtpTime);
    duration_.setMaxLength(10);
    unit_.setStyle(ui::vbComboDropdownList);
    unit_.addItem("minutes");
    unit_.addItem("hours");
    timeText_.setMaxLength(5);
    timeText_.setVisible(false);
    timeText_.setEnabled(false);
    okay_.setCaption("OK");
    okay_.setDefault(true);

    // Any key other than Backspace or a digit is swallowed by setting it to 0, so typing "2x.5"
    // leaves "25". Text set as a whole is not filtered here and is left to confirm.
    connections_.push_back(duration_.onKeyPress.connect([](int& key) {
        if (key != BackspaceKey && !std::isdigit(key)) key = 0;
    }));
    connections_.push_back(okay_.onClick.connect([this] { confirm(); }));
    // Only the close box is checked; unloads with any other reason, such as the one in confirm,
    // are never cancelled here.
    connections_.push_back(onQueryUnload.connect([this](int& cancel, int why) {
        if (why == ui::vbFormControlMenu && !mayClose()) cancel = 1;
    }));
}

ExTaskForm::~ExTaskForm() = default;

void ExTaskForm::prepareLoad() {
    date_.setFormat(ui::dtpCustom);
    date_.setCustomFormat(runtime::currentLocale().shortDate);
    date_.setMinDate(win::today());
    date_.setValue(win::today());
    time_.setCustomFormat(runtime::currentLocale().longTime);
    time_.setValue(win::timeOfDay());
    // Index 1 is hours, which stays chosen for durations of an hour or more and for zero, negative
    // or non-numeric ones.
    unit_.setListIndex(1);
}

void ExTaskForm::prepareShow() {
    // Each step runs under skipErrors, so a value that fails to convert leaves its control at the
    // prepareLoad default.
    if (given(times_.startDate)) runtime::skipErrors([this] { date_.setValue(runtime::toDate(times_.startDate)); });
    runtime::skipErrors([this] {
        const double minutes = runtime::toDouble(times_.duration);
        // Examples: 45 shows 45 in minutes; 90, 150 and 210 become 1.5, 2.5 and 3.5 hours, shown
        // as 2, 2 and 4.
        if (minutes > 0 && minutes < 60) {
            duration_.setText(runtime::textOrEmpty(times_.duration));
            unit_.setListIndex(0);
        } else if (minutes >= 60) {
            // Whole hours, a half rounded to the even number.
            duration_.setText(std::to_string(static_cast<long long>(std::nearbyint(minutes / 60))));
        } else {
            // Zero and negatives keep their own text with the hours unit; 0 shows as "0".
            duration_.setText(runtime::textOrEmpty(times_.duration));
        }
    });
    // The hidden text box keeps the start time as handed in, while the picker takes only its time
    // of day.
    if (given(times_.startTime)) {
        runtime::skipErrors([this] { timeText_.setText(runtime::textOrEmpty(times_.startTime)); });
        runtime::skipErrors([this] { time_.setValue(runtime::timePart(runtime::toDate(times_.startTime))); });
    }
    if (messageTitle_.empty()) messageTitle_ = DefaultTitle;
    ui::desktop().setTopmost(*this, true);
}

bool ExTaskForm::mayClose() const {
    if (confirmed_) return true;
    // Without a confirmation, the close box is allowed only when the handed-in duration is a
    // nonzero number, whatever the box now holds.
    bool numberOtherThanZero = false;
    runtime::skipErrors([this, &numberOtherThanZero] {
        numberOtherThanZero = runtime::isNumeric(times_.duration) && runtime::toDouble(times_.duration) != 0;
    });
    return numberOtherThanZero;
}

void ExTaskForm::enableEntry(bool enabled) {
    okay_.setEnabled(enabled);
    frame_.setEnabled(enabled);
}

void ExTaskForm::confirm() {
    ui::desktop().setMousePointer(ui::vbHourglass);
    enableEntry(false);
    const std::string typed = runtime::trim(duration_.text());
    // Example: "  " trims to empty and gets the mandatory message, while "1.5" and "-30" are not
    // all digits and get the invalid one.
    const char* refusal = typed.empty() ? DurationMandatory : !allDigits(typed) ? InvalidDuration : nullptr;
    if (refusal) {
        ui::msgBox(refusal, ui::vbInformation, messageTitle_);
        enableEntry(true);
        ui::desktop().setMousePointer(ui::vbDefault);
        return;
    }
    // Set first so mayClose stops refusing once the values are accepted.
    confirmed_ = true;
    runtime::skipErrors([this] { times_.startDate = date_.value(); });
    runtime::skipErrors([this] { times_.startTime = runtime::toText(runtime::timePart(runtime::toDate(time_.value()))); });
    runtime::skipErrors([this, &typed] {
        const long long number = std::stoll(typed);
        // Hours are turned into minutes, so 3 hours goes back as 180.
        times_.duration = static_cast<std::int64_t>(unit_.text() == "hours" ? number * 60 : number);
    });
    runtime::skipErrors([this] { unload(); });
    ui::desktop().setMousePointer(ui::vbDefault);
}

}  // namespace taskprops
