#include "addin/quill_orvak_class.h"
#include "addin/tests/addin_fixture.h"

#include "common/form_names.h"
#include "platform/runtime/convert.h"
#include "platform/runtime/registry.h"
#include "platform/ui/message_box.h"

#include <gtest/gtest.h>

namespace {

using Calls = std::vector<std::string>;

// A control component that writes down what the add-in does with it.
class RecordingControl : public runtime::Object {
public:
    explicit RecordingControl(Calls& calls) : calls_(calls) {}
    std::string typeName() const override { return "RecordingControl"; }
    void setProperty(std::string_view name, const runtime::Variant& value) override {
        calls_.push_back(std::string(name) + "=" + (value.isObject() ? std::string("object") : runtime::toText(value)));
    }
    runtime::Variant invoke(std::string_view method, std::vector<runtime::Variant>&) override {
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

}  // namespace
