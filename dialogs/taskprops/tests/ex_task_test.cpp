// "Task Properties" as a person uses it, through the scripted user: the duration shown in minutes
// or whole hours, the refusals of the duration, the earliest start date, the close box, and the
// values handed back.
#include "dialogs/taskprops/ex_task.h"
#include "platform/runtime/convert.h"
#include "platform/runtime/datetime.h"
#include "platform/runtime/locale.h"
#include "platform/runtime/registry.h"
#include "platform/ui/buttons.h"
#include "platform/ui/date_picker.h"
#include "platform/ui/desktop.h"
#include "platform/ui/form.h"
#include "platform/ui/list_controls.h"
#include "platform/ui/message_box.h"
#include "platform/ui/static_controls.h"
#include "platform/ui/text_box.h"
#include "platform/win/clock.h"
#include "testkit/scripted_desktop.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace taskprops {
namespace {

// A day-first short date and a 24-hour long time, so the dates compared as text read like
// 31/12/2001.
runtime::Locale dayFirst() {
    runtime::Locale locale;
    locale.shortDate = "dd/mm/yyyy";
    locale.longTime = "HH:MM:SS";
    return locale;
}

class ExTaskTest : public ::testing::Test {
protected:
    testkit::ScriptedDesktop desktop;
    // Every test runs at 31 December 2001, 14:05:09, which is both today's date and the picker's
    // minimum.
    win::ManualClock clock{runtime::makeDateTime(2001, 12, 31, 14, 5, 9)};
    win::ScopedClock clockScope{clock};
    runtime::ScopedLocale localeScope{dayFirst()};

