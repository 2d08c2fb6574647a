#pragma once
// An item of the store: a mail, contact, appointment, task, note, post, distribution list,
// meeting request or delivery report, told apart by its message class. Standard properties are
// reached by name (any case) and typed by the kind's catalogue; user properties, actions, links,
// attachments and recipients are collections of their own. An item has no EntryID until it is
// first saved, keeps it while it stays in its folder and gets a new one when it moves.

#include "platform/outlook/actions.h"
#include "platform/outlook/attachments.h"
#include "platform/outlook/constants.h"
#include "platform/outlook/forward.h"
#include "platform/outlook/item_kind.h"
#include "platform/outlook/links.h"
#include "platform/outlook/recipients.h"
#include "platform/outlook/user_properties.h"
#include "platform/runtime/event.h"
#include "platform/runtime/object.h"
#include "platform/runtime/variant.h"

#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace outlook {

class Item : public runtime::Object {
    struct Key {};

public:
    Item(Key, detail::StatePtr state, std::int64_t folderId, std::string messageClass);
    // A new, unsaved item that will be stored in the folder.
    static ItemPtr create(detail::StatePtr state, std::int64_t folderId, std::string messageClass);

    // The events of the item, raised in the order written down beside Item::save in item.cpp.
    runtime::Event<bool&> Open;
    runtime::Event<bool&> Write;
    runtime::Event<bool&> Close;
    runtime::Event<const std::string&> PropertyChange;
    runtime::Event<const std::string&> CustomPropertyChange;
    runtime::Event<const ActionPtr&, const ItemPtr&, bool&> CustomAction;

    ItemKind kind() const { return kind_; }
    std::string typeName() const override;
    std::string entryId() const;
    ObjectClass objectClass() const;
    std::string messageClass() const;
    void setMessageClass(std::string_view messageClass);
    // True while nothing changed since the item was last saved or read.
    bool saved() const;
    FolderPtr parent() const;

    // A standard property by name; an unknown name raises 438.
    runtime::Variant get(std::string_view name) const;
    std::string text(std::string_view name) const;
    // Raises PropertyChange when the value changes; a read-only property raises 438.
    void set(std::string_view name, const runtime::Variant& value);
    // For the store and importers: any stored standard property, read-only ones too, no event.
    void setStored(std::string_view name, const runtime::Variant& value);
    // Whether the property holds a value of its own (not the default of a property never set).
    bool isSet(std::string_view name) const;

    std::shared_ptr<UserProperties> userProperties() const;
    std::shared_ptr<Actions> actions() const;
    std::shared_ptr<Links> links() const;
    std::shared_ptr<Attachments> attachments() const;
    // Mails, meeting requests, reports, posts, appointments and tasks; other kinds raise 438.
    std::shared_ptr<Recipients> recipients() const;
    bool hasRecipients() const;

    // Distribution lists only.
    const std::vector<AddressData>& members() const;
    void addMember(AddressData member);
    void removeMember(std::size_t position);

    // A new unsaved mail to the sender ("Microsoft Outlook" for a delivery report).
    ItemPtr reply();

    // False when a handler cancelled. Called from inside the item's own Write or Close handler,
    // they do their work without raising that event again, as the mail client did.
    bool save();
    bool close(CloseMode mode);
    // Into Deleted Items; from Deleted Items the item is gone for good.
    void remove();
    // The same item, now in the folder with a new EntryID; the folder it is in already changes nothing.
    ItemPtr move(const FolderPtr& folder);
    // A saved copy in the same folder.
    ItemPtr copy();
    // Raises Open; false when a handler cancelled the opening.
    bool beginOpen();

    // The item's own members first, then its standard properties by name.
    runtime::Variant getProperty(std::string_view name) override;
    void setProperty(std::string_view name, const runtime::Variant& value) override;

    // Called by the item's collections when they change it.
    void markChanged();
    void raiseCustomPropertyChange(const std::string& name);
    // Raises the stored faults of the item (conflict, unreadable) and the application gone.
    void touch() const;
    const detail::StatePtr& state() const { return state_; }
    std::int64_t id() const { return id_; }

protected:
    const runtime::MemberTable& memberTable() const override;

private:
    friend class detail::StoreState;
    void setValue(std::string_view name, const runtime::Variant& value, bool notify);
    void afterSet(const std::string& name);
    void requireKind(bool supported) const;
    // Recipients, actions, links and members are read from the stored row when first asked for.
    void readExtras() const;
    std::shared_ptr<Item> self() const;

    detail::StatePtr state_;
    std::int64_t id_ = 0;  // 0 until stored
    std::string entryId_;
    std::int64_t folderId_;
    std::int64_t revision_ = 0;
    ItemKind kind_;
    std::string messageClass_;
    std::map<std::string, runtime::Variant> values_;  // by folded name, only those set
    std::vector<AddressData> members_;
    bool saved_ = false;
    bool inWrite_ = false;
    bool inClose_ = false;
    bool gone_ = false;  // deleted for good
    bool extrasUnread_ = false;  // held in stored_->extras, not read into the lists yet
    std::shared_ptr<UserProperties> userProperties_;
    std::shared_ptr<Actions> actions_;
    std::shared_ptr<Links> links_;
    std::shared_ptr<Attachments> attachments_;
    std::shared_ptr<Recipients> recipients_;
    // The rows as the store holds them, so a save writes only what changed; none until stored.
    std::shared_ptr<detail::StoredRows> stored_;
};

}  // namespace outlook
