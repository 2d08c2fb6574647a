#pragma once
// The people a mail, meeting or appointment goes to, and the address entries behind them.
// An address holding "/" is an Exchange address (type "EX"), one holding "@" an Internet one.

#include "platform/outlook/constants.h"
#include "platform/outlook/detail/child_collection.h"
#include "platform/outlook/forward.h"
#include "platform/runtime/object.h"
#include "platform/runtime/variant.h"

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace outlook {

// One member of a distribution list, or a single address.
struct AddressData {
    std::string name;
    std::string address;
    std::string addressType;  // "SMTP", "EX"; empty when unknown
    bool operator==(const AddressData&) const = default;
};

// "EX" for an address holding "/", "SMTP" for one holding "@", else empty.
std::string addressTypeOf(std::string_view address);

class AddressEntry : public runtime::Object {
public:
    AddressEntry(detail::StatePtr state, AddressData data, DisplayType displayType,
                 std::vector<AddressData> members = {});

    std::string typeName() const override { return "AddressEntry"; }
    const std::string& name() const { return data_.name; }
    const std::string& address() const { return data_.address; }
    const std::string& type() const { return data_.addressType; }
    DisplayType displayType() const { return displayType_; }
    // The list's members: its own when it carries them, else those of the entry of the same
    // name in the namespace's address lists; empty for a single address.
    std::shared_ptr<AddressEntries> members() const;

    // Reading any member of an entry of a store that cannot be reached raises its error.
    runtime::Variant getProperty(std::string_view name) override;

protected:
    const runtime::MemberTable& memberTable() const override;

private:
    detail::StatePtr state_;
    AddressData data_;
    DisplayType displayType_;
    std::vector<AddressData> members_;
};

using AddressEntryPtr = std::shared_ptr<AddressEntry>;

class Recipient : public runtime::Object {
public:
    Recipient(std::weak_ptr<Item> owner, detail::StatePtr state, AddressData data,
              RecipientType type = RecipientType::To);

    std::string typeName() const override { return "Recipient"; }
    const std::string& name() const { return data_.name; }
    const std::string& address() const { return data_.address; }
    const std::string& addressType() const { return data_.addressType; }
    RecipientType type() const { return type_; }
    void setType(RecipientType type);
    DisplayType displayType() const { return displayType_; }
    bool resolved() const { return resolved_; }
    AddressEntryPtr addressEntry() const;

    // Finds the name in the address lists (a list or a person); a recipient that already has an
    // address counts as resolved.
    bool resolve();

    const std::vector<AddressData>& members() const { return members_; }
    const AddressData& data() const { return data_; }
    // Restores a recipient as it was stored or exported.
    void restore(DisplayType displayType, bool resolved, std::vector<AddressData> members);

    // Once the item is gone, reading any member raises 3420.
    runtime::Variant getProperty(std::string_view name) override;

protected:
    const runtime::MemberTable& memberTable() const override;

private:
    void changed();
    std::weak_ptr<Item> owner_;
    detail::StatePtr state_;
    AddressData data_;
    RecipientType type_;
    DisplayType displayType_ = DisplayType::User;
    bool resolved_ = false;
    std::vector<AddressData> members_;
};

using RecipientPtr = std::shared_ptr<Recipient>;

class Recipients : public detail::ChildCollection<Recipient> {
public:
    Recipients(std::weak_ptr<Item> owner, detail::StatePtr state)
        : ChildCollection(std::move(owner)), state_(std::move(state)) {}

    std::string typeName() const override { return "Recipients"; }
    // A name, an address, or "Name <address>".
    RecipientPtr add(std::string_view nameOrAddress, RecipientType type = RecipientType::To);
    RecipientPtr add(AddressData data, RecipientType type);
    // True when every recipient resolved.
    bool resolveAll();

    // The names of the recipients of one type, joined by "; " (the To, CC and BCC texts).
    std::string namesOf(RecipientType type) const;
    // Replaces the recipients of one type by the names of a "; " separated text.
    void replaceOf(RecipientType type, std::string_view names);

protected:
    const runtime::MemberTable& memberTable() const override;

private:
    friend class Item;
    friend class detail::StoreState;
    detail::StatePtr state_;
};

}  // namespace outlook
