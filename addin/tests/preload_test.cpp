/*
 * Checks how the add-in drives its form controls when a session starts. Fake controls are
 * registered in the runtime registry under each control's class id. Each fake writes every
 * property set as "name=value" and every call as "name()" into a list, and the test compares that
 * list, in order, with the expected sequence. A second fake raises file-not-found on its first
 * Load. That test expects the start-up to end as a failed connection: one problem listed, no
 * add-in loaded, no command bar named after the product, and the error in the trace.
 */
#include "addin/addin_class_id.h"
#include "addin/quill_orvak_class.h"
#include "addin/tests/addin_fixture.h"

#include "common/form_names.h"
#include "platform/outlook/session/command_bars.h"
#include "platform/runtime/convert.h"
#include "platform/runtime/error.h"
#include "platform/runtime/registry.h"
#include "platform/ui/message_box.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <utility>

namespace {

using Calls = std::vector<std::string>;

// A control component that writes down what the add-in does with it.
class RecordingControl : public runtime::Object {
public:
    // Keeps a reference to the caller's list, so the list must outlive every control the registry
    // makes. That is why the tests use static lists.
    explicit RecordingControl(Calls& calls) : calls_(calls) {}
    std::string typeName() const override { return "RecordingControl"; }
    void setProperty(std::string_view name, const runtime::Variant& value) override {
        // Objects are written as "object" and other values as text. Passing the database records
        // "DaoDatabase=object", and true records "IsDbPassed=True".
        calls_.push_back(std::string(name) + "=" + (value.isObject() ? std::string("object") : runtime::toText(value)));
    }
    runtime::Variant invoke(std::string_view method, std::vector<runtime::Variant>&) override {
        // Arguments are ignored, and every call returns an empty Variant.
        calls_.push_back(std::string(method) + "()");
        return {};
    }

private:
    Calls& calls_;
};

TEST(AddInPreloading, EachInstalledControlIsHandedTheOpenDatabaseAndRunOnItsTemplatesPage) {
    addin::testing::AddInFixture fixture;
    fixture.user().expectBox(addin::testing::WelcomeQuestion, ui::vbYes);
    // The registry outlives the test, so what the fakes write to must as well.
    static Calls activity, picker, entry;
    // The lists are static and keep their contents across runs in the same process, so each run
    // starts them empty.
    activity.clear(), picker.clear(), entry.clear();
    runtime::registry().registerClass(common::form::ActivityControlClassId,
                                      [] { return std::make_shared<RecordingControl>(activity); });
    runtime::registry().registerClass(common::form::NamePickerClassId,
                                      [] { return std::make_shared<RecordingControl>(picker); });
    runtime::registry().registerClass(common::form::ContactEntryClassId,
                                      [] { return std::make_shared<RecordingControl>(entry); });

    auto session = fixture.session();
    session->startSession();
    session->endSession();

    EXPECT_EQ(activity, (Calls{"IsDbPassed=True", "DaoDatabase=object", "Load()", "Display()", "Unload()"}));
    EXPECT_EQ(picker, (Calls{"QMOutlook=True", "IsDbPassed=True", "DaoDatabase=object", "unloadForms()"}));
    EXPECT_EQ(entry, (Calls{"IsDbPassed=True", "DaoDatabase=object", "Enabled=False", "OutlookObject=object",
                            "OutlookNameSpace=object", "OutlookItemsObject=object", "Customer=", "MessageCaption=Quillmark",
                            "Display()", "unloadForms()"}));
}

// A control whose Load fails once, as a broken component would.
class ControlFailingOnce : public RecordingControl {
public:
    using RecordingControl::RecordingControl;
    runtime::Variant invoke(std::string_view method, std::vector<runtime::Variant>& args) override {
        // std::exchange sets the counter to 0 and returns its old value. With failuresLeft at 1,
        // only the first Load raises, and any later Load, like every other method, goes on to the
        // recording base.
        if (method == "Load" && std::exchange(failuresLeft, 0) > 0)
            runtime::raise(runtime::err::FileNotFound, "The control's file is missing.");
        return RecordingControl::invoke(method, args);
    }
    static inline int failuresLeft = 0;
};

// The add-in logs the error as it always did, and the client hears of it too: without that, mail
// would go out unrecorded with nobody told.
TEST(AddInPreloading, AnErrorThatEndsTheStartUpIsAFailedConnection) {
    addin::testing::AddInFixture fixture;
    fixture.user().expectBox(addin::testing::WelcomeQuestion, ui::vbYes);
    static Calls calls;
    // Set before the session starts, because the failing Load happens during startSession.
    ControlFailingOnce::failuresLeft = 1;
    runtime::registry().registerClass(common::form::ActivityControlClassId,
                                      [] { return std::make_shared<ControlFailingOnce>(calls); });

    auto session = fixture.session();
    session->startSession();
    const auto& problems = session->application()->addIns().problems();
    ASSERT_EQ(problems.size(), 1u);
    // The problem text joins the add-in's class id with the error text the control raised.
    EXPECT_EQ(problems[0], "The add-in " + std::string(addin::AddInClassId) +
                               " failed to connect: Quillmark could not start: The control's file is missing.");
    EXPECT_TRUE(session->application()->addIns().addIns().empty());
    const auto bars = session->application()->commandBars()->list();
    EXPECT_TRUE(std::none_of(bars.begin(), bars.end(), [](const auto& bar) { return bar->name() == "Quillmark"; }))
        << "nothing of the add-in stays behind";
    const Calls trace = fixture.trace();
    EXPECT_TRUE(std::any_of(trace.begin(), trace.end(), [](const std::string& line) {
        return line == "********* Error Has occurred in Com Addin - The control's file is missing. - 53";
    }));
    // Ending the session is still expected to succeed after the failed connection.
    EXPECT_TRUE(session->endSession());
}

}  // namespace
