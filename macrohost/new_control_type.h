#pragma once
// The answer a macro gives when it wants the screen to add a control, and the parameters a
// screen passes with a new control's events.

#include "platform/runtime/collection.h"
#include "platform/runtime/object.h"
#include "platform/runtime/variant.h"

#include <cstdint>
#include <memory>
#include <string>

namespace macrohost {

enum ControlPositionType { ovFullScreen = 0, ovLowerHalfScreen = 1, ovUpperHalfScreen = 2, ovCustomDefined = 3 };

class CEventParameter : public runtime::Object {
public:
    std::string typeName() const override { return "CEventParameter"; }
    std::string sName;
    runtime::Variant vValue;

protected:
    const runtime::MemberTable& memberTable() const override;
};

// Keyed by a running counter written as text ("1", "2", ...): a key is never given twice, even
// after a parameter is removed.
class CEventParamters : public runtime::Object {
public:
    std::string typeName() const override { return "CEventParamters"; }
    std::shared_ptr<CEventParameter> Add(std::string sName, runtime::Variant vValue);
    void Remove(const runtime::CollectionIndex& vKey) { items_.remove(vKey); }
    std::int32_t Count() const { return static_cast<std::int32_t>(items_.count()); }
    std::shared_ptr<CEventParameter> Item(const runtime::CollectionIndex& vKey) const { return items_.item(vKey); }

protected:
    const runtime::MemberTable& memberTable() const override;

private:
    runtime::Collection<std::shared_ptr<CEventParameter>> items_;
    std::int32_t counter_ = 0;
};

class NewControlType : public runtime::Object {
public:
    std::string typeName() const override { return "NewControlType"; }
    int ControlPosition = ovFullScreen;
    std::string sControlName;
    std::string sControlProgID;
    bool bLoadNewControl = false;
    std::shared_ptr<CEventParamters> m_EventParameters = std::make_shared<CEventParamters>();
    std::int32_t lTwipsLeft = 0;
    std::int32_t lTwipsTop = 0;
    std::int32_t lTwipsWidth = 0;
    std::int32_t lTwipsHeight = 0;

protected:
    const runtime::MemberTable& memberTable() const override;
};

}  // namespace macrohost
