#include "platform/outlook/recipients.h"

#include "platform/outlook/address_lists.h"
#include "platform/outlook/detail/owner.h"
#include "platform/outlook/detail/store_state.h"
#include "platform/outlook/item.h"
#include "platform/runtime/convert.h"
#include "platform/runtime/text.h"

namespace outlook {

using detail::ownerOf;

namespace {

// "Ann Lee <ann@example.com>", "ann@example.com" or "Ann Lee".
AddressData parseRecipient(std::string_view text) {
    const std::string trimmed = runtime::trim(text);
    const auto open = trimmed.rfind('<');
    const auto close = trimmed.rfind('>');
    if (open != std::string::npos && close != std::string::npos && close > open) {
        std::string name = runtime::trim(trimmed.substr(0, open));
        if (name.size() >= 2 && name.front() == '"' && name.back() == '"') name = name.substr(1, name.size() - 2);
        const std::string address = runtime::trim(trimmed.substr(open + 1, close - open - 1));
        return {name.empty() ? address : name, address, addressTypeOf(address)};
    }
    if (trimmed.find('@') != std::string::npos) return {trimmed, trimmed, "SMTP"};
    return {trimmed, "", ""};
}

}  // namespace

std::string addressTypeOf(std::string_view address) {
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
    if (members.empty() && displayType_ == DisplayType::DistributionList) {
        const AddressEntryPtr listed = AddressLists(state_).findEntry(data_.name);
        if (listed && listed.get() != this) members = listed->members_;
    }
    std::vector<AddressEntryPtr> entries;
    for (auto& member : members) entries.push_back(std::make_shared<AddressEntry>(state_, member, DisplayType::User));
    return std::make_shared<AddressEntries>(std::move(entries));
}

runtime::Variant AddressEntry::getProperty(std::string_view name) {
    state_->faults().checkReachable();
    const std::string key = runtime::foldCase(name);
    if (key == "name") return data_.name;
    if (key == "address") return data_.address;
    if (key == "type") return data_.addressType;
    if (key == "displaytype") return static_cast<int>(displayType_);
    if (key == "members") return members();
    return Object::getProperty(name);
}

Recipient::Recipient(std::weak_ptr<Item> owner, detail::StatePtr state, AddressData data, RecipientType type)
    : owner_(std::move(owner)), state_(std::move(state)), data_(std::move(data)), type_(type) {
    if (data_.addressType.empty()) data_.addressType = addressTypeOf(data_.address);
    resolved_ = !data_.address.empty();
}

void Recipient::changed() {
    if (auto item = owner_.lock()) item->markChanged();
}

void Recipient::setType(RecipientType type) {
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
    const AddressEntryPtr entry = AddressLists(state_).findEntry(data_.name);
    if (!entry) return false;
    data_.address = entry->address();
    data_.addressType = entry->type().empty() ? addressTypeOf(entry->address()) : entry->type();
    displayType_ = entry->displayType();
    resolved_ = true;
    changed();
    return true;
}

void Recipient::restore(DisplayType displayType, bool resolved, std::vector<AddressData> members) {
    displayType_ = displayType;
    resolved_ = resolved;
    members_ = std::move(members);
}

runtime::Variant Recipient::getProperty(std::string_view name) {
    ownerOf(owner_);
    const std::string key = runtime::foldCase(name);
    if (key == "name") return data_.name;
    if (key == "address") return data_.address;
    if (key == "type") return static_cast<int>(type_);
    if (key == "displaytype") return static_cast<int>(displayType_);
    if (key == "resolved") return resolved_;
    if (key == "addressentry") return addressEntry();
    return Object::getProperty(name);
}

void Recipient::setProperty(std::string_view name, const runtime::Variant& value) {
    if (runtime::equalsNoCase(name, "Type")) return setType(static_cast<RecipientType>(runtime::toLong(value)));
    Object::setProperty(name, value);
}

runtime::Variant Recipient::invoke(std::string_view method, std::vector<runtime::Variant>& args) {
    if (runtime::equalsNoCase(method, "Resolve")) return resolve();
    return Object::invoke(method, args);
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
    for (const auto& recipient : list_) all = recipient->resolve() && all;
    return all;
}

std::string Recipients::namesOf(RecipientType type) const {
    std::string names;
    for (const auto& recipient : list_) {
        if (recipient->type() != type) continue;
        if (!names.empty()) names += "; ";
        names += recipient->name();
    }
    return names;
}

void Recipients::replaceOf(RecipientType type, std::string_view names) {
    auto owner = ownerOf(owner_);
    std::erase_if(list_, [type](const RecipientPtr& recipient) { return recipient->type() == type; });
    std::size_t start = 0;
    while (start <= names.size()) {
        const std::size_t end = std::min(names.find(';', start), names.size());
        const std::string part = runtime::trim(names.substr(start, end - start));
        if (!part.empty()) list_.push_back(std::make_shared<Recipient>(owner_, state_, parseRecipient(part), type));
        start = end + 1;
    }
    owner->markChanged();
}

runtime::Variant Recipients::invoke(std::string_view method, std::vector<runtime::Variant>& args) {
    const std::string key = runtime::foldCase(method);
    if (key == "resolveall") return resolveAll();
    if (key == "add") return add(runtime::toText(detail::requiredArgument(args, 0)));
    return ChildCollection::invoke(method, args);
}

}  // namespace outlook
