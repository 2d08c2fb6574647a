/*
 * Looks members up by case-folded name and runs their stored getter, setter or call on the object.
 * The try forms report absence, and the plain forms turn absence into err::NotSupported.
 */
#include "platform/runtime/members.h"

#include "platform/runtime/text.h"

namespace runtime {

// operator[] creates an empty Member on first use, so redeclaring a name in a derived table
// overwrites the copy taken from the base. property() and method() fill only their own slots, so
// one name can carry both a property and a method.
MemberTable::Member& MemberTable::declare(std::string_view name) { return byName_[foldCase(name)]; }

const MemberTable::Member* MemberTable::find(std::string_view name) const {
    const auto found = byName_.find(foldCase(name));
    return found == byName_.end() ? nullptr : &found->second;
}

std::optional<Variant> MemberTable::tryGet(Object& object, std::string_view name) const {
    const Member* member = find(name);
    if (!member || !member->get) return std::nullopt;
    return member->get(object);
}

bool MemberTable::trySet(Object& object, std::string_view name, const Variant& value) const {
    const Member* member = find(name);
    if (!member || !member->set) return false;
    member->set(object, value);
    return true;
}

std::optional<Variant> MemberTable::tryInvoke(Object& object, std::string_view name, std::vector<Variant>& args) const {
    const Member* member = find(name);
    if (!member || !member->call) return std::nullopt;
    // A method declared without an Arity accepts any count, since the default range runs from 0 to
    // the largest size_t. A count outside the range is treated as no such member.
    if (args.size() < member->arity.min || args.size() > member->arity.max) return std::nullopt;
    Arguments arguments(args);
    return member->call(object, arguments);
}

Variant MemberTable::get(Object& object, std::string_view name) const {
    if (auto value = tryGet(object, name)) return std::move(*value);
    raise(err::NotSupported);
}

void MemberTable::set(Object& object, std::string_view name, const Variant& value) const {
    if (!trySet(object, name, value)) raise(err::NotSupported);
}

Variant MemberTable::invoke(Object& object, std::string_view name, std::vector<Variant>& args) const {
    if (auto value = tryInvoke(object, name, args)) return std::move(*value);
    raise(err::NotSupported);
}

}  // namespace runtime
