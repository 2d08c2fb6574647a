/*
 * Converts items and the global address list to and from nlohmann JSON and imports whole files of
 * them. itemToJson writes four fixed keys, then each standard property the item has set, then user
 * properties, attachments, recipients, members, actions and links. itemFromJson reverses this:
 * keys match without regard to case, the keys it reads in sections of its own are skipped, and
 * every other key must be a standard property of the new item's kind. importItems parses with a
 * depth limit, loads an optional address list, then builds and saves each item, recording failures
 * in the report instead of stopping.
 */
#include "platform/outlook/import/item_json.h"

#include "platform/outlook/address_lists.h"
#include "platform/outlook/detail/store_state.h"
#include "platform/outlook/folder.h"
#include "platform/outlook/item.h"
#include "platform/outlook/items.h"
#include "platform/outlook/namespace.h"
#include "platform/outlook/property_catalog.h"
#include "platform/runtime/datetime.h"
#include "platform/runtime/error.h"
#include "platform/runtime/text.h"

#include <glib.h>

#include <cstdio>
#include <fstream>
#include <set>

namespace outlook {

namespace {

using nlohmann::json;
using runtime::Variant;

// Lower-case keys that the property loop of itemFromJson passes over. They are read in their own
// sections or ignored, so a stored EntryID is never set on the new item.
const std::set<std::string>& ownKeys() {
    static const std::set<std::string> keys{"entryid",    "messageclass", "userproperties", "userpropertytypes",
                                            "attachments", "recipients",   "members",        "actions",
                                            "links",       "class",        "size",           "saved"};
    return keys;
}

// A zero-padded four-digit year and two-digit fields, with no time zone.
std::string dateText(runtime::DateValue date) {
    const auto p = runtime::dateParts(date);
    char text[32];
    std::snprintf(text, sizeof text, "%04d-%02d-%02dT%02d:%02d:%02d", p.year, p.month, p.day, p.hour, p.minute,
                  p.second);
    return text;
}

[[noreturn]] void unfit(const std::string& name) {
    runtime::raise(runtime::err::TypeMismatch, "The value of " + name + " does not fit the property.");
}

// A number is taken as the date's raw value. A string needs at least the three date fields, and
// time fields it lacks stay zero; fewer than three scanned fields raise TypeMismatch.
runtime::DateValue dateOf(const json& value, const std::string& name) {
    if (value.is_number()) return runtime::DateValue{value.get<double>()};
    if (!value.is_string()) unfit(name);
    int y, mo, d, h = 0, mi = 0, s = 0;
    const std::string text = value.get<std::string>();
    if (std::sscanf(text.c_str(), "%d-%d-%dT%d:%d:%d", &y, &mo, &d, &h, &mi, &s) < 3) unfit(name);
    return runtime::makeDateTime(y, mo, d, h, mi, s);
}

// Kinds other than these five, such as an empty value, become JSON null.
json toJson(const Variant& value) {
    switch (value.kind()) {
    case runtime::VariantKind::Boolean: return value.asBoolean();
    case runtime::VariantKind::Long: return value.asLong();
    case runtime::VariantKind::Double: return value.asDouble();
    case runtime::VariantKind::Date: return dateText(value.asDate());
    case runtime::VariantKind::String: return value.asString();
    default: return nullptr;
    }
}

// Text also accepts numbers and booleans in their JSON spelling, so 3 becomes "3". Long needs an
// integer, so 3.5 falls through. After a failed match, null gives an empty Variant and anything
// else raises. Date always goes through dateOf, so null there raises.
Variant fromJson(const json& value, ValueType type, const std::string& name) {
    switch (type) {
    case ValueType::Text:
        if (value.is_string()) return value.get<std::string>();
        if (value.is_number() || value.is_boolean()) return value.dump();
        break;
    case ValueType::Long:
        if (value.is_number_integer()) return value.get<std::int64_t>();
        break;
    case ValueType::Double:
        if (value.is_number()) return value.get<double>();
        break;
    case ValueType::Boolean:
        if (value.is_boolean()) return value.get<bool>();
        break;
    case ValueType::Date: return dateOf(value, name);
    }
    if (value.is_null()) return Variant();
    unfit(name);
}

// GLib allocates the encoded text, which is copied out and then freed.
std::string base64(const std::vector<unsigned char>& bytes) {
    gchar* text = g_base64_encode(bytes.data(), bytes.size());
    std::string result = text;
    g_free(text);
    return result;
}

// GLib's decoded buffer is copied into the vector and then freed.
std::vector<unsigned char> unbase64(const std::string& text) {
    gsize length = 0;
    guchar* data = g_base64_decode(text.c_str(), &length);
    std::vector<unsigned char> bytes(data, data + length);
    g_free(data);
    return bytes;
}

json addressJson(const AddressData& data) {
    return json{{"Name", data.name}, {"Address", data.address}, {"AddressType", data.addressType}};
}

// Keys that are missing become empty strings.
AddressData addressOf(const json& value) {
    return AddressData{value.value("Name", ""), value.value("Address", ""), value.value("AddressType", "")};
}

// Anything but an array gives an empty list.
std::vector<AddressData> addressesOf(const json& list) {
    std::vector<AddressData> result;
    if (list.is_array()) {
        for (const auto& entry : list) result.push_back(addressOf(entry));
    }
    return result;
}

json membersJson(const std::vector<AddressData>& members) {
    json list = json::array();
    for (const auto& member : members) list.push_back(addressJson(member));
    return list;
}

}  // namespace

// The four fixed keys come first, and the loop skips any standard property already written under
// one of those names.
json itemToJson(const Item& item, const JsonOptions& options) {
    json object = json::object();
    object["EntryID"] = item.entryId();
    object["MessageClass"] = item.messageClass();
    object["Subject"] = item.text("Subject");
    object["UnRead"] = item.get("UnRead").asBoolean();
    for (const StandardProperty* known : standardProperties(item.kind())) {
        const std::string name(known->name);
        if (object.contains(name)) continue;
        // When the item has recipients, To, CC and BCC are written whether or not they are set.
        const bool derived = item.hasRecipients() && (name == "To" || name == "CC" || name == "BCC");
        if (derived || item.isSet(name)) object[name] = toJson(item.get(name));
    }
    json userProperties = json::object();
    json userTypes = json::object();
    json attachments = json::array();
    json actions = json::array();
    // For a note, user properties, attachments and actions are not read, yet the object still gets
    // empty UserProperties and Attachments.
    if (item.kind() != ItemKind::Note) {
        for (const auto& property : item.userProperties()->list()) {
            userProperties[property->name()] = toJson(property->value());
            // Only non-text types are recorded, as integers; itemFromJson falls back to Text or a
            // type guessed from the value.
            if (property->type() != UserPropertyType::Text) userTypes[property->name()] = static_cast<int>(property->type());
        }
        for (const auto& attachment : item.attachments()->list()) {
            json entry{{"FileName", attachment->fileName()},
                       {"DisplayName", attachment->displayName()},
                       {"Size", attachment->size()},
                       {"Type", static_cast<int>(attachment->type())}};
            // Without this option the entry has no Content, and itemFromJson then adds the
            // attachment with no bytes.
            if (options.attachmentContent) entry["Content"] = base64(attachment->content());
            attachments.push_back(entry);
        }
        for (const auto& action : item.actions()->list()) {
            actions.push_back(json{{"Name", action->name},
                                   {"ShowOn", static_cast<int>(action->showOn)},
                                   {"Enabled", action->enabled},
                                   {"Prefix", action->prefix},
                                   {"MessageClass", action->messageClass}});
        }
    }
    object["UserProperties"] = userProperties;
    if (!userTypes.empty()) object["UserPropertyTypes"] = userTypes;
    object["Attachments"] = attachments;
    json recipients = json::array();
    if (item.hasRecipients()) {
        for (const auto& recipient : item.recipients()->list()) {
            json entry = addressJson(recipient->data());
            entry["Type"] = static_cast<int>(recipient->type());
            // DisplayType is written only when it differs from a plain user.
            if (recipient->displayType() != DisplayType::User) entry["DisplayType"] = static_cast<int>(recipient->displayType());
            if (!recipient->members().empty()) entry["Members"] = membersJson(recipient->members());
            recipients.push_back(entry);
        }
    }
    object["Recipients"] = recipients;
    if (item.kind() == ItemKind::DistributionList) object["Members"] = membersJson(item.members());
    if (!actions.empty()) object["Actions"] = actions;
    json links = json::array();
    for (const auto& link : item.links()->list()) {
        ItemPtr target = link->item();
        // A link whose target is not found gets an empty EntryID.
        links.push_back(json{{"Name", link->name()}, {"EntryID", target ? target->entryId() : ""}});
    }
    if (!links.empty()) object["Links"] = links;
    return object;
}

// The item is added to the folder's collection but not saved; importItems saves it.
ItemPtr itemFromJson(const json& object, const FolderPtr& folder) {
    if (!object.is_object()) runtime::raise(runtime::err::TypeMismatch, "An item is a JSON object.");
    std::optional<std::string> messageClass;
    // MessageClass goes to add, and the later property lookups use the resulting item's kind. A
    // non-string value throws a JSON type error.
    if (object.contains("MessageClass")) messageClass = object["MessageClass"].get<std::string>();
    ItemPtr item = folder->items()->add(messageClass);
    // A non-empty Recipients list makes the To, CC and BCC keys be skipped. An empty list lets
    // them be set as ordinary properties.
    const bool ownRecipients = object.contains("Recipients") && !object["Recipients"].empty();
    for (const auto& [key, value] : object.items()) {
        const std::string folded = runtime::foldCase(key);
        if (ownKeys().contains(folded)) continue;
        if (ownRecipients && (folded == "to" || folded == "cc" || folded == "bcc")) continue;
        const StandardProperty* known = findStandardProperty(item->kind(), key);
        // An unknown key fails the whole item.
        if (!known) runtime::raise(runtime::err::NotSupported, "A " + item->typeName() + " has no property " + key + ".");
        // Keys are looked up as written, but the value is stored under the catalog's name.
        item->setStored(known->name, fromJson(value, known->type, key));
    }
    if (object.contains("UserProperties")) {
        const json types = object.value("UserPropertyTypes", json::object());
        for (const auto& [name, value] : object["UserProperties"].items()) {
            UserPropertyType type = UserPropertyType::Text;
            // Without a recorded type, a boolean becomes YesNo, a number becomes Number and
            // anything else becomes Text.
            if (types.contains(name)) type = static_cast<UserPropertyType>(types[name].get<int>());
            else if (value.is_boolean()) type = UserPropertyType::YesNo;
            else if (value.is_number()) type = UserPropertyType::Number;
            item->userProperties()->add(name, type, true)->setValue(fromJson(value, valueTypeOf(type), name));
        }
    }
    if (object.contains("Recipients")) {
        for (const auto& entry : object["Recipients"]) {
            // A missing Type is read as 1 and a missing DisplayType as 0. The second argument to
            // restore is true when the recipient has an address or is a distribution list.
            auto recipient = item->recipients()->add(addressOf(entry), static_cast<RecipientType>(entry.value("Type", 1)));
            const auto displayType = static_cast<DisplayType>(entry.value("DisplayType", 0));
            recipient->restore(displayType, !recipient->address().empty() || displayType == DisplayType::DistributionList,
                               addressesOf(entry.value("Members", json::array())));
        }
    }
    for (const auto& member : addressesOf(object.value("Members", json::array()))) item->addMember(member);
    // A missing Type is read as 1, and missing Content gives an attachment with no bytes.
    for (const auto& entry : object.value("Attachments", json::array())) {
        item->attachments()->addContent(entry.value("FileName", ""), unbase64(entry.value("Content", "")),
                                        entry.value("DisplayName", ""),
                                        static_cast<AttachmentType>(entry.value("Type", 1)));
    }
    // Fields an entry lacks take the defaults shown: ShowOn 2, enabled, prefix RE and class
    // IPM.Note.
    for (const auto& entry : object.value("Actions", json::array())) {
        auto action = item->actions()->add();
        action->name = entry.value("Name", "");
        action->showOn = static_cast<ActionShowOn>(entry.value("ShowOn", 2));
        action->enabled = entry.value("Enabled", true);
        action->prefix = entry.value("Prefix", "RE");
        action->messageClass = entry.value("MessageClass", "IPM.Note");
    }
    // A link to an item this store does not hold is left out.
    for (const auto& entry : object.value("Links", json::array())) {
        // The target is looked up through the store state as the item is read, so it must already
        // be known there.
        if (const auto id = item->state()->itemIdOf(entry.value("EntryID", ""))) {
            item->links()->add(item->state()->item(*id));
        }
    }
    return item;
}

// Reads the whole file as one JSON document before any item is made, so a syntax error anywhere
// imports nothing.
ImportReport importItems(const std::filesystem::path& file, const FolderPtr& folder, Namespace& ns) {
    std::ifstream in(file, std::ios::binary);
    if (!in) runtime::raise(runtime::err::FileNotFound, "Cannot read " + file.string() + ".");
    // Deeper than any export and shallow enough for every step after the parse, which recurses.
    constexpr int MaximumDepth = 100;
    // The parser calls this for each event along with its depth. Raising stops the parse, and
    // returning true keeps every value.
    const auto refuseDeepNesting = [&file](int depth, json::parse_event_t, const json&) {
        if (depth > MaximumDepth) {
            runtime::raise(runtime::err::InvalidCall, file.string() + " nests its values deeper than " +
                                                          std::to_string(MaximumDepth) + " levels.");
        }
        return true;
    };
    json document;
    try {
        document = json::parse(in, refuseDeepNesting);
    } catch (const json::parse_error& e) {
        // Only the byte offset of the syntax error is reported. The depth error from the callback
        // is not a parse_error and leaves importItems as raised.
        runtime::raise(runtime::err::InvalidCall, file.string() + " is no JSON: byte " + std::to_string(e.byte) + ".");
    }
    ImportReport report;
    // The address list is loaded before any item.
    if (document.is_object() && document.contains("GlobalAddressList")) {
        addressListFromJson(document["GlobalAddressList"], ns);
    }
    // A bare array is the item list. An object without Items gives an empty list, and any other
    // top-level value fails the check below.
    const json items = document.is_object() ? document.value("Items", json::array()) : document;
    if (!items.is_array()) runtime::raise(runtime::err::InvalidCall, file.string() + " holds no list of items.");
    // Each item is built and saved on its own. A runtime or JSON error is recorded with the item's
    // 1-based position, so the third element is reported as "item 3", and the loop goes on; other
    // exceptions escape.
    for (std::size_t i = 0; i < items.size(); ++i) {
        try {
            itemFromJson(items[i], folder)->save();
            ++report.imported;
        } catch (const runtime::RuntimeError& e) {
            report.skip(file.string(), "item " + std::to_string(i + 1), e.description());
        } catch (const json::exception& e) {
            report.skip(file.string(), "item " + std::to_string(i + 1), e.what());
        }
    }
    return report;
}

json addressListToJson(const Namespace& ns) {
    json list = json::array();
    // Address list 1 is the one written. Only distribution-list entries get a Members array.
    const auto entries = ns.addressLists()->item(1)->addressEntries();
    for (const auto& entry : entries->list()) {
        json object{{"Name", entry->name()}, {"Address", entry->address()}, {"AddressType", entry->type()}};
        if (entry->displayType() == DisplayType::DistributionList) {
            json members = json::array();
            const auto listed = entry->members();
            for (const auto& member : listed->list()) {
                members.push_back(addressJson({member->name(), member->address(), member->type()}));
            }
            object["Members"] = members;
        }
        list.push_back(object);
    }
    return list;
}

void addressListFromJson(const json& list, const Namespace& ns) {
    if (!list.is_array()) runtime::raise(runtime::err::InvalidCall, "The global address list is a JSON array.");
    auto global = ns.addressLists()->item(1);
    // An entry without Members is added with an empty member list.
    for (const auto& entry : list) global->add(addressOf(entry), addressesOf(entry.value("Members", json::array())));
}

}  // namespace outlook
