/*
 * Gives the event objects member tables that callers can reach by name, and implements the
 * collection members of the menu and channel families. Every RaiseClick entry goes through
 * raiseByName, which reads the caller's cancel argument as a bool, raises Click through the
 * object's typed RaiseClick, and writes the flag back. EventMenuItems keeps its items in its own
 * collection. EventMenuGroups and EventChannelBar forward every call to one process-wide
 * collection.
 */
#include "macrohost/event_objects.h"

#include "platform/runtime/convert.h"
#include "platform/runtime/members.h"

namespace macrohost {
namespace {

// Made on the first call and then shared by every EventMenuGroups object; a group added here stays
// reachable until it is removed or the process ends.
runtime::Collection<std::shared_ptr<EventMenuItems>>& menuGroups() {
    static runtime::Collection<std::shared_ptr<EventMenuItems>> groups;
    return groups;
}

// The channel bar's counterpart: every EventChannelBar adds to, removes from, counts and looks up
// this one collection.
runtime::Collection<std::shared_ptr<EventChannelItems>>& channelGroups() {
    static runtime::Collection<std::shared_ptr<EventChannelItems>> groups;
    return groups;
}

// RaiseClick called by name: the cancel flag (at position `flag`) is written back to the caller's argument.
template <class T, class Raise>
runtime::Variant raiseByName(T& self, runtime::Arguments& args, std::size_t flag, Raise raise) {
    // A cancel argument the caller left out starts as false.
    bool cancel = args.given(flag) && runtime::toBoolean(args[flag]);
    raise(self, cancel);
    // The flag is written back only when the caller supplied that position. For example,
    // RaiseClick("Save", True) starts with cancel true, and if a handler clears it, position 1
    // becomes False. RaiseClick("Save") alone starts false and gets nothing back.
    if (flag < args.count()) args[flag] = runtime::Variant(cancel);
    return {};
}

// Missing trailing arguments become an empty variant, so every RaiseClick treats the control info
// as optional.
runtime::Variant infoAt(runtime::Arguments& args, std::size_t at) { return at < args.count() ? args[at] : runtime::Variant(); }

}  // namespace

// Built on the first call and shared by every instance; the key is at position 0, the cancel flag
// at 1 and the control info at 2.
const runtime::MemberTable& EventOrvakItems::memberTable() const {
    static const runtime::MemberTable table = runtime::Members<EventOrvakItems>().method(
        "RaiseClick", [](EventOrvakItems& self, runtime::Arguments& args) {
            const std::string key = args.required<std::string>(0);
            return raiseByName(self, args, 1, [&](EventOrvakItems& s, bool& cancel) { s.RaiseClick(key, cancel, infoAt(args, 2)); });
        });
    return table;
}

const runtime::MemberTable& EventMenuItem::memberTable() const {
    static const runtime::MemberTable table =
        runtime::Members<EventMenuItem>()
            .property("sKey", [](EventMenuItem& s) { return s.sKey; },
                      [](EventMenuItem& s, const runtime::Variant& v) { s.sKey = runtime::toText(v); })
            .method("RaiseClick", [](EventMenuItem& self, runtime::Arguments& args) {
                // A menu item's click has no key argument, so its cancel flag is at position 0 and
                // its control info at 1.
                return raiseByName(self, args, 0, [&](EventMenuItem& s, bool& cancel) { s.RaiseClick(cancel, infoAt(args, 1)); });
            });
    return table;
}

// The item is stored under key and also gets key as its sKey, so the two agree until sKey is set
// through its property.
std::shared_ptr<EventMenuItem> EventMenuItems::Add(const std::string& key) {
    auto item = std::make_shared<EventMenuItem>();
    item->sKey = key;
    items_.add(item, key);
    return item;
}

const runtime::MemberTable& EventMenuItems::memberTable() const {
    static const runtime::MemberTable table =
        runtime::Members<EventMenuItems>()
            .property("sKey", [](EventMenuItems& s) { return s.sKey; },
                      [](EventMenuItems& s, const runtime::Variant& v) { s.sKey = runtime::toText(v); })
            .method("RaiseClick", [](EventMenuItems& self, runtime::Arguments& args) {
                const std::string code = args.required<std::string>(0);
                return raiseByName(self, args, 1, [&](EventMenuItems& s, bool& cancel) { s.RaiseClick(code, cancel, infoAt(args, 2)); });
            })
            .method("Add", &EventMenuItems::Add)
            .method("Remove", &EventMenuItems::Remove)
            .property("Count", &EventMenuItems::Count)
            .method("Count", &EventMenuItems::Count)
            .method("Item", &EventMenuItems::Item);
    return table;
}

// Unlike EventMenuItems::Add, this adds to the process-wide collection, so Count and Item on every
// other EventMenuGroups object see the group too.
std::shared_ptr<EventMenuItems> EventMenuGroups::Add(const std::string& key) {
    auto group = std::make_shared<EventMenuItems>();
    group->sKey = key;
    menuGroups().add(group, key);
    return group;
}
void EventMenuGroups::Remove(const runtime::CollectionIndex& vKey) { menuGroups().remove(vKey); }
std::int32_t EventMenuGroups::Count() const { return static_cast<std::int32_t>(menuGroups().count()); }
std::shared_ptr<EventMenuItems> EventMenuGroups::Item(const runtime::CollectionIndex& vKey) const { return menuGroups().item(vKey); }

const runtime::MemberTable& EventMenuGroups::memberTable() const {
    static const runtime::MemberTable table = runtime::Members<EventMenuGroups>()
        .method("Add", &EventMenuGroups::Add)
        .method("Remove", &EventMenuGroups::Remove)
        .property("Count", &EventMenuGroups::Count)
        .method("Count", &EventMenuGroups::Count)
        .method("Item", &EventMenuGroups::Item);
    return table;
}

const runtime::MemberTable& EventChannelItems::memberTable() const {
    static const runtime::MemberTable table =
        runtime::Members<EventChannelItems>()
            .property("sName", [](EventChannelItems& s) { return s.sName; },
                      [](EventChannelItems& s, const runtime::Variant& v) { s.sName = runtime::toText(v); })
            .method("RaiseClick", [](EventChannelItems& self, runtime::Arguments& args) {
                const std::string key = args.required<std::string>(0);
                return raiseByName(self, args, 1, [&](EventChannelItems& s, bool& cancel) { s.RaiseClick(key, cancel, infoAt(args, 2)); });
            });
    return table;
}

// The group is stored under sGroupName in the process-wide channel collection, and its sName is
// set to the same text.
std::shared_ptr<EventChannelItems> EventChannelBar::Add(const std::string& sGroupName) {
    auto group = std::make_shared<EventChannelItems>();
    group->sName = sGroupName;
    channelGroups().add(group, sGroupName);
    return group;
}
void EventChannelBar::Remove(const runtime::CollectionIndex& vVar) { channelGroups().remove(vVar); }
runtime::Variant EventChannelBar::Count() const { return runtime::Variant(static_cast<std::int64_t>(channelGroups().count())); }
std::shared_ptr<EventChannelItems> EventChannelBar::Item(const runtime::CollectionIndex& vVar) const { return channelGroups().item(vVar); }

const runtime::MemberTable& EventChannelBar::memberTable() const {
    static const runtime::MemberTable table = runtime::Members<EventChannelBar>()
        .method("Add", &EventChannelBar::Add)
        .method("Remove", &EventChannelBar::Remove)
        .property("Count", &EventChannelBar::Count)
        .method("Count", &EventChannelBar::Count)
        .method("Item", &EventChannelBar::Item);
    return table;
}

}  // namespace macrohost
