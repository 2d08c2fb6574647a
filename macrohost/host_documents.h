#pragma once
// The two host objects the macros see, General ("GeneralObjects") and MyOpportunities: a screen
// calls RaiseEvents with an index and its arguments, and the matching event is raised with the
// arguments passed through. Arguments passed by reference (the switches, the control, the cancel
// flag) come back as the handlers left them. An index outside the enumeration raises nothing.

#include "platform/runtime/event.h"
#include "platform/runtime/object.h"
#include "platform/runtime/registry.h"
#include "platform/runtime/variant.h"

#include <string>

namespace macrohost {

enum IndexEnum {
    orvkSwitchBarLoad = 0,
    orvkChannelBarLoad = 1,
    orvkMenuBarLoad = 2,
    orvkSwitchBarClick = 3,
    orvkMenuBarClick = 4,
    orvkChannelBarClick = 5,
    orvkSwitchPanelLoad = 6,
    orvkSwitchPanelClick = 7,
};

enum OpporScreenEnum {
    orvkNewControlLoad = 0,
    orvkNewControlEvents = 1,
    orvkNewControlUnLoad = 2,
    orvkOpprMngrLoad = 3,
    orvkOpprMngerMenuClick = 4,
};

// The collection (by reference), its events object, the screen's control (by reference), the screen.
using LoadEvent = runtime::Event<runtime::Variant&, const runtime::Variant&, runtime::Variant&, const std::string&>;
// The code clicked, the cancel flag, the NewControlType the handler may fill.
using CodeClickEvent = runtime::Event<const runtime::Variant&, bool&, const runtime::Variant&>;

struct GeneralArguments {
    runtime::Variant MySwitches;
    runtime::Variant MyEventSwitches;
    runtime::Variant MyChannelGroups;
    runtime::Variant EvtChannelBar;
    runtime::Variant MyControl;
    std::string sScreen;
    runtime::Variant vClickCode;
    bool bCancel = false;
    runtime::Variant NewControlInfo;
};

class General : public runtime::Object {
public:
    std::string typeName() const override { return "General"; }
    std::string sTag;
    void RaiseEvents(int iIndex, GeneralArguments& args);

    LoadEvent OnSwitchPanelLoad;
    CodeClickEvent OnSwitchPanelClick;
    LoadEvent OnSwitchBarLoad;
    CodeClickEvent OnSwitchBarClick;
    LoadEvent OnMenuBarLoad;
    CodeClickEvent OnMenuBarClick;
    LoadEvent OnChannelBarLoad;
    CodeClickEvent OnChannelBarClick;

    runtime::RunningRegistration running;   // when it is the process's single one

protected:
    const runtime::MemberTable& memberTable() const override;
};

struct OpportunityArguments {
    runtime::Variant theCtrls;
    runtime::Variant ThePopMenus;
    runtime::Variant NewControl;
    std::string sControlName;
    std::string sEventName;
    runtime::Variant TheInfo;
    runtime::Variant vMenuID;
    bool bCancel = false;
    runtime::Variant NewControlInfo;
};

class MyOpportunities : public runtime::Object {
public:
    std::string typeName() const override { return "MyOpportunities"; }
    void RaiseEvents(int iIndex, OpportunityArguments& args);

    runtime::Event<const runtime::Variant&, const runtime::Variant&> OpportunityManagerLoad;  // menus, controls
    CodeClickEvent OpportunityManagerMenuClick;
    runtime::Event<runtime::Variant&> NewControlLoad;
    runtime::Event<const std::string&, const std::string&, const runtime::Variant&> NewControlEvents;
    runtime::Event<runtime::Variant&> NewControlUnLoad;

    runtime::RunningRegistration running;

protected:
    const runtime::MemberTable& memberTable() const override;
};

}  // namespace macrohost
