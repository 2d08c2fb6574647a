/*
 * Gives General and MyOpportunities a RaiseEvents that callers can reach by name. It takes the
 * event index at position 0 and that event's arguments at fixed positions after it. The entry
 * copies each position into an argument struct and leaves empty any position the caller left out.
 * The typed RaiseEvents then raises the one event the index selects, and the by-reference
 * positions are written back so that handlers' changes reach the caller.
 */
#include "macrohost/host_documents.h"

#include "platform/runtime/convert.h"
#include "platform/runtime/members.h"

namespace macrohost {
namespace {

// A position past the last argument given reads as an empty variant, so a caller passes only as
// many arguments as its event needs.
runtime::Variant at(runtime::Arguments& args, std::size_t index) {
    return index < args.count() ? args[index] : runtime::Variant();
}

// Writes a by-reference argument back to a caller that passed it.
void giveBack(runtime::Arguments& args, std::size_t index, runtime::Variant value) {
    // Nothing is written to a position the caller did not supply, so short argument lists stay
    // valid.
    if (index < args.count()) args[index] = std::move(value);
}

}  // namespace

// An index that matches no case raises nothing. Load events read one group of fields and click
// events another, so each event uses only the fields its layout fills.
void General::RaiseEvents(int iIndex, GeneralArguments& a) {
    switch (iIndex) {
    case orvkSwitchBarLoad: OnSwitchBarLoad.raise(a.MySwitches, a.MyEventSwitches, a.MyControl, a.sScreen); break;
    case orvkChannelBarLoad: OnChannelBarLoad.raise(a.MyChannelGroups, a.EvtChannelBar, a.MyControl, a.sScreen); break;
    case orvkMenuBarLoad: OnMenuBarLoad.raise(a.MySwitches, a.MyEventSwitches, a.MyControl, a.sScreen); break;
    case orvkSwitchBarClick: OnSwitchBarClick.raise(a.vClickCode, a.bCancel, a.NewControlInfo); break;
    case orvkMenuBarClick: OnMenuBarClick.raise(a.vClickCode, a.bCancel, a.NewControlInfo); break;
    case orvkChannelBarClick: OnChannelBarClick.raise(a.vClickCode, a.bCancel, a.NewControlInfo); break;
    case orvkSwitchPanelLoad: OnSwitchPanelLoad.raise(a.MySwitches, a.MyEventSwitches, a.MyControl, a.sScreen); break;
    case orvkSwitchPanelClick: OnSwitchPanelClick.raise(a.vClickCode, a.bCancel, a.NewControlInfo); break;
    default: break;
    }
}

const runtime::MemberTable& General::memberTable() const {
    static const runtime::MemberTable table =
        runtime::Members<General>()
            .property("sTag", [](General& g) { return g.sTag; },
                      [](General& g, const runtime::Variant& v) { g.sTag = runtime::toText(v); })
            .method("RaiseEvents", [](General& self, runtime::Arguments& args) {
                GeneralArguments a;
                a.MySwitches = at(args, 1);
                a.MyEventSwitches = at(args, 2);
                a.MyChannelGroups = at(args, 3);
                a.EvtChannelBar = at(args, 4);
                a.MyControl = at(args, 5);
                a.sScreen = runtime::toText(at(args, 6));
                a.vClickCode = at(args, 7);
                // Cancel starts false unless position 8 is given.
                a.bCancel = args.given(8) && runtime::toBoolean(args[8]);
                a.NewControlInfo = at(args, 9);
                self.RaiseEvents(static_cast<int>(args.required<std::int64_t>(0)), a);
                // Only MySwitches, MyControl and the cancel flag go back to General's caller; the
                // other positions are input only. For example, if a caller passes False at
                // position 8 and an OnSwitchBarClick handler sets bCancel, position 8 comes back
                // True. The flag is written back as a boolean even when the index raised nothing.
                giveBack(args, 1, a.MySwitches);
                giveBack(args, 5, a.MyControl);
                giveBack(args, 8, runtime::Variant(a.bCancel));
                return runtime::Variant();
            });
    return table;
}

// The same dispatch as General's, for the opportunity events; an unknown index raises nothing.
void MyOpportunities::RaiseEvents(int iIndex, OpportunityArguments& a) {
    switch (iIndex) {
    case orvkNewControlLoad: NewControlLoad.raise(a.NewControl); break;
    case orvkNewControlEvents: NewControlEvents.raise(a.sControlName, a.sEventName, a.TheInfo); break;
    case orvkNewControlUnLoad: NewControlUnLoad.raise(a.NewControl); break;
    case orvkOpprMngrLoad: OpportunityManagerLoad.raise(a.ThePopMenus, a.theCtrls); break;
    case orvkOpprMngerMenuClick: OpportunityManagerMenuClick.raise(a.vMenuID, a.bCancel, a.NewControlInfo); break;
    default: break;
    }
}

const runtime::MemberTable& MyOpportunities::memberTable() const {
    static const runtime::MemberTable table = runtime::Members<MyOpportunities>().method(
        "RaiseEvents", [](MyOpportunities& self, runtime::Arguments& args) {
            OpportunityArguments a;
            a.theCtrls = at(args, 1);
            a.ThePopMenus = at(args, 2);
            a.NewControl = at(args, 3);
            a.sControlName = runtime::toText(at(args, 4));
            a.sEventName = runtime::toText(at(args, 5));
            a.TheInfo = at(args, 6);
            a.vMenuID = at(args, 7);
            a.bCancel = args.given(8) && runtime::toBoolean(args[8]);
            a.NewControlInfo = at(args, 9);
            self.RaiseEvents(static_cast<int>(args.required<std::int64_t>(0)), a);
            // Four positions come back: the new control, the event info, the cancel flag and the
            // new control info. This lets NewControlLoad, NewControlEvents and the menu click
            // handlers all return values.
            giveBack(args, 3, a.NewControl);
            giveBack(args, 6, a.TheInfo);
            giveBack(args, 8, runtime::Variant(a.bCancel));
            giveBack(args, 9, a.NewControlInfo);
            return runtime::Variant();
        });
    return table;
}

}  // namespace macrohost
