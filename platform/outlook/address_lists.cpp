/*
 * The two address lists. The global list is the address_entries table: name_key holds the trimmed,
 * case-folded name used for lookups, and members holds a JSON array of name, address and type. The
 * Contacts list is rebuilt from the Contacts folder's items every time it is asked for.
 * AddressLists::findEntry looks in the global table first and falls back to Contacts through the
 * item_props name index. The members that read or write the store call checkReachable before doing
 * so.
 */
#include "platform/outlook/address_lists.h"

#include "platform/outlook/detail/store_state.h"
#include "platform/outlook/folder.h"
#include "platform/outlook/item.h"
#include "platform/outlook/items.h"
#include "platform/runtime/error.h"
#include "platform/runtime/members.h"
#include "platform/runtime/text.h"

#include <nlohmann/json.hpp>

namespace outlook {

namespace {

using nlohmann::json;

constexpr std::string_view GlobalName = "Global Address List";
constexpr std::string_view ContactsName = "Contacts";

// This parses the JSON array stored in the members column; a key missing from an element becomes
// an empty string.
std::vector<AddressData> membersOf(const std::string& text) {
    std::vector<AddressData> members;
    for (const auto& entry : json::parse(text)) {
        members.push_back({entry.value("name", ""), entry.value("address", ""), entry.value("type", "")});
    }
    return members;
}

// The column order must match "name, address, type, display_type, members", as both SELECTs here
// have it. display_type is stored as the DisplayType's integer.
AddressEntryPtr readEntry(const detail::StatePtr& state, detail::Statement& row) {
    return std::make_shared<AddressEntry>(state, AddressData{row.text(0), row.text(1), row.text(2)},
                                          static_cast<DisplayType>(row.integer(3)), membersOf(row.text(4)));
}

// The entries one item of the Contacts folder gives: one per e-mail address of a contact, one
// for a distribution list.
void addEntriesOf(const detail::StatePtr& state, const ItemPtr& item, std::vector<AddressEntryPtr>& entries) {
    // A distribution list gives one entry with an empty address, type "MAPIPDL" and its own
    // members.
    if (item->kind() == ItemKind::DistributionList) {
        entries.push_back(std::make_shared<AddressEntry>(state, AddressData{item->text("DLName"), "", "MAPIPDL"},
                                                         DisplayType::DistributionList, item->members()));
        return;
    }
    // Items that are neither contacts nor distribution lists add nothing.
    if (item->kind() != ItemKind::Contact) return;
    std::string name = item->text("FullName");
    // The entry name is FullName, or FileAs when FullName is empty.
    if (name.empty()) name = item->text("FileAs");
    // A contact with only Email1 and Email3 set gives two entries with the same name; empty slots
    // are skipped.
    for (const char* slot : {"Email1", "Email2", "Email3"}) {
        const std::string address = item->text(std::string(slot) + "Address");
        if (address.empty()) continue;
        const std::string type = item->text(std::string(slot) + "AddressType");
        // An address with no stored type gets the type derived by addressTypeOf.
        entries.push_back(std::make_shared<AddressEntry>(
            state, AddressData{name, address, type.empty() ? addressTypeOf(address) : type}, DisplayType::User));
    }
}

std::vector<AddressEntryPtr> contactEntries(const detail::StatePtr& state) {
    std::vector<AddressEntryPtr> entries;
    state->items(state->defaultFolderId(DefaultFolder::Contacts))->forEach([&](const ItemPtr& item) {
        addEntriesOf(state, item, entries);
    });
    return entries;
}

// The first entry of the name in the Contacts folder, found through the index of names.
AddressEntryPtr findContactEntry(const detail::StatePtr& state, std::string_view name) {
    // The statement lives in its own block, so it is destroyed before any matched item is loaded.
    std::vector<std::int64_t> ids;
    {
        // This matches folder items where any scope-0 FullName, FileAs or DLName property has the
        // folded key. ORDER BY seq keeps the folder's order.
        detail::Statement rows = state->db().prepare(
            "SELECT i.id FROM items i WHERE i.folder_id = ? AND i.id IN (SELECT item_id FROM item_props "
            "WHERE scope = 0 AND name_key IN ('fullname', 'fileas', 'dlname') AND key = ?) ORDER BY i.seq");
        rows.bind(1, state->defaultFolderId(DefaultFolder::Contacts)).bind(2, runtime::foldCase(runtime::trim(name)));
        while (rows.step()) ids.push_back(rows.integer(0));
    }
    // A contact can match on FileAs and still yield entries named by its FullName. Each
    // candidate's entries are therefore checked again by name, and the next id is tried when none
    // match.
    for (std::int64_t id : ids) {
        std::vector<AddressEntryPtr> entries;
        addEntriesOf(state, state->item(id), entries);
        if (AddressEntryPtr found = AddressEntries(std::move(entries)).find(name)) return found;
    }
    return nullptr;
}

}  // namespace

AddressEntryPtr AddressEntries::item(std::size_t position) const {
    // Positions are 1-based, so both 0 and count()+1 raise SubscriptOutOfRange.
    if (position < 1 || position > entries_.size()) runtime::raise(runtime::err::SubscriptOutOfRange);
    return entries_[position - 1];
}

AddressEntryPtr AddressEntries::find(std::string_view name) const {
    for (const auto& entry : entries_) {
        if (runtime::equalsNoCase(runtime::trim(entry->name()), runtime::trim(name))) return entry;
    }
    return nullptr;
}

const runtime::MemberTable& AddressEntries::memberTable() const {
    static const runtime::MemberTable table =
        runtime::Members<AddressEntries>()
            .property("Count", &AddressEntries::count)
            .method("Item", [](AddressEntries& entries, runtime::Arguments& args) {
                // A text argument is looked up as a name; anything else is taken as a position.
                if (!args.isText(0)) return entries.item(args.required<std::size_t>(0));
                AddressEntryPtr found = entries.find(args[0].asString());
                if (!found) runtime::raise(runtime::err::InvalidCall, "There is no entry " + args[0].asString() + ".");
                return found;
            });
    return table;
}

std::string AddressList::name() const { return std::string(source_ == Source::Global ? GlobalName : ContactsName); }

std::shared_ptr<AddressEntries> AddressList::addressEntries() const {
    state_->faults().checkReachable();
    // The Contacts list is rebuilt from the folder on every call, so no changes are cached.
    if (source_ == Source::Contacts) return std::make_shared<AddressEntries>(contactEntries(state_));
    std::vector<AddressEntryPtr> entries;
    detail::Statement rows =
        state_->db().prepare("SELECT name, address, type, display_type, members FROM address_entries ORDER BY id");
    while (rows.step()) entries.push_back(readEntry(state_, rows));
    return std::make_shared<AddressEntries>(std::move(entries));
}

AddressEntryPtr AddressList::add(const AddressData& entry, const std::vector<AddressData>& members) {
    state_->faults().checkReachable();
    // The Contacts list is derived from items and refuses writes with NotSupported.
    if (source_ != Source::Global) runtime::raise(runtime::err::NotSupported);
    json list = json::array();
    for (const auto& member : members) {
        // A member without a type is stored with the type derived from its address.
        list.push_back({{"name", member.name},
                        {"address", member.address},
                        {"type", member.addressType.empty() ? addressTypeOf(member.address) : member.addressType}});
    }
    // An entry with no type becomes "MAPIPDL" and a DistributionList when it has members, or a
    // User with addressTypeOf(address) when it has none. An explicit type is always kept.
    const DisplayType displayType = members.empty() ? DisplayType::User : DisplayType::DistributionList;
    const std::string type = entry.addressType.empty() ? (members.empty() ? addressTypeOf(entry.address) : "MAPIPDL")
                                                       : entry.addressType;
    state_->write([&] {
        detail::Statement insert = state_->db().prepare(
            "INSERT INTO address_entries(name, name_key, address, type, display_type, members) VALUES (?, ?, ?, ?, ?, ?)");
        // name_key is built with the same trim-and-fold that findEntry binds, so " Ann " and "ann"
        // find the same row.
        insert.bind(1, entry.name)
            .bind(2, runtime::foldCase(runtime::trim(entry.name)))
            .bind(3, entry.address)
            .bind(4, type)
            .bind(5, static_cast<int>(displayType))
            .bind(6, list.dump())
            .run();
    });
    // The returned entry is built from the inputs, not read back. Its members keep the types as
    // given, even where empty types were filled in for the stored JSON.
    return std::make_shared<AddressEntry>(state_, AddressData{entry.name, entry.address, type}, displayType, members);
}

void AddressList::clear() {
    state_->faults().checkReachable();
    if (source_ != Source::Global) runtime::raise(runtime::err::NotSupported);
    // Every row of the global list is deleted.
    state_->write([&] { state_->db().execute("DELETE FROM address_entries"); });
}

const runtime::MemberTable& AddressList::memberTable() const {
    static const runtime::MemberTable table = runtime::Members<AddressList>()
                                                  .property("Name", &AddressList::name)
                                                  .property("AddressEntries", &AddressList::addressEntries);
    return table;
}

std::shared_ptr<AddressList> AddressLists::item(std::size_t position) const {
    state_->faults().checkReachable();
    // Position 1 is the global list and 2 the Contacts list. Each call makes a new AddressList
    // object.
    if (position < 1 || position > count()) runtime::raise(runtime::err::SubscriptOutOfRange);
    return std::make_shared<AddressList>(state_, position == 1 ? AddressList::Source::Global : AddressList::Source::Contacts);
}

std::shared_ptr<AddressList> AddressLists::item(std::string_view name) const {
    // Names are trimmed and compared without case; any other name raises InvalidCall.
    if (runtime::equalsNoCase(runtime::trim(name), GlobalName)) return item(1);
    if (runtime::equalsNoCase(runtime::trim(name), ContactsName)) return item(2);
    runtime::raise(runtime::err::InvalidCall, "There is no address list " + std::string(name) + ".");
}

AddressEntryPtr AddressLists::findEntry(std::string_view name) const {
    state_->faults().checkReachable();
    {
        detail::Statement row = state_->db().prepare(
            "SELECT name, address, type, display_type, members FROM address_entries WHERE name_key = ? ORDER BY id LIMIT 1");
        row.bind(1, runtime::foldCase(runtime::trim(name)));
        if (row.step()) return readEntry(state_, row);
    }
    // The Contacts folder is searched only when the global table has no row with this name.
    return findContactEntry(state_, name);
}

const runtime::MemberTable& AddressLists::memberTable() const {
    static const runtime::MemberTable table =
        runtime::Members<AddressLists>()
            .property("Count", &AddressLists::count)
            .method("Item", [](AddressLists& lists, runtime::Arguments& args) {
                // A text argument picks a list by name; anything else is a position.
                if (args.isText(0)) return lists.item(args[0].asString());
                return lists.item(args.required<std::size_t>(0));
            });
    return table;
}

}  // namespace outlook