    // The window for the values handed in; the action acts in it. What comes back.
    TaskTimes inWindow(const TaskTimes& given, const std::function<void(ui::Form&)>& action,
                       const std::string& caption = "Quillmark") {
        desktop.user().expectWindow("Task Properties", action);
        ExTask task;
        task.messageCaption = caption;
        task.times = given;
        EXPECT_TRUE(task.Display());
        return task.times;
    }
    static ui::TextBox& duration(ui::Form& w) { return w.get<ui::TextBox>("Dura__Txt"); }
    static ui::ComboBox& unit(ui::Form& w) { return w.get<ui::ComboBox>("Unit__Com"); }
    static ui::DTPicker& date(ui::Form& w) { return w.get<ui::DTPicker>("Stdt__Pkr"); }
    static void ok(ui::Form& w) { w.get<ui::CommandButton>("Okay__Cmd").click(); }
    static std::string text(const runtime::Variant& value) { return runtime::textOrEmpty(value); }
};

// 90 and 150 both show 2 hours because halves round to even, and either way 120 minutes comes
// back. 0 shows "0" under hours and is accepted as typed.
TEST_F(ExTaskTest, TheDurationIsShownInMinutesBelowAnHourAndInWholeHoursFromOneOnAndComesBackInMinutes) {
    const struct {
        runtime::Variant given;
        const char* shown;
        const char* unit;
        const char* back;
    } cases[] = {{std::int64_t{90}, "2", "hours", "120"},  {std::int64_t{45}, "45", "minutes", "45"},
                 {std::int64_t{150}, "2", "hours", "120"}, {std::int64_t{210}, "4", "hours", "240"},
                 {std::int64_t{60}, "1", "hours", "60"},   {std::int64_t{0}, "0", "hours", "0"}};
    for (const auto& c : cases) {
        const auto back = inWindow({.startTime = {}, .startDate = {}, .duration = c.given}, [&](ui::Form& w) {
            EXPECT_EQ(duration(w).text(), c.shown) << text(c.given);
            EXPECT_EQ(unit(w).text(), c.unit) << text(c.given);
            EXPECT_TRUE(ui::desktop().isTopmost(w));
            ok(w);
        });
        EXPECT_EQ(text(back.duration), c.back) << text(c.given);
    }
}

TEST_F(ExTaskTest, TheDurationMustBeGivenInDigitsAndTheWindowStaysOpenUntilItIs) {
    const struct {
        const char* typed;   // typed into an empty box
        const char* pasted;  // then put into the box as a whole, when not null
        const char* message;
    } cases[] = {{"", nullptr, "Entry of Duration is mandatory"},
                 {"  ", nullptr, "Entry of Duration is mandatory"},
                 {"", "1.5", "Invalid duration"},
                 {"", "-30", "Invalid duration"}};
    for (const auto& c : cases) {
        // An empty string as duration leaves the box empty and hours chosen, so each case starts
        // from a blank box.
        const auto back = inWindow({.startTime = {}, .startDate = {}, .duration = std::string()}, [&](ui::Form& w) {
            duration(w).setFocus();
            duration(w).type(c.typed);
            // Setting the text directly skips the key filter, which is how "1.5" and "-30" reach
            // the check.
            if (c.pasted) duration(w).setText(c.pasted);
            desktop.user().expectBox({.text = c.message, .answer = ui::vbOK, .caption = "Quillmark",
                                      .buttons = ui::vbOKOnly});
            ok(w);
            // After a refusal, the window stays open and the button and frame are enabled again,
            // so the person can retry.
            EXPECT_TRUE(w.visible()) << c.message;
            EXPECT_TRUE(w.get<ui::CommandButton>("Okay__Cmd").enabled());
            EXPECT_TRUE(w.get<ui::Frame>("Dura__Frm").enabled());
            duration(w).setText("");
            duration(w).setFocus();
            // The key filter drops x and the point, and choosing minutes means 25 comes back as 25
            // rather than 1500.
            duration(w).type("2x.5");
            EXPECT_EQ(duration(w).text(), "25");
            unit(w).choose("minutes");
            ok(w);
        });
        EXPECT_EQ(text(back.duration), "25") << c.message;
    }
}

// The first case is a later date and time that show and come back as given, the time gaining
// seconds. The second is a date before today, which the test expects shown as today, with an empty
// time text leaving the clock's time. The third is neither value given, which leaves today and
// now.
TEST_F(ExTaskTest, StartsFromTheDateAndTimeHandedInButNeverBeforeToday) {
    const struct {
        runtime::Variant date;
        runtime::Variant time;
        const char* shownDate;
        const char* backDate;
        const char* backTime;
    } cases[] = {
        {runtime::dateSerial(2002, 1, 15), std::string("09:30"), "15/01/2002", "15/01/2002", "09:30:00"},
        {runtime::dateSerial(2001, 12, 1), std::string(), "31/12/2001", "31/12/2001", "14:05:09"},
        {runtime::Variant(), runtime::Variant(), "31/12/2001", "31/12/2001", "14:05:09"},
    };
    for (const auto& c : cases) {
        const auto back =
            inWindow({.startTime = c.time, .startDate = c.date, .duration = std::int64_t{30}}, [&](ui::Form& w) {
                EXPECT_EQ(text(date(w).value()), c.shownDate);
                EXPECT_EQ(text(date(w).minDate()), "31/12/2001");
                EXPECT_EQ(date(w).customFormat(), "dd/mm/yyyy");
                EXPECT_EQ(w.get<ui::TextBox>("Sttm__Txt").text(), text(c.time));
                ok(w);
            });
        EXPECT_EQ(text(back.startDate), c.backDate);
        EXPECT_EQ(text(back.startTime), c.backTime);
    }
}

TEST_F(ExTaskTest, TheCloseBoxIsRefusedUntilTheTaskHasADurationAndThenChangesNothing) {
    // With a duration of 0, the close box is refused and the window stays, so only OK can end it.
    inWindow({.startTime = {}, .startDate = {}, .duration = std::int64_t{0}}, [&](ui::Form& w) {
        EXPECT_FALSE(w.close());
        EXPECT_TRUE(w.visible());
        ok(w);
    });
    const TaskTimes given{.startTime = std::string("10:00"), .startDate = runtime::dateSerial(2002, 2, 1),
                          .duration = std::int64_t{45}};
    // A nonzero duration lets the close box through, and the changed box and date are dropped
    // because confirm never ran.
    const auto back = inWindow(given, [&](ui::Form& w) {
        duration(w).setText("5");
        date(w).pick(runtime::dateSerial(2002, 3, 1));
        EXPECT_TRUE(w.close());
    });
    EXPECT_EQ(text(back.startTime), "10:00");
    // The handed-in date comes back as it went in, shown in the day-first form.
    EXPECT_EQ(text(back.startDate), "01/02/2002");
    EXPECT_EQ(text(back.duration), "45");
}

// The object is created through the registry by class ID and driven only through named properties
// and Display.
TEST_F(ExTaskTest, ReachedByItsClassItsMessagesCarryTheCallersTitleOrItsOwn) {
    registerExTaskClass();
    for (const char* caption : {"Quillmark", ""}) {
        desktop.user().expectWindow("ExTaskForm", [&](ui::Form& w) {
            // An empty caption makes the messages use the form's own default title.
            desktop.user().expectBox({.text = "Entry of Duration is mandatory", .answer = ui::vbOK,
                                      .caption = *caption ? caption : "Quill Mark", .buttons = ui::vbOKOnly});
            ok(w);
            duration(w).setFocus();
            duration(w).type("3");
            // The first OK is refused with an empty box, and the second accepts 3 in the default
            // hours unit, which comes back as 180.
            ok(w);
        });
        auto task = runtime::registry().createObject(ExTaskClassId);
        task->setProperty("QmMessageCaption", std::string(caption));
        task->setProperty("QmDuration", std::string());
        std::vector<runtime::Variant> none;
        EXPECT_TRUE(runtime::toBoolean(task->invoke("Display", none)));
        EXPECT_EQ(text(task->getProperty("QmDuration")), "180");
    }
}

}  // namespace
}  // namespace taskprops
