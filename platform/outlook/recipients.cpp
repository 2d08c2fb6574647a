#include "platform/outlook/recipients.h"

#include "platform/outlook/address_lists.h"
#include "platform/outlook/detail/owner.h"
#include "platform/outlook/detail/store_state.h"
#include "platform/outlook/item.h"
#include "platform/runtime/members.h"
#include "platform/runtime/text.h"

namespace outlook {

using detail::ownerOf;

namespace {

// "Ann Lee <ann@example.com>", "ann@example.com" or "Ann Lee".
AddressData parseRecipient(std::string_view text) {
    const std::string trimmed = runtime::trim(text);
    // The last '<' and '>' are used, so only the final bracketed part becomes the address even if
    // the display name contains brackets.
    const auto open = trimmed.rfind('<');
    const auto close = trimmed.rfind('>');
    if (open != std::string::npos && close != std::string::npos && close > open) {
        std::string name = runtime::trim(trimmed.substr(0, open));
        if (name.size() >= 2 && name.front() == '"' && name.back() == '"') name = name.substr(1, name.size() - 2);
        const std::string address = runtime::trim(trimmed.substr(open + 1, close - open - 1));
        return {name.empty() ? address : name, address, addressTypeOf(address)};
    }
    // Text with an at sign and no brackets is an SMTP address that is also its name. Anything else
    // is a bare name with empty address and type, which later counts as unresolved.
    if (trimmed.find('@') != std::string::npos) return {trimmed, trimmed, "SMTP"};
    return {trimmed, "", ""};
}

}  // namespace

std::string addressTypeOf(std::string_view address) {
    // A slash means an Exchange-style address and is tested first, so an address holding both '/'
    // and '@' is EX. An address with neither gives an empty type.
    if (address.find('/') != std::string_view::npos) return "EX";
    if (address.find('@') != std::string_view::npos) return "SMTP";
    return {};
}

AddressEntry::AddressEntry(detail::StatePtr state, AddressData data, DisplayType displayType,
                           std::vector<AddressData> members)
    : state_(std::move(state)), data_(std::move(data)), displayType_(displayType), members_(std::move(members)) {}

std::shared_ptr<AddressEntries> AddressEntry::members() const {
    state_->faults().checkReachable();
    std::vector<AddressData> members = members_;
    // A distribution list with no member data of its own looks itself up by name in the address
    // lists and borrows that entry's members. The pointer check stops it from copying from itself.
    if (members.empty() && displayType_ == DisplayType::DistributionList) {
        const AddressEntryPtr listed = AddressLists(state_).findEntry(data_.name);
        if (listed && listed.get() != this) members = listed->members_;
    }
    std::vector<AddressEntryPtr> entries;
    // Members are always presented as users, whatever their own display type.
    for (auto& member : members) entries.push_back(std::make_shared<AddressEntry>(state_, member, DisplayType::User));
    return std::make_shared<AddressEntries>(std::move(entries));
}

runtime::Variant AddressEntry::getProperty(std::string_view name) {
    state_->faults().checkReachable();
    // Adds the reachability check in front of every property read done by the base lookup.
    return Object::getProperty(name);
}

const runtime::MemberTable& AddressEntry::memberTable() const {
    static const runtime::MemberTable table = runtime::Members<AddressEntry>()
                                                  .property("Name", &AddressEntry::name)
                                                  .property("Address", &AddressEntry::address)
                                                  .property("Type", &AddressEntry::type)
                                                  .property("DisplayType", &AddressEntry::displayType)
                                                  .property("Members", &AddressEntry::members);
    return table;
}

Recipient::Recipient(std::weak_ptr<Item> owner, detail::StatePtr state, AddressData data, RecipientType type)
    : owner_(std::move(owner)), state_(std::move(state)), data_(std::move(data)), type_(type) {
    // A missing address type is inferred from the address. A recipient counts as resolved exactly
    // when it has an address, so "Ann Lee" starts unresolved.
    if (data_.addressType.empty()) data_.addressType = addressTypeOf(data_.address);
    resolved_ = !data_.address.empty();
}

void Recipient::changed() {
    // When the item is gone there is nothing to mark, and the change is not recorded anywhere.
    if (auto item = owner_.lock()) item->markChanged();
}

void Recipient::setType(RecipientType type) {
    // Called only for its check on the owner; the returned item is not needed.
    ownerOf(owner_);
    type_ = type;
    changed();
}

AddressEntryPtr Recipient::addressEntry() const {
    ownerOf(owner_);
    return std::make_shared<AddressEntry>(state_, data_, displayType_, members_);
}

bool Recipient::resolve() {
    ownerOf(owner_);
    if (resolved_) return true;
    // Lookup is by display name. A name not found leaves the recipient unresolved and returns
    // False without marking the item.
    const AddressEntryPtr entry = AddressLists(state_).findEntry(data_.name);
    if (!entry) return false;
    data_.address = entry->address();
    // An entry with no type of its own gets one inferred from its address.
    data_.addressType = entry->type().empty() ? addressTypeOf(entry->address()) : entry->type();
    displayType_ = entry->displayType();
    resolved_ = true;
    changed();
    return true;
}

// Sets the display type, resolution and members directly without calling changed(), so restoring
// them does not mark the item modified.
void Recipient::restore(DisplayType displayType, bool resolved, std::vector<AddressData> members) {
    displayType_ = displayType;
    resolved_ = resolved;
    members_ = std::move(members);
}

runtime::Variant Recipient::getProperty(std::string_view name) {
    ownerOf(owner_);
    return Object::getProperty(name);
}

const runtime::MemberTable& Recipient::memberTable() const {
    static const runtime::MemberTable table = runtime::Members<Recipient>()
                                                  .property("Name", &Recipient::name)
                                                  .property("Address", &Recipient::address)
                                                  .property("Type", &Recipient::type, &Recipient::setType)
                                                  .property("DisplayType", &Recipient::displayType)
                                                  .property("Resolved", &Recipient::resolved)
                                                  .property("AddressEntry", &Recipient::addressEntry)
                                                  .method("Resolve", &Recipient::resolve);
    return table;
}

RecipientPtr Recipients::add(std::string_view nameOrAddress, RecipientType type) {
    return add(parseRecipient(nameOrAddress), type);
}

RecipientPtr Recipients::add(AddressData data, RecipientType type) {
    auto owner = ownerOf(owner_);
    auto recipient = std::make_shared<Recipient>(owner_, state_, std::move(data), type);
    list_.push_back(recipient);
    owner->markChanged();
    return recipient;
}

bool Recipients::resolveAll() {
    ownerOf(owner_);
    bool all = true;
    // resolve() comes first in the expression, so every recipient is tried even after one fails;
    // the result is True only when all of them resolved.
    for (const auto& recipient : list_) all = recipient->resolve() && all;
    return all;
}

std::string Recipients::namesOf(RecipientType type) const {
    std::string names;
    for (const auto& recipient : list_) {
        if (recipient->type() != type) continue;
        // Names are joined with "; ", so To holding Ann and Bob reads "Ann; Bob".
        if (!names.empty()) names += "; ";
        names += recipient->name();
    }
    return names;
}

void Recipients::replaceOf(RecipientType type, std::string_view names) {
    auto owner = ownerOf(owner_);
    // Existing recipients of this type are removed first, so assigning To replaces its list
    // instead of adding to it; recipients of other types keep their places.
    std::erase_if(list_, [type](const RecipientPtr& recipient) { return recipient->type() == type; });
    std::size_t start = 0;
    // The <= lets the part after the last ';' be read. For "Ann; Bob" the second pass finds no
    // ';', takes end as the size and reads "Bob", then start passes the end. Empty parts, as from
    // ";;", are skipped.
    while (start <= names.size()) {
        const std::size_t end = std::min(names.find(';', start), names.size());
        const std::string part = runtime::trim(names.substr(start, end - start));
        if (!part.empty()) list_.push_back(std::make_shared<Recipient>(owner_, state_, parseRecipient(part), type));
        start = end + 1;
    }
    // The item is marked changed even when the names yield no recipients, because the removal
    // alone is a change.
    owner->markChanged();
}

const runtime::MemberTable& Recipients::memberTable() const {
    static const runtime::MemberTable table =
        runtime::Members<Recipients>(ChildCollection::memberTable())
            .method("ResolveAll", &Recipients::resolveAll)
            .method("Add", [](Recipients& recipients, runtime::Arguments& args) {
                return recipients.add(args.required<std::string>(0));
            });
    return table;
}

}  // namespace outlook
