/*
 * Holds one item of any kind in memory. Standard property values live in values_, keyed by
 * case-folded name. Public calls start with touch, which checks that the store is reachable and
 * the item still exists. Recipients, members, actions and links are loaded on first use through
 * readExtras. Each change clears saved_. save, remove, move and copy go through the shared store
 * state and then notify the folders involved, while set raises PropertyChange and works out
 * dependent values in afterSet. setStored is the quiet path used by importers: no touch, no
 * read-only check, no derivation and no events.
 */
#include "platform/outlook/item.h"

#include "platform/outlook/detail/store_state.h"
#include "platform/outlook/folder.h"
#include "platform/outlook/property_catalog.h"
#include "platform/runtime/convert.h"
#include "platform/runtime/error.h"
#include "platform/runtime/members.h"
#include "platform/runtime/text.h"

#include <algorithm>
#include <cmath>

namespace outlook {

namespace {

using runtime::Variant;

// The kinds whose To, CC and BCC are held as recipient objects rather than as plain values.
bool hasRecipientKind(ItemKind kind) {
    switch (kind) {
    case ItemKind::Mail:
    case ItemKind::MeetingRequest:
    case ItemKind::Report:
    case ItemKind::Appointment:
    case ItemKind::Task: return true;
    default: return false;
    }
}

// Any other kind makes reply raise NotSupported through requireKind.
bool canReply(ItemKind kind) {
    return kind == ItemKind::Mail || kind == ItemKind::MeetingRequest || kind == ItemKind::Report ||
           kind == ItemKind::Post;
}

// Words are trimmed and empty ones skipped: {" Ada ", "", "King"} gives "Ada King".
std::string joinWords(std::initializer_list<std::string> words) {
    std::string joined;
    for (const auto& word : words) {
        const std::string trimmed = runtime::trim(word);
        if (trimmed.empty()) continue;
        if (!joined.empty()) joined += ' ';
        joined += trimmed;
    }
    return joined;
}

// Splits at blanks and tabs only, and runs of them collapse, so "Ada  King" gives two words.
std::vector<std::string> splitWords(std::string_view text) {
    std::vector<std::string> words;
    std::string current;
    for (char c : text) {
        if (c == ' ' || c == '\t') {
            if (!current.empty()) words.push_back(std::move(current));
            current.clear();
        } else {
            current += c;
        }
    }
    if (!current.empty()) words.push_back(std::move(current));
    return words;
}

constexpr double MinutesPerDay = 24 * 60;

}  // namespace

Item::Item(Key, detail::StatePtr state, std::int64_t folderId, std::string messageClass)
    : state_(std::move(state)),
      folderId_(folderId),
      kind_(kindOfMessageClass(messageClass)),
      messageClass_(std::move(messageClass)) {}

// The child collections are made after the item exists, because each takes the item itself.
ItemPtr Item::create(detail::StatePtr state, std::int64_t folderId, std::string messageClass) {
    auto item = std::make_shared<Item>(Key{}, state, folderId, std::move(messageClass));
    item->userProperties_ = std::make_shared<UserProperties>(item);
    item->actions_ = std::make_shared<Actions>(item);
    item->links_ = std::make_shared<Links>(item);
    item->attachments_ = std::make_shared<Attachments>(item, state);
    item->recipients_ = std::make_shared<Recipients>(item, state);
    return item;
}

void Item::readExtras() const {
    // The store receives a non-const item so that const getters can load the extras on first need.
    if (extrasUnread_) state_->readExtras(const_cast<Item&>(*this));
}

// shared_from_this requires the item to be owned by a shared_ptr, as create arranges.
ItemPtr Item::self() const { return std::static_pointer_cast<Item>(const_cast<Item*>(this)->shared_from_this()); }

std::string Item::typeName() const { return typeNameOf(kind_); }

// The store is checked first, then whether the item is gone. Only an item already stored (id_
// nonzero) gets the per-item check.
void Item::touch() const {
    state_->faults().checkReachable();
    if (gone_) runtime::raise(runtime::err::ObjectInvalid, "The item has been moved or deleted.");
    if (id_ != 0) state_->faults().checkItem(id_);
}

void Item::requireKind(bool supported) const {
    if (!supported) runtime::raise(runtime::err::NotSupported);
}

std::string Item::entryId() const {
    touch();
    return entryId_;
}

ObjectClass Item::objectClass() const {
    touch();
    return objectClassOf(kind_);
}

std::string Item::messageClass() const {
    touch();
    return messageClass_;
}

void Item::setMessageClass(std::string_view messageClass) {
    touch();
    // A class of another kind would turn a contact into a mail; the mail client kept the kind.
    if (kindOfMessageClass(messageClass) != kind_) {
        runtime::raise(runtime::err::InvalidCall, "The message class does not fit the item.");
    }
    if (messageClass_ == messageClass) return;
    messageClass_ = std::string(messageClass);
    saved_ = false;
    PropertyChange.raise("MessageClass");
}

bool Item::saved() const {
    touch();
    // An item never stored (id_ zero) always reads as unsaved.
    return saved_ && id_ != 0;
}

FolderPtr Item::parent() const {
    touch();
    return state_->folder(folderId_);
}

// Lookup order: identity keys, recipient names, member count, size, then the catalog. The name is
// trimmed and case-folded, so " Subject " works. An unknown name raises NotSupported; a known but
// unset property returns its type's default.
Variant Item::get(std::string_view name) const {
    touch();
    const std::string key = runtime::foldCase(runtime::trim(name));
    if (key == "entryid") return entryId_;
    if (key == "class") return static_cast<int>(objectClassOf(kind_));
    if (key == "messageclass") return messageClass_;
    if (key == "saved") return saved_ && id_ != 0;
    if (hasRecipientKind(kind_) && (key == "to" || key == "cc" || key == "bcc")) {
        readExtras();
        if (key == "to") return recipients_->namesOf(RecipientType::To);
        if (key == "cc") return recipients_->namesOf(RecipientType::CC);
        if (key == "bcc") return recipients_->namesOf(RecipientType::BCC);
    }
    if (kind_ == ItemKind::DistributionList && key == "membercount") {
        readExtras();
        return static_cast<std::int64_t>(members_.size());
    }
    if (key == "size") {
        // Size is worked out each time as the body text length plus the attachments' sizes.
        std::int64_t size = static_cast<std::int64_t>(text("Body").size());
        for (const auto& attachment : attachments_->list()) size += attachment->size();
        return size;
    }
    const StandardProperty* known = findStandardProperty(kind_, key);
    if (!known) runtime::raise(runtime::err::NotSupported, "The item has no property " + std::string(name) + ".");
    if (kind_ == ItemKind::Note && key == "subject" && !values_.contains(key)) {
        // A note's subject is the first line of its text.
        const std::string body = text("Body");
        // For example, a body "Buy milk\r\nand eggs" gives the subject "Buy milk". This applies
        // only while no subject is stored.
        return body.substr(0, body.find_first_of("\r\n"));
    }
    const auto found = values_.find(key);
    return found != values_.end() ? found->second : defaultValue(known->type);
}

std::string Item::text(std::string_view name) const { return runtime::toText(get(name)); }

// Counts only stored values, not defaults or derived subjects, and skips touch.
bool Item::isSet(std::string_view name) const { return values_.contains(runtime::foldCase(runtime::trim(name))); }

// The message class goes through setMessageClass and its kind check. Recipient lists are replaced
// as a whole from text and always raise PropertyChange. Catalog properties must be writable; they
// are then derived and notified through setValue.
void Item::set(std::string_view name, const Variant& value) {
    touch();
    const std::string key = runtime::foldCase(runtime::trim(name));
    if (key == "messageclass") return setMessageClass(runtime::toText(value));
    if (hasRecipientKind(kind_) && (key == "to" || key == "cc" || key == "bcc")) {
        const RecipientType type = key == "to" ? RecipientType::To : key == "cc" ? RecipientType::CC : RecipientType::BCC;
        readExtras();
        recipients_->replaceOf(type, runtime::toText(value));
        PropertyChange.raise(key == "to" ? "To" : key == "cc" ? "CC" : "BCC");
        return;
    }
    const StandardProperty* known = findStandardProperty(kind_, key);
    if (!known || known->readOnly) {
        runtime::raise(runtime::err::NotSupported, "The property " + std::string(name) + " cannot be set.");
    }
    setValue(known->name, value, true);
}

// Unlike setMessageClass, this may change the kind. For a kind without recipients, "to" is looked
// up in the catalog like any other name.
void Item::setStored(std::string_view name, const Variant& value) {
    const std::string key = runtime::foldCase(runtime::trim(name));
    if (key == "messageclass") {
        messageClass_ = runtime::toText(value);
        kind_ = kindOfMessageClass(messageClass_);
        saved_ = false;
        return;
    }
    if (hasRecipientKind(kind_) && (key == "to" || key == "cc" || key == "bcc")) {
        const RecipientType type = key == "to" ? RecipientType::To : key == "cc" ? RecipientType::CC : RecipientType::BCC;
        readExtras();
        recipients_->replaceOf(type, runtime::toText(value));
        return;
    }
    const StandardProperty* known = findStandardProperty(kind_, key);
    if (!known) runtime::raise(runtime::err::NotSupported, "The item has no property " + std::string(name) + ".");
    setValue(known->name, value, false);
}

// The name must be in the catalog, which every caller has already checked. A first value equal to
// the type's default is stored but raises no PropertyChange, while afterSet still runs for it.
void Item::setValue(std::string_view name, const Variant& value, bool notify) {
    const StandardProperty* known = findStandardProperty(kind_, name);
    const std::string key = runtime::foldCase(name);
    Variant converted = coerce(value, known->type);
    const auto found = values_.find(key);
    const bool changed = found == values_.end() ? converted != defaultValue(known->type) : found->second != converted;
    values_[key] = std::move(converted);
    saved_ = false;
    if (!notify) return;
    afterSet(key);
    if (changed) PropertyChange.raise(std::string(known->name));
}

// What the mail client derived when a caller changed one property: the full name of a contact
// from its parts (and the parts from a full name), an appointment's end from its start and length.
void Item::afterSet(const std::string& key) {
    // Writes directly into values_, with no events and no further derivation, so one derived value
    // never triggers another.
    auto store = [&](std::string_view name, Variant value) {
        values_[runtime::foldCase(name)] = coerce(value, findStandardProperty(kind_, name)->type);
    };
    if (kind_ == ItemKind::Contact) {
        if (key == "firstname" || key == "middlename" || key == "lastname" || key == "suffix") {
            // Empty parts are skipped, so First "Ada" and Last "Lovelace" give "Ada Lovelace".
            store("FullName", joinWords({text("FirstName"), text("MiddleName"), text("LastName"), text("Suffix")}));
        } else if (key == "fullname") {
            // The first word becomes the first name and the last word the last name (only when
            // there are two or more words); the rest form the middle name. A single word gives
            // only a first name and clears the others.
            const auto words = splitWords(text("FullName"));
            std::string middle;
            for (std::size_t i = 1; i + 1 < words.size(); ++i) middle = joinWords({middle, words[i]});
            store("FirstName", words.empty() ? "" : words.front());
            store("MiddleName", middle);
            store("LastName", words.size() > 1 ? words.back() : "");
        }
        // Runs only when the key is one of the three address keys. For example, setting
        // Email2Address with FullName "Ada" gives Email2DisplayName "Ada (address)", or the bare
        // address when either is empty.
        for (char slot : {'1', '2', '3'}) {
            const std::string prefix = std::string("Email") + slot;
            if (key != runtime::foldCase(prefix + "Address")) continue;
            const std::string address = text(prefix + "Address");
            store(prefix + "AddressType", addressTypeOf(address));
            const std::string full = text("FullName");
            store(prefix + "DisplayName", address.empty() || full.empty() ? address : full + " (" + address + ")");
        }
    }
    if (kind_ == ItemKind::Appointment || kind_ == ItemKind::Journal) {
        // Start is read first, so either branch works from the current start. For example, with
        // Duration 90 the end becomes start + 0.0625.
        const double start = get("Start").asDate().serial;
        if (key == "start" || key == "duration") {
            store("End", runtime::DateValue{start + static_cast<double>(get("Duration").asLong()) / MinutesPerDay});
        } else if (key == "end") {
            // The gap is rounded to whole minutes, and an end before the start gives a duration of
            // 0.
            const double minutes = std::round((get("End").asDate().serial - start) * MinutesPerDay);
            store("Duration", static_cast<std::int64_t>(std::max(0.0, minutes)));
        }
    }
}

std::shared_ptr<UserProperties> Item::userProperties() const {
    touch();
    // Notes carry none, as in the mail client.
    requireKind(kind_ != ItemKind::Note);
    return userProperties_;
}

std::shared_ptr<Actions> Item::actions() const {
    touch();
    // Notes are refused here, as for user properties and attachments.
    requireKind(kind_ != ItemKind::Note);
    readExtras();
    return actions_;
}

std::shared_ptr<Links> Item::links() const {
    touch();
    // Links are available for every kind, notes included.
    readExtras();
    return links_;
}

std::shared_ptr<Attachments> Item::attachments() const {
    touch();
    requireKind(kind_ != ItemKind::Note);
    return attachments_;
}

bool Item::hasRecipients() const { return hasRecipientKind(kind_); }

std::shared_ptr<Recipients> Item::recipients() const {
    touch();
    requireKind(hasRecipientKind(kind_));
    readExtras();
    return recipients_;
}

const std::vector<AddressData>& Item::members() const {
    touch();
    requireKind(kind_ == ItemKind::DistributionList);
    readExtras();
    return members_;
}

void Item::addMember(AddressData member) {
    touch();
    requireKind(kind_ == ItemKind::DistributionList);
    readExtras();
    // An empty address type is worked out from the address.
    if (member.addressType.empty()) member.addressType = addressTypeOf(member.address);
    members_.push_back(std::move(member));
    saved_ = false;
}

void Item::removeMember(std::size_t position) {
    touch();
    requireKind(kind_ == ItemKind::DistributionList);
    readExtras();
    // Positions are 1-based: 1 is the first member, and 0 or anything past the count raises
    // SubscriptOutOfRange.
    if (position < 1 || position > members_.size()) runtime::raise(runtime::err::SubscriptOutOfRange);
    members_.erase(members_.begin() + static_cast<std::ptrdiff_t>(position - 1));
    saved_ = false;
}

ItemPtr Item::reply() {
    touch();
    requireKind(canReply(kind_));
    // The answer is an unsaved IPM.Note in Drafts. "RE: " is added even when the subject already
    // starts with it. setValue with notify false runs no afterSet and raises no events on the new
    // item.
    ItemPtr answer = create(state_, state_->defaultFolderId(DefaultFolder::Drafts), "IPM.Note");
    answer->setValue("Subject", "RE: " + text("Subject"), false);
    AddressData sender;
    if (kind_ == ItemKind::Report) {
        // A delivery report comes from the mail client itself.
        sender.name = "Microsoft Outlook";
    } else {
        sender = AddressData{text("SenderName"), text("SenderEmailAddress"), text("SenderEmailType")};
        // A sender without a name is shown by address. The recipient counts as resolved only when
        // it has an address.
        if (sender.name.empty()) sender.name = sender.address;
        if (sender.addressType.empty()) sender.addressType = addressTypeOf(sender.address);
    }
    RecipientPtr recipient = answer->recipients_->add(sender, RecipientType::To);
    recipient->restore(DisplayType::User, !sender.address.empty(), {});
    return answer;
}

// The order in which the mail client raised the events of an item, kept here:
//   setting a standard property      -> PropertyChange(name), when the value changed
//   setting a user property's value  -> CustomPropertyChange(name)
//   Save                             -> Write(cancel); a cancelled Write stores nothing and ends the
//                                       save; else the item is stored in one transaction, then
//                                       ItemAdd (first save) or ItemChange on its folder's Items
//   Close(mode)                      -> Close(cancel); a cancelled Close changes nothing; else
//                                       Save's events when saving, or the stored item read back
//   Delete, Move                     -> ItemRemove on the folder left, then ItemAdd on the folder
//                                       entered (Deleted Items for Delete); ItemRemove alone when
//                                       an item in Deleted Items goes for good
//   opening in a window              -> Open(cancel) (beginOpen)
//   Action.Execute                   -> CustomAction(action, response, cancel)
namespace {
// Marks an event as being raised for the life of a scope, so a nested call does not raise it again.
struct Raising {
    explicit Raising(bool& flag) : flag_(flag) { flag_ = true; }
    ~Raising() { flag_ = false; }
    bool& flag_;
};
}  // namespace

bool Item::save() {
    touch();
    // Write is raised once per save. A save called from a Write handler finds inWrite_ set and
    // stores directly. Raising clears the flag even if a handler throws.
    if (!inWrite_) {
        bool cancel = false;
        {
            Raising raising(inWrite_);
            Write.raise(cancel);
        }
        if (cancel) return false;
    }
    // Read before storing, because whether the item was new decides between an Add and a Change
    // notification.
    const bool isNew = id_ == 0;
    state_->saveItem(*this);
    state_->raise(isNew ? detail::ChangeKind::Add : detail::ChangeKind::Change, folderId_, self());
    return true;
}

bool Item::close(CloseMode mode) {
    touch();
    // The inClose_ flag works like inWrite_ in save, so a close called from a Close handler raises
    // no second event.
    if (!inClose_) {
        bool cancel = false;
        {
            Raising raising(inClose_);
            Close.raise(cancel);
        }
        if (cancel) return false;
    }
    switch (mode) {
    case CloseMode::Save:
        // Only unsaved or never-stored items are saved. close returns save's result, so a
        // cancelled Write makes close return false.
        if (!saved_ || id_ == 0) return save();
        break;
    case CloseMode::Discard:
        // Discard replaces pending changes with the stored item read back.
        state_->reloadItem(*this);
        break;
    case CloseMode::PromptForSave:
        // The session that shows the item asks the user; without one the changes stay pending.
        break;
    }
    return true;
}

void Item::remove() {
    touch();
    // An item never stored is only marked gone; there is nothing to delete and nothing to notify.
    if (id_ == 0) {
        gone_ = true;
        return;
    }
    const std::int64_t deleted = state_->defaultFolderId(DefaultFolder::DeletedItems);
    const std::int64_t from = folderId_;
    // An item already in Deleted Items, or in a folder inside it, is deleted for good with a
    // single Remove. Any other item is moved there with Remove, then Add.
    if (state_->isInside(folderId_, deleted)) {
        state_->deleteItem(*this);
        gone_ = true;
        state_->raise(detail::ChangeKind::Remove, from, nullptr);
        return;
    }
    state_->moveItem(*this, deleted);
    state_->raise(detail::ChangeKind::Remove, from, nullptr);
    state_->raise(detail::ChangeKind::Add, deleted, self());
}

ItemPtr Item::move(const FolderPtr& folder) {
    touch();
    if (!folder) runtime::raise(runtime::err::ObjectRequired);
    // Moving to the current folder changes nothing and raises no events.
    if (folder->id() == folderId_) return self();
    // A never-stored item is simply saved into the target, so its only notification is save's Add
    // there.
    if (id_ == 0) {
        folderId_ = folder->id();
        save();
        return self();
    }
    // Pending changes are first saved in the current folder; a cancelled Write does not stop the
    // move.
    if (!saved_) save();
    const std::int64_t from = folderId_;
    state_->moveItem(*this, folder->id());
    state_->raise(detail::ChangeKind::Remove, from, nullptr);
    state_->raise(detail::ChangeKind::Add, folderId_, self());
    return self();
}

ItemPtr Item::copy() {
    touch();
    // The extras are loaded first so that the collections copied below are complete.
    readExtras();
    ItemPtr duplicate = create(state_, folderId_, messageClass_);
    duplicate->values_ = values_;
    // creationtime is erased so the copy gets its own.
    duplicate->values_.erase("creationtime");
    duplicate->members_ = members_;
    // Every child object is rebuilt with the duplicate as its owner, so changes to one item never
    // reach the other.
    for (const auto& property : userProperties_->list()) {
        duplicate->userProperties_->list_.push_back(
            std::make_shared<UserProperty>(duplicate, property->name(), property->type(), property->value()));
    }
    for (const auto& action : actions_->list()) {
        auto copied = std::make_shared<Action>(duplicate);
        copied->name = action->name;
        copied->showOn = action->showOn;
        copied->enabled = action->enabled;
        copied->prefix = action->prefix;
        copied->messageClass = action->messageClass;
        duplicate->actions_->list_.push_back(copied);
    }
    for (const auto& link : links_->list()) {
        duplicate->links_->list_.push_back(std::make_shared<Link>(state_, link->target(), link->name()));
    }
    for (const auto& recipient : recipients_->list()) {
        auto copied = std::make_shared<Recipient>(duplicate, state_, recipient->data(), recipient->type());
        copied->restore(recipient->displayType(), recipient->resolved(), recipient->members());
        duplicate->recipients_->list_.push_back(copied);
    }
    for (const auto& attachment : attachments_->list()) {
        duplicate->attachments_->addContent(attachment->fileName(), attachment->content(), attachment->displayName(),
                                            attachment->type());
    }
    // The copy is saved at once in the same folder, so it raises its own Write and ItemAdd.
    duplicate->save();
    return duplicate;
}

bool Item::beginOpen() {
    touch();
    bool cancel = false;
    Open.raise(cancel);
    return !cancel;
}

// Marks pending changes without raising any event; used when a child object changes.
void Item::markChanged() { saved_ = false; }

void Item::raiseCustomPropertyChange(const std::string& name) {
    saved_ = false;
    CustomPropertyChange.raise(name);
}

Variant Item::getProperty(std::string_view name) {
    // Member-table names (collections, Parent, the methods) win over standard properties of the
    // same name.
    if (auto value = memberTable().tryGet(*this, runtime::trim(name))) return std::move(*value);
    return get(name);
}

void Item::setProperty(std::string_view name, const Variant& value) { set(name, value); }

const runtime::MemberTable& Item::memberTable() const {
    // A function-local static, built once on first use, with initialisation that is thread-safe.
    static const runtime::MemberTable table =
        runtime::Members<Item>()
            .property("UserProperties", &Item::userProperties)
            .property("Actions", &Item::actions)
            .property("Links", &Item::links)
            .property("Attachments", &Item::attachments)
            .property("Recipients", &Item::recipients)
            .property("Parent", &Item::parent)
            .method("Save", [](Item& item) { item.save(); })
            .method("Close",
                    [](Item& item, runtime::Arguments& args) {
                        // Close called without an argument saves.
                        item.close(args.passed<CloseMode>(0).value_or(CloseMode::Save));
                    })
            .method("Delete", &Item::remove)
            .method("Move", &Item::move)
            .method("Copy", &Item::copy)
            .method("Reply", &Item::reply);
    return table;
}

}  // namespace outlook
