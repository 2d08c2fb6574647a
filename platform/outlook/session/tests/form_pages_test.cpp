/*
 * Tests how the pages of a modified form are built from a form definition and how the controls on
 * each page are added, named, found, moved and removed. The fixture constructor registers Probe
 * and Picker under class identifiers before any test runs, and page creation and `add` resolve
 * control kinds through those identifiers. Each page control wraps a created object. The tests
 * reach it typed through `control()` or `object()`, or late-bound through property and method
 * names. Pages are counted from one and controls from zero, and every name lookup ignores case.
 */
#include "platform/outlook/item.h"
#include "platform/outlook/session/form_pages.h"
#include "platform/outlook/session/form_template.h"
#include "platform/outlook/tests/store_fixture.h"
#include "platform/runtime/convert.h"
#include "platform/runtime/registry.h"
#include "platform/ui/static_controls.h"
#include "platform/ui/text_box.h"
#include "platform/ui/user_control.h"
#include "testkit/error_of.h"

#include <gtest/gtest.h>

#include <map>

namespace outlook::testing {
namespace {

using runtime::Variant;
using testkit::errorOf;

// A control of the system as a page meets it: properties by name, and a method.
class Probe : public runtime::Object {
public:
    std::string typeName() const override { return "Probe"; }
    // Keys are stored case-folded by both getProperty and setProperty, so reads and writes match
    // regardless of case. A name never set falls through to the base Object.
    Variant getProperty(std::string_view name) override {
        auto found = values.find(runtime::foldCase(name));
        if (found == values.end()) return Object::getProperty(name);
        return found->second;
    }
    void setProperty(std::string_view name, const Variant& value) override { values[runtime::foldCase(name)] = value; }
    // Counting Load lets a test confirm that an invoke made through the page control reached this
    // object.
    Variant invoke(std::string_view method, std::vector<Variant>& args) override {
        if (runtime::equalsNoCase(method, "Load")) {
            ++loads;
            return {};
        }
        return Object::invoke(method, args);
    }
    std::map<std::string, Variant> values;
    int loads = 0;
};

// A control built on the window toolkit, which hears its own resizing.
class Picker : public ui::UserControl {
public:
    // The resize handler only counts calls, so a test can check that a single move raised exactly
    // one resize.
    Picker() : UserControl("QMName") {
        connection = onResize.connect([this] { ++resized; });
    }
    int resized = 0;
    runtime::Connection connection;
};

class FormPagesTest : public StoreTest {
protected:
    FormPagesTest() {
        // Page creation and `add` find kinds through these identifiers. "QMTest.NotRegistered" is
        // left out, so its layout is skipped and adding it fails.
        runtime::registry().registerClass("QMTest.Probe", [] { return std::make_shared<Probe>(); });
        runtime::registry().registerClass("QMName_Proj.QMName", [] { return std::make_shared<Picker>(); });
    }

