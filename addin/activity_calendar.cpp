// Activities seen from the main window: a plain new appointment replaced by the activity template
// with its start carried over, and the date, time and subject of an activity kept in step when a
// calendar view moves it or it changes elsewhere.
#include "addin/activity_rows.h"
#include "addin/addin_state.h"
#include "addin/item_records.h"
#include "addin/quill_orvak_class.h"

#include "common/form_names.h"
#include "platform/outlook/folder.h"
#include "platform/outlook/item.h"
#include "platform/outlook/items.h"
#include "platform/outlook/namespace.h"
#include "platform/runtime/skip.h"

namespace addin {

using runtime::skipErrors;

void QuillOrvakClass::replaceAppointment(const outlook::Item& item) {
    auto& state = addInState();
    skipErrors([&] { state.pendingStart = item.get("Start").asDate(); });
    struct Forget {
        ~Forget() { addInState().pendingStart.reset(); }
    } forget;
    replaceByTemplate(common::form::ActivityTemplate, nullptr);
}

void QuillOrvakClass::watchCalendar() {
    outlook::FolderPtr calendar;
    skipErrors([&] { calendar = namespace_->getDefaultFolder(outlook::DefaultFolder::Calendar); });
    if (!calendar) return;
    auto items = calendar->items();
    connections_.push_back(items->ItemChange.connect([this, items](const outlook::ItemPtr& item) {
        skipErrors([&] { calendarItemChanged(item); });
    }));
}

runtime::Connection QuillOrvakClass::watchSelectedAppointment(const outlook::ItemPtr& item) {
    return item->Write.connect([this, item](bool&) {
        if (!addInState().appointmentSelectionActive) return;
        skipErrors([&] { writeCalendarMove(*quill_.database(), *item); });
    });
}

void QuillOrvakClass::calendarItemChanged(const outlook::ItemPtr& item) {
    if (!addInState().appointmentSelectionActive) return;
    const std::string code = userText(*item, ActivityCodeProperty);
    // The selection's own Write keeps it in step.
    for (const auto& window : explorers_.wrappers()) {
        const auto selected = window->selectedAppointment();
        if (selected && userText(*selected, ActivityCodeProperty) == code) return;
    }
    writeCalendarMove(*quill_.database(), *item);
}

}  // namespace addin
