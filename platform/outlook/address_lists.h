#pragma once
// The namespace's address lists: the global list kept in the store, and the Contacts list made
// of the e-mail addresses of the Contacts folder's contacts and of its distribution lists.

#include "platform/outlook/forward.h"
#include "platform/outlook/recipients.h"
#include "platform/runtime/object.h"
#include "platform/runtime/variant.h"

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace outlook {

class AddressEntries : public runtime::Object {
public:
    explicit AddressEntries(std::vector<AddressEntryPtr> entries) : entries_(std::move(entries)) {}

    std::string typeName() const override { return "AddressEntries"; }
    std::size_t count() const { return entries_.size(); }
    AddressEntryPtr item(std::size_t position) const;   // out of range raises 9
    // The first entry of the name, compared without regard to case; nullptr when none.
    AddressEntryPtr find(std::string_view name) const;
    const std::vector<AddressEntryPtr>& list() const { return entries_; }

protected:
    const runtime::MemberTable& memberTable() const override;

private:
    std::vector<AddressEntryPtr> entries_;
};

class AddressList : public runtime::Object {
public:
    enum class Source { Global, Contacts };
    AddressList(detail::StatePtr state, Source source) : state_(std::move(state)), source_(source) {}

    std::string typeName() const override { return "AddressList"; }
    std::string name() const;
    // Read when asked, so the list shows the store as it is.
    std::shared_ptr<AddressEntries> addressEntries() const;
    // The global list only: adds an entry, a distribution list when members are given.
    AddressEntryPtr add(const AddressData& entry, const std::vector<AddressData>& members = {});
    void clear();

protected:
    const runtime::MemberTable& memberTable() const override;

private:
    detail::StatePtr state_;
    Source source_;
};

class AddressLists : public runtime::Object {
public:
    explicit AddressLists(detail::StatePtr state) : state_(std::move(state)) {}

    std::string typeName() const override { return "AddressLists"; }
    std::size_t count() const { return 2; }
    // 1 the global list, 2 the Contacts list; or by name.
    std::shared_ptr<AddressList> item(std::size_t position) const;
    std::shared_ptr<AddressList> item(std::string_view name) const;
    // The first entry of the name in the lists, list by list; nullptr when none.
    AddressEntryPtr findEntry(std::string_view name) const;

protected:
    const runtime::MemberTable& memberTable() const override;

private:
    detail::StatePtr state_;
};

}  // namespace outlook
