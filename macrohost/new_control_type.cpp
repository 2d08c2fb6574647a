/*
 * Gives macros name-based access to the new-control answer, its event parameter collection and
 * each parameter, and adds parameters under counter keys. Each memberTable builds its table once,
 * on the first call, in a function-local static that every instance then shares. Property setters
 * convert the macro's Variant to the field's own type with fromVariant before storing it.
 */
#include "macrohost/new_control_type.h"

#include "platform/runtime/convert.h"
#include "platform/runtime/members.h"

namespace macrohost {
namespace {

// A read and write member of a field, as a macro sees it.
template <class T, class Field>
auto field(Field T::* member) {
    // The getter copies the field out, so reading m_EventParameters yields a second shared_ptr to
    // the same collection the object holds.
    return std::pair{[member](T& self) { return self.*member; },
                     [member](T& self, const runtime::Variant& value) {
                         // Assigning m_EventParameters swaps in another collection; it does not
                         // edit the one already held.
                         self.*member = runtime::fromVariant<Field>(value);
                     }};
}

}  // namespace

const runtime::MemberTable& CEventParameter::memberTable() const {
    static const runtime::MemberTable table = runtime::Members<CEventParameter>()
        .property("sName", field(&CEventParameter::sName).first, field(&CEventParameter::sName).second)
        .property("vValue", field(&CEventParameter::vValue).first, field(&CEventParameter::vValue).second);
    return table;
}

std::shared_ptr<CEventParameter> CEventParamters::Add(std::string sName, runtime::Variant vValue) {
    auto parameter = std::make_shared<CEventParameter>();
    parameter->sName = std::move(sName);
    parameter->vValue = std::move(vValue);
    // The counter rises before use, so keys start at "1", and Remove never lowers it: add two,
    // remove "1", add again and the new key is "3".
    ++counter_;
    items_.add(parameter, std::to_string(counter_));
    return parameter;
}

const runtime::MemberTable& CEventParamters::memberTable() const {
    static const runtime::MemberTable table = runtime::Members<CEventParamters>()
        .method("Add", &CEventParamters::Add)
        .method("Remove", &CEventParamters::Remove)
        .property("Count", &CEventParamters::Count)
        .method("Count", &CEventParamters::Count)
        .method("Item", &CEventParamters::Item);
    return table;
}

const runtime::MemberTable& NewControlType::memberTable() const {
    using N = NewControlType;
    static const runtime::MemberTable table = runtime::Members<N>()
        .property("ControlPosition", field(&N::ControlPosition).first, field(&N::ControlPosition).second)
        .property("sControlName", field(&N::sControlName).first, field(&N::sControlName).second)
        .property("sControlProgID", field(&N::sControlProgID).first, field(&N::sControlProgID).second)
        .property("bLoadNewControl", field(&N::bLoadNewControl).first, field(&N::bLoadNewControl).second)
        .property("m_EventParameters", field(&N::m_EventParameters).first, field(&N::m_EventParameters).second)
        .property("lTwipsLeft", field(&N::lTwipsLeft).first, field(&N::lTwipsLeft).second)
        .property("lTwipsTop", field(&N::lTwipsTop).first, field(&N::lTwipsTop).second)
        .property("lTwipsWidth", field(&N::lTwipsWidth).first, field(&N::lTwipsWidth).second)
        .property("lTwipsHeight", field(&N::lTwipsHeight).first, field(&N::lTwipsHeight).second);
    return table;
}

}  // namespace macrohost