    static FormDefinition contactForm() {
        FormDefinition form;
        // The fields run name, kind, left, top, width, height, caption, visible and properties.
        // General lists four layouts, but Missing cannot be created, so three controls result:
        // CompanyLabel at 0, Company at 1 and Probe at 2. Probe is hidden and has QMMode 1.
        // Activity starts empty.
        form.pages = {{"General",
                       {{"CompanyLabel", "Label", 8, 40, 60, 12, "Company :", true, {}},
                        {"Company", "TextBox", 90, 42, 123.75, 15.75, "", true, {{"Text", Variant("Acme")}}},
                        {"Missing", "QMTest.NotRegistered", 0, 0, 10, 10, "", true, {}},
                        {"Probe", "QMTest.Probe", 4, 60, 500, 190, "", false, {{"QMMode", Variant(std::int64_t{1})}}}}},
                      {"Activity", {}}};
        return form;
    }
};

TEST_F(FormPagesTest, AClassRegisteredUnderAnIdentifierIsPlacedKeepsItsPropertiesAndGoesWithRemove) {
    ModifiedFormPagesPtr pages = ModifiedFormPages::create(contactForm());
    auto controls = pages->item("Activity")->controls();
    PageControlPtr placed = controls->add("QMTest.Probe");
    // Activity is empty, so "QMTest.Probe" gets the first free number and becomes "Probe1".
    EXPECT_EQ(placed->name(), "Probe1");
    placed->move(5, 2, 534, 190);
    placed->setProperty("QMMode", std::int64_t{0});
    placed->setProperty("IsDbPassed", true);
    std::vector<Variant> none;
    placed->invoke("Load", none);

    // Both the page and the control are looked up with different case, yet the same PageControl
    // pointer comes back.
    PageControlPtr again = pages->item("activity")->controls()->item("PROBE1");
    EXPECT_EQ(again, placed);
    // The move was given integers, and Width reads back as the double 534.0.
    EXPECT_EQ(again->getProperty("Width"), Variant(534.0));
    EXPECT_EQ(again->getProperty("QMMode"), Variant(std::int64_t{0}));
    EXPECT_EQ(again->getProperty("IsDbPassed"), Variant(true));
    auto probe = std::dynamic_pointer_cast<Probe>(again->object());
    ASSERT_TRUE(probe);
    EXPECT_EQ(probe->loads, 1);
    EXPECT_EQ(controls->count(), 1u);

    // The control is removed by the name read back through its Name property.
    controls->remove(runtime::toText(again->getProperty("Name")));
    EXPECT_EQ(controls->count(), 0u);
    // An unknown name fails with InvalidCall, while an index past the end fails with
    // SubscriptOutOfRange.
    EXPECT_EQ(errorOf([&] { controls->item("Probe1"); }), runtime::err::InvalidCall);
    EXPECT_EQ(errorOf([&] { controls->item(std::size_t{0}); }), runtime::err::SubscriptOutOfRange);
}

TEST_F(FormPagesTest, PagesAreMadeFromTheFormWithEveryControlThatCanBeCreated) {
    ModifiedFormPagesPtr pages = ModifiedFormPages::create(contactForm());
    // With two pages, item(1) is General and item(3) is out of range.
    ASSERT_EQ(pages->count(), 2u);
    EXPECT_EQ(pages->item(1)->name(), "General");
    EXPECT_EQ(errorOf([&] { pages->item(3); }), runtime::err::SubscriptOutOfRange);
    EXPECT_EQ(errorOf([&] { pages->item("All Fields"); }), runtime::err::InvalidCall);

    auto controls = pages->item("General")->controls();
    // The count is three, not four, because the unregistered layout produced no control. So the
    // control at index 2 is Probe, not Missing.
    ASSERT_EQ(controls->count(), 3u);
    auto* label = dynamic_cast<ui::Label*>(controls->item(std::size_t{0})->control());
    ASSERT_TRUE(label);
    EXPECT_EQ(label->caption(), "Company :");
    auto* company = dynamic_cast<ui::TextBox*>(controls->item("company")->control());
    ASSERT_TRUE(company);
    EXPECT_EQ(company->text(), "Acme");
    EXPECT_EQ(company->left(), 90);
    EXPECT_EQ(company->height(), 15.75);
    // Tab order follows the created controls, so Company, second after CompanyLabel, has tab index
    // 1.
    EXPECT_EQ(controls->item("Company")->tabIndex(), 1);
    PageControlPtr probe = controls->item(2);
    EXPECT_FALSE(probe->visible());
    EXPECT_EQ(probe->top(), 60);
    EXPECT_EQ(probe->getProperty("QMMode"), Variant(std::int64_t{1}));
}

TEST_F(FormPagesTest, ControlsAddedOrRemovedLiveWithThePagesNotWithTheItem) {
    FormTemplate t;
    t.messageClass = "IPM.Contact";
    t.form = contactForm();
    // The item is made from the template, and saving it stores the template's pages with it.
    ItemPtr contact = createItemFromTemplate(*ns, t);
    contact->save();

    ModifiedFormPagesPtr open = ModifiedFormPages::of(*contact);
    open->item("General")->controls()->add("QMName_Proj.QMName");
    // These changes touch only the pages object. The reopened item below still has Company and no
    // QMName1.
    open->item("General")->controls()->remove("Company");

    ModifiedFormPagesPtr reopened = ModifiedFormPages::of(*reopen()->getItemFromId(contact->entryId()));
    auto controls = reopened->item("General")->controls();
    EXPECT_TRUE(controls->find("Company"));
    EXPECT_FALSE(controls->find("QMName1"));
    // A plain new item has no template, so it has zero pages.
    EXPECT_EQ(ModifiedFormPages::of(*folder(DefaultFolder::Contacts)->items()->add())->count(), 0u);
}

TEST_F(FormPagesTest, NewControlsAreNamedAfterTheirClassWithTheFirstFreeNumber) {
    auto controls = ModifiedFormPages::create(contactForm())->item("General")->controls();
    // Numbers count up separately for each class: two pickers become 1 and 2, and the first
    // TextBox becomes TextBox1.
    EXPECT_EQ(controls->add("QMName_Proj.QMName")->name(), "QMName1");
    EXPECT_EQ(controls->add("QMName_Proj.QMName")->name(), "QMName2");
    EXPECT_EQ(controls->add("Forms.TextBox.1")->name(), "TextBox1");
    EXPECT_TRUE(dynamic_cast<ui::TextBox*>(controls->item("TextBox1")->control()));
    // An explicit name is used as given.
    EXPECT_EQ(controls->add("Label", "Hint")->name(), "Hint");
    // "company" differs from the existing "Company" only in case, so it is a duplicate. Renaming
    // through the Name property is checked the same way.
    EXPECT_EQ(errorOf([&] { controls->add("Label", "company"); }), runtime::err::DuplicateKey);
    EXPECT_EQ(errorOf([&] { controls->add("QMTest.NotRegistered"); }), runtime::err::CannotCreateObject);
    EXPECT_EQ(errorOf([&] { controls->item("QMName1")->setProperty("Name", "Company"); }), runtime::err::DuplicateKey);
}

TEST_F(FormPagesTest, AToolkitControlTakesItsPlaceFromThePageAndHearsTheResize) {
    auto controls = ModifiedFormPages::create(contactForm())->item("General")->controls();
    PageControlPtr picker = controls->add("QMName_Proj.QMName");
    PageControlPtr company = controls->item("Company");
    // The picker takes Company's rectangle. The single move gives one resize and a width of
    // 123.75.
    picker->move(company->left(), company->top(), company->width(), company->height());
    // The new index is 1 + 1 = 2. Probe held index 2, so it moves up to 3.
    picker->setTabIndex(company->tabIndex() + 1);
    // Hiding the page control reaches both the underlying control and the Visible property.
    company->setVisible(false);

    auto* control = dynamic_cast<Picker*>(picker->control());
    ASSERT_TRUE(control);
    EXPECT_EQ(control->resized, 1);
    EXPECT_EQ(control->width(), 123.75);
    EXPECT_EQ(picker->tabIndex(), 2);
    EXPECT_EQ(controls->item("Probe")->tabIndex(), 3);
    EXPECT_FALSE(company->control()->visible());
    EXPECT_EQ(company->getProperty("Visible"), Variant(false));
}

TEST_F(FormPagesTest, LateBoundCallersCountControlsFromZeroAndPagesFromOne) {
    auto pages = ModifiedFormPages::create(contactForm());
    // Late-bound Item(1) on the pages gives the first page, General, while Item(0) on the controls
    // gives its first control, CompanyLabel.
    std::vector<Variant> first{std::int64_t{1}};
    auto page = pages->invoke("Item", first).asObject();
    auto controls = page->getProperty("Controls").asObject();
    std::vector<Variant> zero{std::int64_t{0}};
    EXPECT_EQ(runtime::toText(controls->invoke("Item", zero).asObject()->getProperty("Name")), "CompanyLabel");
    std::vector<Variant> add{"QMTest.Probe"};
    auto placed = controls->invoke("Add", add).asObject();
    placed->setProperty("QMMode", std::int64_t{1});
    // The count is three created controls plus the added Probe1, which makes 4. Removing it brings
    // the count back to 3.
    EXPECT_EQ(controls->getProperty("Count"), Variant(std::int64_t{4}));
    std::vector<Variant> remove{"Probe1"};
    controls->invoke("Remove", remove);
    EXPECT_EQ(controls->getProperty("Count"), Variant(std::int64_t{3}));
}

}  // namespace
}  // namespace outlook::testing
