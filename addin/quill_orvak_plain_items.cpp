// Change_Appointment_Contact_Items: the system's calendar items and contacts made plain Outlook
// items again, each replaced by a new one carrying its standard properties.
#include "addin/deleted_items.h"
#include "addin/item_records.h"
#include "addin/quill_orvak_class.h"

#include "platform/outlook/folder.h"
#include "platform/outlook/item.h"
#include "platform/outlook/items.h"
#include "platform/outlook/namespace.h"
#include "platform/outlook/user_properties.h"
#include "platform/runtime/error.h"
#include "platform/runtime/text.h"

#include <functional>
#include <vector>

namespace addin {

namespace {

// The folder's items are copied into a vector first, so the loops below, which delete items, work
// on a fixed list rather than the folder's live collection.
std::vector<outlook::ItemPtr> itemsOf(const outlook::FolderPtr& folder) {
    std::vector<outlook::ItemPtr> items;
    folder->items()->forEach([&](const outlook::ItemPtr& item) { items.push_back(item); });
    return items;
}

// Each part is prefixed with a space and the result is trimmed. For example, {"Ann","B","Lee"}
// gives "Ann B Lee", and all empty parts give an empty string.
std::string joined(std::initializer_list<std::string> parts) {
    std::string text;
    for (const auto& part : parts) text += " " + part;
    return runtime::trim(text);
}

}  // namespace

void QuillOrvakClass::Change_Appointment_Contact_Items() {
    // A failing step is told and the next one runs.
    auto step = [this](const std::function<void()>& work) {
        try {
            work();
        } catch (const runtime::RuntimeError& error) {
            WriteComFile("Error in removing an item in calendar/Contacts. The error is " + error.description() + " - " +
                         std::to_string(error.number()));
        }
    };
    WriteComFile("Processing Appointment Items.");
    WriteComFile("Before setting the number of Items.");
    std::vector<outlook::ItemPtr> calendar;
    // If the calendar cannot be read, the list stays empty and the loop below does nothing.
    step([&] { calendar = itemsOf(namespace_->getDefaultFolder(outlook::DefaultFolder::Calendar)); });
    WriteComFile("After setting the number of Items.");
    WriteComFile(std::to_string(calendar.size()));
    for (std::size_t i = 0; i < calendar.size(); ++i) {
        const auto& item = calendar[i];
        step([&] {
            // Only appointments carrying an "Activity Code" user property are converted. All
            // others are left untouched.
            if (!item->userProperties()->find("Activity Code")) return;
            WriteComFile("Processing a item. Item Number - " + std::to_string(i + 1));
            auto plain = application_->createItem(outlook::ItemType::Appointment);
            for (const char* property : {"Start", "End", "Subject", "AllDayEvent", "BusyStatus", "ReminderSet",
                                         "ReminderMinutesBeforeStart", "Location"}) {
                plain->set(property, item->get(property));
            }
            // The plain copy is saved before the original is deleted. A failure while copying or
            // saving ends the step with the original still in place.
            plain->save();
            WriteComFile("Before delete.");
            deleteWithoutQuestion(*item);
            WriteComFile("After delete.");
        });
    }
    WriteComFile("Processed Appointment Items.");

    WriteComFile("Processing Contact Items.");
    std::vector<outlook::ItemPtr> contacts;
    step([&] { contacts = itemsOf(contactsFolder_); });
    for (const auto& item : contacts) {
        step([&] {
            // Only contacts that carry the contact code property are converted.
            if (!item->userProperties()->find(ContactCodeProperty)) return;
            auto plain = application_->createItem(outlook::ItemType::Contact);
            copyProperties(*item, *plain, droppedContactProperties());
            // The standard name, company and business address fields are filled from the item's
            // name fields and its user properties.
            plain->set("FullName", joined({item->text("FirstName"), item->text("MiddleName"), item->text("LastName")}));
            plain->set("CompanyName", userText(*item, AccountNameProperty));
            plain->set("BusinessAddress",
                       joined({userText(*item, "Address1"), userText(*item, "Address2"), userText(*item, "Address3")}));
            plain->set("BusinessAddressCity", userText(*item, "Contact City"));
            plain->set("BusinessAddressState", userText(*item, "Contact State"));
            plain->set("BusinessAddressCountry", userText(*item, "Country"));
            plain->save();
            // Same order as for appointments: the copy is saved before the original is deleted.
            deleteWithoutQuestion(*item);
        });
    }
    WriteComFile("Processed Contact Items.");
}

}  // namespace addin
