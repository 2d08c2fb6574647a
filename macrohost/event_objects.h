#pragma once
// The event objects through which screens raise clicks that macros and other clients receive:
// the switch bar's EventOrvakItems, and the menu and channel bar families. RaiseClick raises Click
// with the arguments given; the cancel flag comes back as the handlers left it.
//
// The group collections of EventMenuGroups and EventChannelBar are kept once per process: every
// instance sees and changes the same groups, and they live until the process ends.

#include "platform/runtime/collection.h"
#include "platform/runtime/event.h"
#include "platform/runtime/object.h"
#include "platform/runtime/registry.h"
#include "platform/runtime/variant.h"

#include <cstdint>
#include <memory>
#include <string>

namespace macrohost {

// Key or code of what was clicked, the cancel flag, the NewControlType the handler may fill.
using KeyClickEvent = runtime::Event<const std::string&, bool&, const runtime::Variant&>;

class EventOrvakItems : public runtime::Object {
public:
    std::string typeName() const override { return "EventOrvakItems"; }
    void RaiseClick(const std::string& sKey, bool& bCancel, const runtime::Variant& MyNewControl) {
        Click.raise(sKey, bCancel, MyNewControl);
    }
    KeyClickEvent Click;
    runtime::RunningRegistration running;   // when it is the process's single one

protected:
    const runtime::MemberTable& memberTable() const override;
};

class EventMenuItem : public runtime::Object {
public:
    std::string typeName() const override { return "EventMenuItem"; }
    std::string sKey;
    void RaiseClick(bool& bCancelDefault, const runtime::Variant& NewControlInfo) {
        Click.raise(bCancelDefault, NewControlInfo);
    }
    runtime::Event<bool&, const runtime::Variant&> Click;

protected:
    const runtime::MemberTable& memberTable() const override;
};

class EventMenuItems : public runtime::Object {
public:
    std::string typeName() const override { return "EventMenuItems"; }
    std::string sKey;
    void RaiseClick(const std::string& sCodeValue, bool& bCancelDefault, const runtime::Variant& NewControlInfo) {
        Click.raise(sCodeValue, bCancelDefault, NewControlInfo);
    }
    std::shared_ptr<EventMenuItem> Add(const std::string& key);
    void Remove(const runtime::CollectionIndex& vKey) { items_.remove(vKey); }
    std::int32_t Count() const { return static_cast<std::int32_t>(items_.count()); }
    std::shared_ptr<EventMenuItem> Item(const runtime::CollectionIndex& vKey) const { return items_.item(vKey); }
    KeyClickEvent Click;

protected:
    const runtime::MemberTable& memberTable() const override;

private:
    runtime::Collection<std::shared_ptr<EventMenuItem>> items_;
};

class EventMenuGroups : public runtime::Object {
public:
    std::string typeName() const override { return "EventMenuGroups"; }
    std::shared_ptr<EventMenuItems> Add(const std::string& key);
    void Remove(const runtime::CollectionIndex& vKey);
    std::int32_t Count() const;
    std::shared_ptr<EventMenuItems> Item(const runtime::CollectionIndex& vKey) const;

protected:
    const runtime::MemberTable& memberTable() const override;
};

class EventChannelItems : public runtime::Object {
public:
    std::string typeName() const override { return "EventChannelItems"; }
    std::string sName;
    void RaiseClick(const std::string& sKey, bool& bFlag, const runtime::Variant& MyControlInfo) {
        Click.raise(sKey, bFlag, MyControlInfo);
    }
    KeyClickEvent Click;

protected:
    const runtime::MemberTable& memberTable() const override;
};

class EventChannelBar : public runtime::Object {
public:
    std::string typeName() const override { return "EventChannelBar"; }
    std::shared_ptr<EventChannelItems> Add(const std::string& sGroupName);
    void Remove(const runtime::CollectionIndex& vVar);
    runtime::Variant Count() const;   // a variant holding a 32-bit number
    std::shared_ptr<EventChannelItems> Item(const runtime::CollectionIndex& vVar) const;

protected:
    const runtime::MemberTable& memberTable() const override;
};

}  // namespace macrohost
