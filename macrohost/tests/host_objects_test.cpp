// The host objects and event objects as clients use them, without macros: which event an index
// raises, what comes back by reference, what two clients share, and the collections' keys.
#include "macrohost/apc_integration.h"
#include "macrohost/class_ids.h"
#include "macrohost/event_objects.h"
#include "macrohost/host_documents.h"
#include "macrohost/new_control_type.h"

#include "platform/runtime/convert.h"
#include "platform/runtime/error.h"
#include "platform/runtime/registry.h"
#include "testkit/error_of.h"

#include <gtest/gtest.h>

namespace macrohost {
namespace {

using runtime::Variant;
using testkit::errorOf;

class HostObjects : public ::testing::Test {
protected:
    // Registers the class ids before every test; create below looks them up in the registry.
    void SetUp() override { registerMacroHostClasses(); }
    template <class T>
    std::shared_ptr<T> create(std::string_view classId) {
        // dynamic_pointer_cast gives null when the registry returns nothing or an object of
        // another type, so a test's null check catches either case.
        return std::dynamic_pointer_cast<T>(runtime::registry().createObject(classId));
    }
};

TEST_F(HostObjects, EachIndexRaisesItsEventWithItsArgumentsAndOthersRaiseNothing) {
    auto general = generalDocument();
    std::vector<std::string> raised;
    std::vector<runtime::Connection> connections;
    const auto load = [&](const char* name) {
        // Each load handler records its name, the collection's text and the screen, then
        // overwrites both by-reference arguments so the test can see whether RaiseEvents copied
        // them back.
        return [&raised, name](Variant& items, const Variant&, Variant& control, const std::string& screen) {
            raised.push_back(std::string(name) + " " + runtime::toText(items) + " " + screen);
            items = Variant("replaced");
            control = Variant("control");
        };
    };
    const auto click = [&](const char* name) {
        // Each click handler records the code and sets the cancel flag, the one by-reference
        // argument of a click.
        return [&raised, name](const Variant& code, bool& cancel, const Variant&) {
            raised.push_back(std::string(name) + " " + runtime::toText(code));
            cancel = true;
        };
    };
    connections.push_back(general->OnSwitchBarLoad.connect(load("OnSwitchBarLoad")));
    connections.push_back(general->OnChannelBarLoad.connect(load("OnChannelBarLoad")));
    connections.push_back(general->OnMenuBarLoad.connect(load("OnMenuBarLoad")));
    connections.push_back(general->OnSwitchPanelLoad.connect(load("OnSwitchPanelLoad")));
    connections.push_back(general->OnSwitchBarClick.connect(click("OnSwitchBarClick")));
    connections.push_back(general->OnMenuBarClick.connect(click("OnMenuBarClick")));
    connections.push_back(general->OnChannelBarClick.connect(click("OnChannelBarClick")));
    connections.push_back(general->OnSwitchPanelClick.connect(click("OnSwitchPanelClick")));
    const struct {
        int index;
        const char* raised;   // empty: nothing
        bool byReference;     // the load's collection and control, or the click's cancel flag, came back
    } cases[] = {
        {orvkSwitchBarLoad, "OnSwitchBarLoad switches Screen", true},
        {orvkChannelBarLoad, "OnChannelBarLoad groups Screen", true},
        {orvkMenuBarLoad, "OnMenuBarLoad switches Screen", true},
        {orvkSwitchBarClick, "OnSwitchBarClick CODE", true},
        {orvkMenuBarClick, "OnMenuBarClick CODE", true},
        {orvkChannelBarClick, "OnChannelBarClick CODE", true},
        {orvkSwitchPanelLoad, "OnSwitchPanelLoad switches Screen", true},
        {orvkSwitchPanelClick, "OnSwitchPanelClick CODE", true},
        {-1, "", false},
        {8, "", false},
        {99, "", false},
    };
    for (const auto& c : cases) {
        raised.clear();
        // The arguments follow the index in GeneralArguments' field order: MySwitches,
        // MyEventSwitches, MyChannelGroups, EvtChannelBar, MyControl at 5, sScreen, vClickCode,
        // bCancel at 8, NewControlInfo. The channel bar load is given MyChannelGroups, hence
        // "groups" in its expected text. A fresh vector each pass keeps one case's write-backs out
        // of the next.
        std::vector<Variant> args{Variant(c.index), Variant("switches"), Variant(), Variant("groups"), Variant(),
                                  Variant(), Variant("Screen"), Variant("CODE"), Variant(false), Variant()};
        ASSERT_EQ(errorOf([&] { general->invoke("RaiseEvents", args); }), 0) << c.index;
        EXPECT_EQ(raised, std::string(c.raised).empty() ? std::vector<std::string>{} : std::vector<std::string>{c.raised});
        // For an index that raises nothing the expected text is empty, so the check falls to the
        // cancel flag, which must still be false.
        const bool load = std::string(c.raised).find("Load") != std::string::npos;
        const bool cameBack = load ? args[5] == Variant("control") : args[8] == Variant(true);
        EXPECT_EQ(cameBack, c.byReference) << c.index;
    }
    // A call carrying only an out-of-range index still succeeds, raising nothing.
    std::vector<Variant> onlyIndex{Variant(42)};
    EXPECT_EQ(errorOf([&] { general->invoke("RaiseEvents", onlyIndex); }), 0);
}

TEST_F(HostObjects, MyOpportunitiesRaisesItsEventsByIndex) {
    auto opportunities = opportunityDocument();
    std::vector<std::string> raised;
    std::vector<runtime::Connection> connections;
    connections.push_back(opportunities->NewControlLoad.connect([&](Variant&) { raised.push_back("NewControlLoad"); }));
    connections.push_back(opportunities->NewControlEvents.connect(
        [&](const std::string& control, const std::string& event, const Variant&) { raised.push_back(control + "." + event); }));
    connections.push_back(opportunities->NewControlUnLoad.connect([&](Variant&) { raised.push_back("NewControlUnLoad"); }));
    connections.push_back(opportunities->OpportunityManagerLoad.connect([&](const Variant&, const Variant&) { raised.push_back("OpportunityManagerLoad"); }));
    connections.push_back(opportunities->OpportunityManagerMenuClick.connect([&](const Variant& menu, bool& cancel, const Variant&) {
        raised.push_back("MenuClick " + runtime::toText(menu));
        cancel = true;
    }));
    OpportunityArguments a;
    a.sControlName = "Grid";
    a.sEventName = "Click";
    a.vMenuID = Variant("M1");
    // Running from -1 to 5 hits 0 to 4 once each in enum order, so the recorded order mirrors
    // OpporScreenEnum; -1 and 5 add nothing.
    for (int index = -1; index <= 5; ++index) opportunities->RaiseEvents(index, a);
    EXPECT_EQ(raised, (std::vector<std::string>{"NewControlLoad", "Grid.Click", "NewControlUnLoad", "OpportunityManagerLoad", "MenuClick M1"}));
    // The same arguments are reused throughout, so the cancel flag set by the menu click is still
    // there afterwards.
    EXPECT_TRUE(a.bCancel);
}

TEST_F(HostObjects, ClientsShareTheSingleHostObjectsWhileOneHoldsThem) {
    auto first = create<APCIntegration>(APCIntegrationClassId);
    auto second = create<APCIntegration>(APCIntegrationClassId);
    ASSERT_TRUE(first && second);
    // The two clients are distinct objects, yet every host document they hand out is the same one,
    // which is also what creating General by its class id returns.
    EXPECT_NE(first, second);
    auto general = first->GeneralDocument();
    EXPECT_EQ(second->GeneralDocument(), general);
    EXPECT_EQ(create<General>(GeneralClassId), general);
    EXPECT_EQ(first->OrvakEventsObject(), second->OrvakEventsObject());
    EXPECT_EQ(first->OpportunityDocument(), second->OpportunityDocument());
    general->sTag = "kept";
    EXPECT_EQ(runtime::toText(second->GeneralDocument()->getProperty("sTag")), "kept");
    general.reset();
    // Once the test drops its pointer, the next generalDocument() call gives a new object, so the
    // clients themselves are not expected to keep it alive.
    EXPECT_EQ(generalDocument()->sTag, "") << "the last client let it go";
}

TEST_F(HostObjects, EventParametersAreKeyedByARunningCounter) {
    auto info = create<NewControlType>(NewControlTypeClassId);
    EXPECT_FALSE(info->bLoadNewControl);
    CEventParamters& parameters = *info->m_EventParameters;
    EXPECT_EQ(parameters.Count(), 0);
    parameters.Add("first", Variant(1));
    parameters.Add("second", Variant(2));
    // After "1" is removed the counter still stands at 2, so the next Add is keyed "3"; by
    // position, "second" is 1 and "third" is 2, and position 3 is past the end.
    parameters.Remove("1");
    auto third = parameters.Add("third", Variant(3));
    EXPECT_EQ(parameters.Item("3"), third);
    EXPECT_EQ(parameters.Item(2), third);
    EXPECT_EQ(parameters.Item("2")->sName, "second");
    EXPECT_EQ(errorOf([&] { parameters.Item("1"); }), runtime::err::InvalidCall);
    EXPECT_EQ(errorOf([&] { parameters.Item(3); }), runtime::err::SubscriptOutOfRange);
}

TEST_F(HostObjects, GroupCollectionsAreSharedByEveryInstanceAndRefuseADuplicateKey) {
    auto bar = create<EventChannelBar>(EventChannelBarClassId);
    auto other = create<EventChannelBar>(EventChannelBarClassId);
    // The two bar instances share one group list, whose keys match without regard to case: "SALES"
    // finds "Sales" and "sales" is a duplicate.
    auto group = bar->Add("Sales");
    EXPECT_EQ(other->Count(), Variant(std::int64_t{1}));
    EXPECT_EQ(other->Item("SALES"), group);
    EXPECT_EQ(group->sName, "Sales");
    EXPECT_EQ(errorOf([&] { other->Add("sales"); }), runtime::err::DuplicateKey);
    // Removal here is by position, counting from 1.
    other->Remove(1);
    EXPECT_EQ(bar->Count(), Variant(std::int64_t{0}));

    auto menus = create<EventMenuGroups>(EventMenuGroupsClassId);
    auto files = menus->Add("File");
    files->Add("Open");
    // A new EventMenuGroups instance sees the File group and its one item, looked up as "file".
    EXPECT_EQ(create<EventMenuGroups>(EventMenuGroupsClassId)->Item("file")->Count(), 1);
    EXPECT_EQ(errorOf([&] { files->Add("OPEN"); }), runtime::err::DuplicateKey);
    EXPECT_EQ(errorOf([&] { menus->Add("File"); }), runtime::err::DuplicateKey);
    EXPECT_EQ(menus->Add("Edit")->Count(), 0) << "each group has items of its own";
    EXPECT_EQ(errorOf([&] { menus->Item(3); }), runtime::err::SubscriptOutOfRange);
    // Both groups are removed so the shared list ends empty.
    menus->Remove("File");
    menus->Remove("Edit");
    EXPECT_EQ(menus->Count(), 0);
}

TEST_F(HostObjects, RaiseClickGivesItsArgumentsAndTakesTheCancelFlagBack) {
    auto info = std::make_shared<NewControlType>();
    auto events = orvakEventsObject();
    EventMenuItems menu;
    auto item = menu.Add("Open");
    EventChannelItems channel;
    std::vector<std::string> seen;
    std::vector<runtime::Connection> connections;
    // Shared by three raisers: it records the key, sets cancel, and marks the NewControlType
    // passed as the last argument.
    const auto handler = [&](const std::string& key, bool& cancel, const Variant& newControl) {
        seen.push_back(key);
        cancel = true;
        std::dynamic_pointer_cast<NewControlType>(newControl.asObject())->bLoadNewControl = true;
    };
    connections.push_back(events->Click.connect(handler));
    connections.push_back(menu.Click.connect(handler));
    connections.push_back(channel.Click.connect(handler));
    // An item's Click has no key argument, so it gets a handler of its own.
    connections.push_back(item->Click.connect([&](bool& cancel, const Variant&) {
        seen.push_back("item");
        cancel = true;
    }));
    const std::function<void(bool&)> raises[] = {
        [&](bool& cancel) { events->RaiseClick("ACC", cancel, Variant(info)); },
        [&](bool& cancel) { menu.RaiseClick("MENU", cancel, Variant(info)); },
        [&](bool& cancel) { channel.RaiseClick("CHANNEL", cancel, Variant(info)); },
        [&](bool& cancel) { item->RaiseClick(cancel, Variant(info)); },
    };
    for (const auto& raise : raises) {
        // Each raise starts from a false flag, so a true one afterwards can only have come from
        // the handler.
        bool cancel = false;
        raise(cancel);
        EXPECT_TRUE(cancel);
    }
    EXPECT_EQ(seen, (std::vector<std::string>{"ACC", "MENU", "CHANNEL", "item"}));
    EXPECT_TRUE(info->bLoadNewControl);
    // Raising by name, the flag comes back in place in the argument vector at position 1.
    std::vector<Variant> byName{Variant("BYNAME"), Variant(false), Variant(info)};
    events->invoke("RaiseClick", byName);
    EXPECT_EQ(byName[1], Variant(true));
}

}  // namespace
}  // namespace macrohost
