/*
 * OrvakSwitch and OrvakSwitches expose a switch and a collection of switches to late-bound callers
 * through member tables. The collection's Add builds a switch from a code, caption, action and
 * tooltip and keys it by the code's text. The late-bound Add uses macroHostOrder_ to decide which
 * of its two optional arguments is the action.
 */
#include "controls/switchbar/orvak_switches.h"

#include "platform/runtime/convert.h"
#include "platform/runtime/members.h"

namespace switchbar {

const runtime::MemberTable& OrvakSwitch::memberTable() const {
    static const runtime::MemberTable table =
        runtime::Members<OrvakSwitch>()
            .property("sCaption", &OrvakSwitch::sCaption, [](OrvakSwitch& s, const runtime::Variant& v) { s.setSCaption(runtime::toText(v)); })
            .property("vID", &OrvakSwitch::vID, [](OrvakSwitch& s, const runtime::Variant& v) { s.setVID(v); })
            .property("sAction", &OrvakSwitch::sAction, [](OrvakSwitch& s, const runtime::Variant& v) { s.setSAction(runtime::toText(v)); })
            .property("sToolTipText", &OrvakSwitch::sToolTipText,
                      [](OrvakSwitch& s, const runtime::Variant& v) { s.setSToolTipText(runtime::toText(v)); })
            .property("bEnabled", [](OrvakSwitch& s) { return s.bEnabled; },
                      [](OrvakSwitch& s, const runtime::Variant& v) { s.bEnabled = runtime::toBoolean(v); });
    return table;
}

// Only a non-empty string code not already present is accepted. A numeric code, an empty text or a
// repeat returns null and leaves the collection as it was.
std::shared_ptr<macrohost::IOrvakSwitch> OrvakSwitches::Add(const runtime::Variant& vCode, const std::string& sSwitchCaption,
                                                            const std::string& sActionName, const std::string& sTooltiptxt) {
    if (vCode.kind() != runtime::VariantKind::String || vCode.asString().empty() || switches_.contains(vCode.asString())) {
        return nullptr;
    }
    auto made = std::make_shared<OrvakSwitch>();
    made->setVID(vCode);
    made->setSCaption(sSwitchCaption);
    made->setSAction(sActionName);
    made->setSToolTipText(sTooltiptxt);
    switches_.add(made, vCode.asString());
    return made;
}

const runtime::MemberTable& OrvakSwitches::memberTable() const {
    static const runtime::MemberTable table =
        runtime::Members<OrvakSwitches>()
            .method("Add",
                    [](OrvakSwitches& self, runtime::Arguments& args) {
                        // The code is passed on as given, so Add itself rejects anything but text.
                        const runtime::Variant code = args[0];
                        const std::string caption = args.required<std::string>(1);
                        const std::string third = args.optional<std::string>(2, "");
                        const std::string fourth = args.optional<std::string>(3, "");
                        // Example: Add(A, Cap, X, Y) makes action X and tooltip Y when
                        // macroHostOrder_ is set, and action Y and tooltip X when it is not.
                        auto made = self.macroHostOrder_ ? self.Add(code, caption, third, fourth)
                                                         : self.Add(code, caption, fourth, third);
                        // A rejected code returns an empty Variant instead of an object.
                        return made ? runtime::Variant(made) : runtime::Variant();
                    })
            .method("Remove", &OrvakSwitches::Remove)
            .method("Item", &OrvakSwitches::Item)
            .property("Count", &OrvakSwitches::Count)
            .method("Count", &OrvakSwitches::Count);
    return table;
}

}  // namespace switchbar
