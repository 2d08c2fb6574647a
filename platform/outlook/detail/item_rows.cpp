// How an item lies in the store: one row in items (with its recipients, actions, links and
// members as a JSON text), one row per property in item_props (so a filter can find items by
// any property through an index), one row per attachment with its content.

#include "platform/outlook/detail/store_schema.h"
#include "platform/outlook/detail/store_state.h"

#include "platform/outlook/item.h"
#include "platform/outlook/property_catalog.h"
#include "platform/runtime/error.h"
#include "platform/runtime/text.h"
#include "platform/win/clock.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <array>
#include <set>

namespace outlook::detail {

namespace {

using nlohmann::json;

// Kept in item_props for filters, but read from the item itself.
const std::set<std::string>& derivedNames() {
    // saveItem writes these from the message class and recipients so filters can use them;
    // readItem skips them when rebuilding values_, because the item holds them itself.
    static const std::set<std::string> names{"messageclass", "to", "cc", "bcc"};
    return names;
}

// The columns text, num and key of a value.
void fillValue(PropertyRow& row, ValueType type, const runtime::Variant& value) {
    // Text fills text and key (through filterKey) and leaves num empty; any other type fills num
    // only.
    if (type == ValueType::Text) {
        const std::string& text = value.asString();
        row.text = text;
        row.key = filterKey(text);
        return;
    }
    double number = 0;
    // Booleans become 1 or 0 and dates their serial; a kind not listed stores 0.
    switch (value.kind()) {
    case runtime::VariantKind::Boolean: number = value.asBoolean() ? 1 : 0; break;
    case runtime::VariantKind::Long: number = static_cast<double>(value.asLong()); break;
    case runtime::VariantKind::Double: number = value.asDouble(); break;
    case runtime::VariantKind::Date: number = value.asDate().serial; break;
    default: number = 0;
    }
    row.num = number;
}

// An empty optional binds SQL NULL; present text is bound with bindLasting, so the string must
// outlive the statement's run.
void bindOptional(Statement& statement, int position, const std::optional<std::string>& text) {
    if (text) {
        statement.bindLasting(position, *text);
    } else {
        statement.bindNull(position);
    }
}

void bindOptional(Statement& statement, int position, const std::optional<double>& number) {
    if (number) {
        statement.bind(position, *number);
    } else {
        statement.bindNull(position);
    }
}

// name, type, position, text, num, key from the position given; the row outlives the statement's
// run, so its texts (a body among them) are not copied.
void bindRow(Statement& statement, int first, const PropertyRow& row) {
    // Binds six consecutive positions from first: name, type, position, text, num and key.
    // insertPropertyRows starts at the fourth of each nine, after item_id, scope and name_key,
    // while the UPDATE in saveItem starts at 1.
    statement.bindLasting(first, row.name).bind(first + 1, row.type).bind(first + 2, row.position);
    bindOptional(statement, first + 3, row.text);
    bindOptional(statement, first + 4, row.num);
    bindOptional(statement, first + 5, row.key);
}

// A NULL column gives nullopt; otherwise the value is read through the member passed in.
template <class T>
std::optional<T> optionalColumn(const Statement& statement, int column, T (Statement::*read)(int) const) {
    if (statement.isNull(column)) return std::nullopt;
    return (statement.*read)(column);
}

// first is the text column and first + 1 the num column. Long truncates num toward zero, Boolean
// is any nonzero value and Date wraps the serial; for example, num 2.0 read as Boolean gives true.
runtime::Variant readValue(const Statement& statement, int first, ValueType type) {
    switch (type) {
    case ValueType::Text: return statement.text(first);
    case ValueType::Long: return static_cast<std::int64_t>(statement.real(first + 1));
    case ValueType::Double: return statement.real(first + 1);
    case ValueType::Boolean: return statement.real(first + 1) != 0;
    case ValueType::Date: return runtime::DateValue{statement.real(first + 1)};
    }
    return {};
}

// These are the three keys addressOf reads back, and a missing key reads back as an empty string.
json addressJson(const AddressData& data) {
    return json{{"name", data.name}, {"address", data.address}, {"type", data.addressType}};
}

AddressData addressOf(const json& value) {
    return AddressData{value.value("name", ""), value.value("address", ""), value.value("type", "")};
}

std::vector<AddressData> addressesOf(const json& list) {
    std::vector<AddressData> result;
    for (const auto& entry : list) result.push_back(addressOf(entry));
    return result;
}

// Always returns an array, empty when there are no members.
json membersJson(const std::vector<AddressData>& members) {
    json list = json::array();
    for (const auto& member : members) list.push_back(addressJson(member));
    return list;
}

// New rows of item_props, several to a statement: a row costs the engine far less than a
// statement does. Rows go in the order given, as one statement each would put them.
constexpr std::size_t RowsPerInsert = 32;
// Must match the nine columns listed in propertyInsert's INSERT.
constexpr std::size_t ColumnsPerRow = 9;

// The texts for 1 to RowsPerInsert rows are built once; slot 0 stays empty, so rows must lie in
// 1..RowsPerInsert. Example: rows = 2 yields two groups of nine placeholders, 18 in all.
const std::string& propertyInsert(std::size_t rows) {
    static const std::array<std::string, RowsPerInsert + 1> texts = [] {
        std::array<std::string, RowsPerInsert + 1> made;
        for (std::size_t count = 1; count <= RowsPerInsert; ++count) {
            std::string& text = made[count];
            text = "INSERT INTO item_props(item_id, scope, name_key, name, type, position, text, num, key) VALUES ";
            for (std::size_t row = 0; row < count; ++row) {
                text += row == 0 ? "(" : ", (";
                text += "?, ?, ?, ?, ?, ?, ?, ?, ?)";
            }
        }
        return made;
    }();
    return texts[rows];
}

// The columns of an item's own row, as readItem reads them.
constexpr std::string_view ItemRowSelect =
    "SELECT entry_id, folder_id, message_class, revision, extras FROM items WHERE id = ?";

}  // namespace

// Splits added into chunks of RowsPerInsert, so 70 rows make statements of 32, 32 and 6. Row r of
// a chunk starts at position r * 9 + 1, so the second row's item_id is parameter 10. The name keys
// and rows are bound lasting, so the entries behind the pointers must live until run returns.
void StoreState::insertPropertyRows(std::int64_t itemId, const std::vector<const PropertyEntry*>& added) {
    for (std::size_t first = 0; first < added.size(); first += RowsPerInsert) {
        const std::size_t count = std::min(RowsPerInsert, added.size() - first);
        Statement insert = db_.prepare(propertyInsert(count));
        for (std::size_t row = 0; row < count; ++row) {
            const auto& [key, values] = *added[first + row];
            const int at = static_cast<int>(row * ColumnsPerRow);
            insert.bind(at + 1, itemId).bind(at + 2, key.first).bindLasting(at + 3, key.second);
            bindRow(insert, at + 4, values);
        }
        insert.run();
    }
}

// The entry id is trimmed before matching; nullopt when no item has it.
std::optional<std::int64_t> StoreState::itemIdOf(std::string_view entryId) {
    Statement statement = db_.prepare("SELECT id FROM items WHERE entry_id = ?");
    statement.bind(1, runtime::trim(entryId));
    if (!statement.step()) return std::nullopt;
    return statement.integer(0);
}

// Gives nullopt once the row is gone, which item() turns into ObjectInvalid.
std::optional<std::int64_t> StoreState::storedRevision(std::int64_t id) {
    Statement statement = db_.prepare("SELECT revision FROM items WHERE id = ?");
    statement.bind(1, id);
    if (!statement.step()) return std::nullopt;
    return statement.integer(0);
}

// Returns the one live Item per id for as long as anyone holds it, so all callers share its state;
// the whole lookup runs under a ReadTransaction.
ItemPtr StoreState::item(std::int64_t id) {
    const ReadTransaction reading(db_);
    if (auto found = liveItems_.find(id); found != liveItems_.end()) {
        if (auto alive = found->second.lock()) {
            // Another process may have changed it; an item with changes of its own keeps them
            // and meets the conflict when it is saved.
            if (const auto stored = alive->saved_ ? storedRevision(id) : alive->revision_; stored != alive->revision_) {
                if (!stored) runtime::raise(runtime::err::ObjectInvalid, "The item has been moved or deleted.");
                loadItem(*alive);
            }
            return alive;
        }
    }
    Statement row = db_.prepare(ItemRowSelect);
    row.bind(1, id);
    if (!row.step()) runtime::raise(runtime::err::ObjectInvalid, "The item has been moved or deleted.");
    // A new Item starts with extrasUnread_ set, so readItem leaves its JSON unparsed until
    // readExtras is called.
    ItemPtr created = Item::create(shared_from_this(), row.integer(1), row.text(2));
    created->id_ = id;
    created->extrasUnread_ = true;  // no one holds its lists yet
    readItem(*created, row);
    // The item is registered in liveItems_ only after readItem has returned.
    sweep(liveItems_, liveItemsSwept_);
    liveItems_[id] = created;
    return created;
}

// Rereads an existing Item in place from its row; a deleted row raises ObjectInvalid.
void StoreState::loadItem(Item& item) {
    const ReadTransaction reading(db_);
    Statement row = db_.prepare(ItemRowSelect);
    row.bind(1, item.id_);
    if (!row.step()) runtime::raise(runtime::err::ObjectInvalid, "The item has been moved or deleted.");
    readItem(item, row);
}

void StoreState::readItem(Item& item, const Statement& row) {
    {
        item.entryId_ = row.text(0);
        item.folderId_ = row.integer(1);
        item.messageClass_ = row.text(2);
        item.kind_ = kindOfMessageClass(item.messageClass_);
        item.revision_ = row.integer(3);

        // Taken before stored_ is replaced: the extras are parsed again only if they had been
        // parsed before, since someone may hold those lists.
        const bool extrasRead = !item.extrasUnread_;
        item.stored_ = std::make_shared<StoredRows>();
        item.stored_->messageClass = item.messageClass_;
        item.stored_->extras = row.text(4);
        // readExtras returns at once unless extrasUnread_ is set, so it is set before the call.
        item.extrasUnread_ = true;
        if (extrasRead) readExtras(item);
    }
    // values_ and the user properties are emptied first, so a property gone from the store does
    // not linger.
    item.values_.clear();
    item.userProperties_->list_.clear();
    {
        // In the order of the index: an ORDER BY would copy every row, bodies too, through a sort
        // of its own. Only the user properties' order shows, and they are few.
        std::vector<std::pair<int, UserPropertyPtr>> userProperties;
        Statement props = db_.prepare(
            "SELECT scope, name, type, text, num, name_key, position, key FROM item_props WHERE item_id = ?");
        props.bind(1, item.id_);
        // Every row of both scopes goes into stored_->properties, keyed by scope and folded name;
        // saveItem compares the next save's rows against this map.
        while (props.step()) {
            const std::string name = props.text(1);
            const std::string key = props.text(5);  // the name folded
            // The index's order is the maps' order: each row goes at the end.
            item.stored_->properties.insert_or_assign(
                item.stored_->properties.end(), std::pair{static_cast<int>(props.integer(0)), key},
                PropertyRow{name,
                            static_cast<int>(props.integer(2)),
                            static_cast<int>(props.integer(6)),
                            optionalColumn(props, 3, &Statement::text),
                            optionalColumn(props, 4, &Statement::real),
                            optionalColumn(props, 7, &Statement::text)});
            // Scope 0 is a standard property, kept in values_ under its folded name; scope 1 is a
            // user property, collected with its position.
            if (props.integer(0) == 0) {
                if (derivedNames().contains(key)) continue;
                item.values_.insert_or_assign(item.values_.end(), key,
                                              readValue(props, 3, static_cast<ValueType>(props.integer(2))));
            } else {
                const auto type = static_cast<UserPropertyType>(props.integer(2));
                userProperties.emplace_back(
                    static_cast<int>(props.integer(6)),
                    std::make_shared<UserProperty>(item.self(), name, type, readValue(props, 3, valueTypeOf(type))));
            }
        }
        // The sort is stable, so rows sharing a position keep the order they were read in;
        // positions 2, 0, 1 come out as 0, 1, 2.
        std::stable_sort(userProperties.begin(), userProperties.end(),
                         [](const auto& a, const auto& b) { return a.first < b.first; });
        for (auto& [position, property] : userProperties) item.userProperties_->list_.push_back(std::move(property));
    }
    // removed_ is cleared along with the list, because the rows read again already show what is
    // stored.
    item.attachments_->list_.clear();
    item.attachments_->removed_.clear();
    {
        // Only metadata is read; the content stays in the table until attachmentContent fetches
        // it.
        Statement files = db_.prepare(
            "SELECT id, type, file_name, display_name, size, position FROM attachments WHERE item_id = ? "
            "ORDER BY position");
        files.bind(1, item.id_);
        while (files.step()) {
            // Records position and display name for each id, which saveItem compares so it can
            // skip unchanged rows.
            item.stored_->attachments[files.integer(0)] = {files.integer(5), files.text(3)};
            auto attachment = std::make_shared<Attachment>(item.self(), shared_from_this());
            attachment->id_ = files.integer(0);
            attachment->type_ = static_cast<AttachmentType>(files.integer(1));
            attachment->fileName_ = files.text(2);
            attachment->displayName_ = files.text(3);
            attachment->size_ = files.integer(4);
            item.attachments_->list_.push_back(attachment);
        }
    }
    // With saved_ set, item() compares revisions on its next lookup.
    item.saved_ = true;
}

// Does nothing once the extras are parsed. Otherwise it parses the JSON kept in stored_ and
// rebuilds recipients, actions, links and members; a missing key falls back to the default in its
// value() call, such as kind 1 (To), showOn 2 or prefix "RE".
void StoreState::readExtras(Item& item) {
    if (!item.extrasUnread_) return;
    const json extras = json::parse(item.stored_->extras);
    item.recipients_->list_.clear();
    for (const auto& entry : extras.value("recipients", json::array())) {
        auto recipient = std::make_shared<Recipient>(item.self(), shared_from_this(), addressOf(entry),
                                                     static_cast<RecipientType>(entry.value("kind", 1)));
        recipient->restore(static_cast<DisplayType>(entry.value("displayType", 0)), entry.value("resolved", false),
                           addressesOf(entry.value("members", json::array())));
        item.recipients_->list_.push_back(recipient);
    }
    item.actions_->list_.clear();
    for (const auto& entry : extras.value("actions", json::array())) {
        auto action = std::make_shared<Action>(item.self());
        action->name = entry.value("name", "");
        action->showOn = static_cast<ActionShowOn>(entry.value("showOn", 2));
        action->enabled = entry.value("enabled", true);
        action->prefix = entry.value("prefix", "RE");
        action->messageClass = entry.value("messageClass", "IPM.Note");
        item.actions_->list_.push_back(action);
    }
    item.links_->list_.clear();
    for (const auto& entry : extras.value("links", json::array())) {
        item.links_->list_.push_back(std::make_shared<Link>(shared_from_this(), entry.value("target", std::int64_t{0}),
                                                            entry.value("name", "")));
    }
    item.members_ = addressesOf(extras.value("members", json::array()));
    // Cleared last, so a raise while parsing leaves the extras marked unread.
    item.extrasUnread_ = false;
}

// An item never saved has id 0 and no row to read.
void StoreState::reloadItem(Item& item) {
    if (item.id_ == 0) return;
    loadItem(item);
}

// Compares the row's revision with the one the item was read at; an item read at 4 while another
// save made the row 5 raises ItemInConflict. Returns the row's seq for the change notice.
std::int64_t StoreState::checkedSeq(const Item& item) {
    Statement statement = db_.prepare("SELECT revision, seq FROM items WHERE id = ?");
    statement.bind(1, item.id_);
    if (!statement.step()) runtime::raise(runtime::err::ObjectInvalid, "The item has been moved or deleted.");
    if (statement.integer(0) != item.revision_) runtime::raise(runtime::err::ItemInConflict);
    return statement.integer(1);
}

void StoreState::saveItem(Item& item) {
    // The extras are parsed first, so an item whose lists were never read writes back its stored
    // recipients, actions and links rather than empty ones.
    readExtras(item);
    const bool isNew = item.id_ == 0;
    const runtime::DateValue now = win::now();
    // CreationTime is set only for a new item that has none; LastModificationTime is set on every
    // save.
    if (isNew && !item.isSet("CreationTime")) item.setStored("CreationTime", now);
    item.setStored("LastModificationTime", now);

    // Empty lists are left out of the JSON; readExtras reads a missing key as an empty array.
    json extras = json::object();
    json recipients = json::array();
    for (const auto& recipient : item.recipients_->list_) {
        json entry = addressJson(recipient->data());
        entry["kind"] = static_cast<int>(recipient->type());
        entry["displayType"] = static_cast<int>(recipient->displayType());
        entry["resolved"] = recipient->resolved();
        if (!recipient->members().empty()) entry["members"] = membersJson(recipient->members());
        recipients.push_back(entry);
    }
    if (!recipients.empty()) extras["recipients"] = recipients;
    json actions = json::array();
    for (const auto& action : item.actions_->list_) {
        actions.push_back(json{{"name", action->name},
                               {"showOn", static_cast<int>(action->showOn)},
                               {"enabled", action->enabled},
                               {"prefix", action->prefix},
                               {"messageClass", action->messageClass}});
    }
    if (!actions.empty()) extras["actions"] = actions;
    json links = json::array();
    for (const auto& link : item.links_->list_) links.push_back(json{{"target", link->target()}, {"name", link->name()}});
    if (!links.empty()) extras["links"] = links;
    if (!item.members_.empty()) extras["members"] = membersJson(item.members_);

    // The rows the item makes now; each scope counts its own positions, so a property that comes
    // or goes moves no row of the other scope.
    auto rows = std::make_shared<StoredRows>();
    rows->messageClass = item.messageClass_;
    rows->extras = extras.dump();
    // Example: three standard values and two user properties take positions 0 to 2 and 0 to 1.
    int positions[2] = {0, 0};
    // Rows are keyed by scope and folded name; a second put of the same name in a scope replaces
    // the first but still uses up a position.
    auto put = [&](int scope, const std::string& name, int type, ValueType valueType, const runtime::Variant& value) {
        PropertyRow row{name, type, positions[scope]++, std::nullopt, std::nullopt, std::nullopt};
        fillValue(row, valueType, value);
        rows->properties[{scope, runtime::foldCase(name)}] = std::move(row);
    };
    // Only values the catalog knows for the item's kind become rows; any other key in values_ is
    // not written.
    for (const auto& [key, value] : item.values_) {
        const StandardProperty* known = findStandardProperty(item.kind_, key);
        if (known) put(0, std::string(known->name), static_cast<int>(known->type), known->type, value);
    }
    // MessageClass is always written; To, CC and BCC are written only for an item that has
    // recipients, each holding namesOf for that type.
    put(0, "MessageClass", static_cast<int>(ValueType::Text), ValueType::Text, item.messageClass_);
    if (item.hasRecipients()) {
        for (const auto& [name, type] : {std::pair{"To", RecipientType::To}, std::pair{"CC", RecipientType::CC},
                                         std::pair{"BCC", RecipientType::BCC}}) {
            put(0, name, static_cast<int>(ValueType::Text), ValueType::Text, item.recipients_->namesOf(type));
        }
    }
    for (const auto& property : item.userProperties_->list_) {
        put(1, property->name(), static_cast<int>(property->type()), valueTypeOf(property->type()), property->value());
    }
    // An item read before the store kept its rows has them all written again, once.
    const StoredRows none;
    // A new item, or one without stored_, is compared against an empty set, so all of its rows
    // count as added.
    const StoredRows& was = isNew || !item.stored_ ? none : *item.stored_;
    // In the second case the item's old rows are deleted first, since they are not held in memory
    // to compare against.
    const bool rewriteAll = !isNew && !item.stored_;

    std::int64_t id = item.id_;
    std::int64_t seq = 0;
    std::string entryId = item.entryId_;
    std::vector<std::pair<AttachmentPtr, std::int64_t>> stored;
    // The version before the write, which is passed to tellCollections along with the change.
    const std::uint64_t before = version();
    write([&] {
        // The revision check runs inside write, before any row is touched.
        if (!isNew) seq = checkedSeq(item);
        if (isNew) {
            // A new item takes one serial for both its seq and its entry id, and its revision
            // starts at 1.
            const std::int64_t serial = nextSerial();
            seq = serial;
            entryId = entryIdOf(serial);
            Statement insert = db_.prepare(
                "INSERT INTO items(entry_id, folder_id, seq, message_class, revision, extras) VALUES (?, ?, ?, ?, 1, ?)");
            insert.bind(1, entryId).bind(2, item.folderId_).bind(3, serial).bind(4, item.messageClass_).bind(5, rows->extras);
            insert.run();
            id = db_.lastInsertId();
        } else if (rows->messageClass != was.messageClass || rows->extras != was.extras) {
            Statement update = db_.prepare(
                "UPDATE items SET message_class = ?, revision = revision + 1, extras = ? WHERE id = ?");
            update.bind(1, item.messageClass_).bind(2, rows->extras).bind(3, id).run();
        } else {
            Statement update = db_.prepare("UPDATE items SET revision = revision + 1 WHERE id = ?");
            update.bind(1, id).run();
        }
        if (rewriteAll) {
            Statement clear = db_.prepare("DELETE FROM item_props WHERE item_id = ?");
            clear.bind(1, id).run();
        }
        // A row in the old set but not in the new one is deleted.
        for (const auto& [key, row] : was.properties) {
            if (rows->properties.contains(key)) continue;
            Statement drop = db_.prepare("DELETE FROM item_props WHERE item_id = ? AND scope = ? AND name_key = ?");
            drop.bind(1, id).bind(2, key.first).bind(3, key.second).run();
        }
        std::vector<const PropertyEntry*> added;
        for (const auto& entry : rows->properties) {
            const auto& [key, row] = entry;
            const auto old = was.properties.find(key);
            if (old == was.properties.end()) {
                added.push_back(&entry);
            } else if (!(old->second == row)) {
                Statement update = db_.prepare(
                    "UPDATE item_props SET name = ?, type = ?, position = ?, text = ?, num = ?, key = ? "
                    "WHERE item_id = ? AND scope = ? AND name_key = ?");
                bindRow(update, 1, row);
                update.bind(7, id).bind(8, key.first).bind(9, key.second);
                update.run();
            }
        }
        // New rows go in after all deletes and updates, in batches.
        insertPropertyRows(id, added);
        // Attachments removed since the last save; the item_id condition limits each delete to
        // this item's rows.
        for (std::int64_t removed : item.attachments_->removed_) {
            Statement drop = db_.prepare("DELETE FROM attachments WHERE id = ? AND item_id = ?");
            drop.bind(1, removed).bind(2, id).run();
        }
        // at counts the list from 1 and becomes each attachment's position.
        std::int64_t at = 0;
        for (const auto& attachment : item.attachments_->list_) {
            ++at;
            // An attachment with no row yet, or with content waiting, gets a new row; with nothing
            // pending, its content is an empty blob.
            if (attachment->id_ == 0 || attachment->pending_) {
                Statement add = db_.prepare(
                    "INSERT INTO attachments(item_id, position, type, file_name, display_name, size, content) "
                    "VALUES (?, ?, ?, ?, ?, ?, ?)");
                const std::vector<unsigned char> empty;
                add.bind(1, id).bind(2, at).bind(3, static_cast<int>(attachment->type_)).bind(4, attachment->fileName_)
                    .bind(5, attachment->displayName_).bind(6, attachment->size_)
                    .bindBlob(7, attachment->pending_ ? *attachment->pending_ : empty);
                add.run();
                stored.emplace_back(attachment, db_.lastInsertId());
                rows->attachments[db_.lastInsertId()] = {at, attachment->displayName_};
                continue;
            }
            const std::pair<std::int64_t, std::string> placed{at, attachment->displayName_};
            rows->attachments[attachment->id_] = placed;
            const auto old = was.attachments.find(attachment->id_);
            // Position and display name are written only when they differ from stored_, or when
            // all rows are being rewritten.
            if (rewriteAll || old == was.attachments.end() || old->second != placed) {
                Statement update = db_.prepare("UPDATE attachments SET position = ?, display_name = ? WHERE id = ?");
                update.bind(1, at).bind(2, attachment->displayName_).bind(3, attachment->id_).run();
            }
        }
        // Recorded inside the write: Add for a new item, Change otherwise.
        journal(isNew ? ChangeKind::Add : ChangeKind::Change, item.folderId_, id);
    });
    // Set only after write returns, so a raise within it leaves the item's id, entry id and
    // revision as they were.
    item.id_ = id;
    item.entryId_ = entryId;
    // Follows the row: 1 after the insert, or one more after an update's revision + 1.
    item.revision_ = isNew ? 1 : item.revision_ + 1;
    // The attachments just written get their row ids and drop their pending content.
    for (auto& [attachment, attachmentId] : stored) {
        attachment->id_ = attachmentId;
        attachment->pending_.reset();
    }
    item.attachments_->removed_.clear();
    // The rows just written become the base that the next save compares against.
    item.stored_ = std::move(rows);
    item.saved_ = true;
    // A new item joins liveItems_, so item(id) hands back this same object.
    if (isNew) {
        sweep(liveItems_, liveItemsSwept_);
        liveItems_[id] = item.self();
    }
    // seq is the new serial for a new item, or the row's seq from checkedSeq for an existing one.
    tellCollections(before, {{isNew ? ChangeKind::Add : ChangeKind::Change, item.folderId_, id, seq}});
}

// A move gives the item a fresh serial, hence a new entry id and seq, and is journaled as a Remove
// from the old folder and an Add to the new one; the notices carry the old seq for the removal and
// the new serial for the add.
void StoreState::moveItem(Item& item, std::int64_t folderId) {
    const std::int64_t from = item.folderId_;
    const std::uint64_t before = version();
    std::int64_t oldSeq = 0, serial = 0;
    std::string entryId;
    write([&] {
        oldSeq = checkedSeq(item);
        serial = nextSerial();
        entryId = entryIdOf(serial);
        Statement move = db_.prepare(
            "UPDATE items SET folder_id = ?, entry_id = ?, seq = ?, revision = revision + 1 WHERE id = ?");
        move.bind(1, folderId).bind(2, entryId).bind(3, serial).bind(4, item.id_).run();
        journal(ChangeKind::Remove, from, item.id_);
        journal(ChangeKind::Add, folderId, item.id_);
    });
    item.entryId_ = entryId;
    item.folderId_ = folderId;
    ++item.revision_;
    tellCollections(before, {{ChangeKind::Remove, from, item.id_, oldSeq}, {ChangeKind::Add, folderId, item.id_, serial}});
}

// The row leaves liveItems_ and the item's id goes back to 0, so a later save of the same object
// inserts it as new.
void StoreState::deleteItem(Item& item) {
    const std::uint64_t before = version();
    const std::int64_t folderId = item.folderId_, itemId = item.id_;
    std::int64_t seq = 0;
    write([&] {
        seq = checkedSeq(item);
        Statement drop = db_.prepare("DELETE FROM items WHERE id = ?");
        drop.bind(1, item.id_).run();
        journal(ChangeKind::Remove, item.folderId_, item.id_);
    });
    liveItems_.erase(item.id_);
    item.id_ = 0;
    item.entryId_.clear();
    item.revision_ = 0;
    tellCollections(before, {{ChangeKind::Remove, folderId, itemId, seq}});
}

// Reads the blob on demand; a missing row raises ObjectInvalid.
std::vector<unsigned char> StoreState::attachmentContent(std::int64_t attachmentId) {
    Statement statement = db_.prepare("SELECT content FROM attachments WHERE id = ?");
    statement.bind(1, attachmentId);
    if (!statement.step()) runtime::raise(runtime::err::ObjectInvalid, "The attachment has been deleted.");
    return statement.blob(0);
}

// Contacts use FullName, or FileAs when that is empty; distribution lists use DLName, and every
// other kind uses Subject. It goes through item(id), so a deleted target raises.
std::string StoreState::itemDisplayName(std::int64_t id) {
    const ItemPtr target = item(id);
    if (target->kind() == ItemKind::Contact) {
        const std::string full = target->text("FullName");
        return full.empty() ? target->text("FileAs") : full;
    }
    if (target->kind() == ItemKind::DistributionList) return target->text("DLName");
    return target->text("Subject");
}

// Returns the texts of one standard property across a folder's items, in no set order; items
// lacking it, or holding a number, give nothing. The name is folded to match name_key but not
// trimmed.
std::vector<std::string> StoreState::propertyTexts(std::int64_t folderId, std::string_view property) {
    Statement select = db_.prepare(
        "SELECT p.text FROM items i JOIN item_props p ON p.item_id = i.id "
        "WHERE i.folder_id = ? AND p.scope = 0 AND p.name_key = ? AND p.text IS NOT NULL");
    select.bind(1, folderId).bind(2, runtime::foldCase(property));
    std::vector<std::string> texts;
    while (select.step()) texts.push_back(select.text(0));
    return texts;
}

}  // namespace outlook::detail
