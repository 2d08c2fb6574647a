#include "platform/outlook/session/item_form.h"

#include "platform/outlook/detail/store_state.h"
#include "platform/outlook/folder.h"
#include "platform/outlook/item.h"
#include "platform/outlook/items.h"

#include <map>
#include <memory>

namespace outlook {

using nlohmann::json;

namespace {

void store(const Item& item, const FormDefinition& form) {
    auto& state = *item.state();
    state.write([&] {
        detail::Statement put = state.db().prepare("INSERT OR REPLACE INTO item_forms(item_id, pages) VALUES (?, ?)");
        put.bind(1, item.id()).bind(2, formDefinitionToJson(form).dump()).run();
    });
}

FormDefinition stored(const Item& item) {
    detail::Statement select = item.state()->db().prepare("SELECT pages FROM item_forms WHERE item_id = ?");
    select.bind(1, item.id());
    if (!select.step()) return {};
    return formDefinitionFromJson(json::parse(select.text(0)));
}

// The pages of items not saved yet, in this process. Each waits for its item's first save: the
// item's Write names the folder it goes to, and that folder's ItemAdd comes once the item has
// its row, which the pages then join.
class PendingForms {
public:
    static PendingForms& instance() {
        static PendingForms pending;
        return pending;
    }

    const FormDefinition* find(const Item& item) {
        sweep();
        auto found = entries_.find(&item);
        return found == entries_.end() ? nullptr : &found->second->form;
    }

    void put(const ItemPtr& item, const FormDefinition& form) {
        sweep();
        auto entry = std::make_shared<Entry>();
        entry->item = item;
        entry->form = form;
        std::weak_ptr<Entry> weakEntry = entry;
        entry->write = item->Write.connect([this, weakEntry](bool&) {
            if (auto alive = weakEntry.lock()) watchFolder(*alive);
        });
        entries_[item.get()] = entry;
    }

private:
    struct Entry {
        std::weak_ptr<Item> item;
        FormDefinition form;
        runtime::Connection write;
        ItemsPtr folderItems;
        runtime::Connection added;
    };

    void watchFolder(Entry& entry) {
        ItemPtr item = entry.item.lock();
        if (!item) return;
        ItemsPtr items = item->parent()->items();
        if (items == entry.folderItems) return;
        entry.folderItems = items;
        const Item* key = item.get();
        entry.added = items->ItemAdd.connect([this, key](const ItemPtr& added) {
            if (added.get() != key || added->id() == 0) return;
            auto found = entries_.find(key);
            if (found == entries_.end()) return;
            const auto entry = found->second;  // keeps this handler's entry while it finishes
            entries_.erase(found);
            store(*added, entry->form);
        });
    }

    // An item nobody holds any more was never saved; its address may be reused.
    void sweep() { std::erase_if(entries_, [](const auto& entry) { return entry.second->item.expired(); }); }

    std::map<const Item*, std::shared_ptr<Entry>> entries_;
};

}  // namespace

FormDefinition formOf(const Item& item) {
    if (const FormDefinition* pending = PendingForms::instance().find(item)) return *pending;
    if (item.id() == 0) return {};
    return stored(item);
}

void setFormOf(const ItemPtr& item, const FormDefinition& form) {
    if (item->id() != 0) return store(*item, form);
    PendingForms::instance().put(item, form);
}

}  // namespace outlook
