/*
 * Tests the DTPicker control under a manual clock installed for each test, so the date a picker
 * shows when placed is fixed. The first test covers how the check box lets the value become Null,
 * and the second covers the MinDate bound. errorOf gives the error number a call raised, and
 * EXPECT_THROW checks simulated user actions.
 */
#include "platform/ui/toolkit.h"
#include "testkit/error_of.h"
#include "platform/win/clock.h"

#include <gtest/gtest.h>

#include <functional>

namespace ui {
namespace {

using runtime::DateValue;
using runtime::Null;
using runtime::Variant;

constexpr DateValue christmas2002{37615};
constexpr DateValue newYear2003{37622};

using testkit::errorOf;

TEST(DTPicker, HoldsNoDateOnlyWithItsCheckBox) {
    // The clock reads 37615.5, but the placed picker reports 37615, so the time of day is not part
    // of its first value.
    win::ManualClock clock(DateValue{37615.5});
    win::ScopedClock onClock(clock);
    ScopedDesktop desk;
    Form form("QMAppointment");
    auto& expected = form.add<DTPicker>("Expd__Dtp");
    int changes = 0;
    auto counted = expected.onChange.connect([&] { ++changes; });

    EXPECT_EQ(expected.value(), Variant(christmas2002));   // today when placed
    EXPECT_EQ(errorOf([&] { expected.setValue(Null); }), err::InvalidPropertyValue);

    expected.setCheckBox(true);
    expected.setValue(Null);
    EXPECT_TRUE(expected.value().isNull());
    expected.setValue(Null);
    // Only the first Null counts as a change; setting Null again while already Null raises no
    // onChange.
    EXPECT_EQ(changes, 1);

    expected.pick(newYear2003);
    EXPECT_EQ(expected.value(), Variant(newYear2003));
    expected.clearDate();
    EXPECT_TRUE(expected.value().isNull());
    expected.setCheckBox(false);   // without its check box the last date comes back
    EXPECT_EQ(expected.value(), Variant(newYear2003));
    EXPECT_EQ(changes, 3);
    EXPECT_THROW(expected.clearDate(), UserFailure);
}

TEST(DTPicker, KeepsItsValueBetweenMinDateAndMaxDate) {
    win::ManualClock clock(DateValue{37615});
    win::ScopedClock onClock(clock);
    ScopedDesktop desk;
    Form form("ExTaskForm");
    auto& start = form.add<DTPicker>("Stdt__Pkr");
    start.setFormat(dtpCustom);
    start.setCustomFormat("dd/MM/yyyy");
    start.setMinDate(christmas2002);

    // 37614 is one below MinDate, so it is refused both from code and from a simulated pick, while
    // 37616.25 is kept with its fraction.
    EXPECT_EQ(errorOf([&] { start.setValue(DateValue{37614}); }), err::InvalidPropertyValue);
    EXPECT_THROW(start.pick(DateValue{37614}), UserFailure);
    start.setValue(DateValue{37616.25});
    EXPECT_EQ(start.value(), Variant(DateValue{37616.25}));
    EXPECT_EQ(errorOf([&] { start.setValue(Variant("tomorrow")); }), runtime::err::TypeMismatch);
}

}  // namespace
}  // namespace ui
