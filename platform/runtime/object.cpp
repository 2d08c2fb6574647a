/*
 * Routes each late-bound property and method call to the table memberTable returns. The base class
 * returns one static empty table, so for it every name raises err::NotSupported.
 */
#include "platform/runtime/object.h"

#include "platform/runtime/members.h"
#include "platform/runtime/variant.h"

namespace runtime {

Variant Object::getProperty(std::string_view name) { return memberTable().get(*this, name); }

void Object::setProperty(std::string_view name, const Variant& value) { memberTable().set(*this, name, value); }

Variant Object::invoke(std::string_view method, std::vector<Variant>& args) {
    return memberTable().invoke(*this, method, args);
}

const MemberTable& Object::memberTable() const {
    static const MemberTable none;
    return none;
}

}  // namespace runtime
