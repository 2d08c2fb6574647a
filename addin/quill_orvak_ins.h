#pragma once
// QuillOrvakIns: one registered item window. It hears the window's and its item's events and
// keeps what the account and contact logic needs between them; only the entry whose key is the
// current inspector key acts on item events.

#include "platform/outlook/actions.h"
#include "platform/outlook/forward.h"
#include "platform/outlook/session/command_bars.h"
#include "platform/outlook/session/form_pages.h"
#include "platform/outlook/session/inspector.h"
#include "platform/runtime/event.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace addin {

class QuillOrvakClass;

inline constexpr std::string_view AccountInspector = "Quillmark Accounts";
inline constexpr std::string_view ContactInspector = "Contacts";
inline constexpr std::string_view AppointmentInspector = "Appointments";
inline constexpr std::string_view TaskInspector = "Tasks";

// The sample account: its window is read-only for the add-in.
inline constexpr std::string_view SampleAccountName = "WELCOME TO QUILLMARK ACCOUNTS";

class QuillOrvakIns : public std::enable_shared_from_this<QuillOrvakIns> {
public:
    QuillOrvakIns(QuillOrvakClass& main, outlook::InspectorPtr inspector, std::string key);
    ~QuillOrvakIns();
    QuillOrvakIns(const QuillOrvakIns&) = delete;
    QuillOrvakIns& operator=(const QuillOrvakIns&) = delete;

    std::string sKeyValue;
    outlook::ItemPtr InspectorItem__;
    std::string InspectorType__;
    bool IsItemNew__ = false;
    bool InspectorReadOnly = false;
    std::string ReferenceNumber__;
    std::string CurrentSalesPerson__;
    bool DisableEvents = true;
    outlook::CommandBarControlPtr SaveCloseButton__, SaveButton__, DesignThisFormButton__, RecurrenceButton__,
        SendUpdate__;

    bool Closed() const { return closed_; }
    void setClosed(bool closed) { closed_ = closed; }
    const outlook::InspectorPtr& inspector() const { return inspector_; }
    bool isAccount() const { return InspectorType__ == AccountInspector; }
    bool isContact() const { return InspectorType__ == ContactInspector; }
    bool isActivity() const { return InspectorType__ == AppointmentInspector; }
    bool isTask() const { return InspectorType__ == TaskInspector; }
    bool savedOnce() const { return savedOnce_; }

    // Classifies the item, tags the window's built-in buttons with the key and starts hearing the
    // events (Add of the registry, steps 2 to 5).
    void attach(bool asAccount);
    // Stops hearing every event; the registry does it before it drops an entry.
    void detach();

private:
    bool isCurrent() const;
    void makeCurrent();
    void tagButtons();
    void connectEvents();
    // The handler as an event of this window calls it: only while the window is open and its
    // events are on. A window that has gone hears nothing more, though its entry waits to be deleted.
    template <class Handler>
    auto guarded(Handler handler) {
        return [weak = weak_from_this(), handler](auto&&... args) {
            auto entry = weak.lock();
            if (entry && !entry->DisableEvents && entry->inspector_->isOpen()) handler(*entry, args...);
        };
    }

    // The window's events.
    void activated();
    void windowClosed();
    void saveAndCloseClicked(const outlook::CommandBarControlPtr& button, bool& cancelDefault);

    // Account items (account_item.cpp).
    void accountOpen(bool& cancel);
    void accountWrite(bool& cancel);
    void accountClose(bool& cancel);
    void accountSaveAndClose(bool& cancelDefault);
    void accountCaption();
    void setUpGrid(bool enabled, const std::string& customer);
    void unloadGrid();

    // Contact items (contact_item.cpp).
    void contactOpen(bool& cancel);
    void contactWrite(bool& cancel);
    void contactClose(bool& cancel);
    void contactSaveAndClose(bool& cancelDefault);
    void giveContactFormPages();
    void placePicker(const std::string& name, const std::string& code);
    void removePicker();
    void keepPickerAccount();
    void addToolbar();
    void deleteToolbar();

    // Activity items (activity_item.cpp).
    void connectActivityEvents();
    void activityOpen(bool& cancel);
    void activityWrite(bool& cancel);
    void writeActivityRows();
    void activityClose(bool& cancel);
    void activityPropertyChange(const std::string& name);
    void activityCustomAction();
    void activitySaveAndClose();
    // A task's calendar entry opens the task in its place.
    void openTaskOfEntry();
    void placeActivityControl(int mode, bool withDatabaseFirst);
    void removeActivityControls();
    void dropActivityControl();

    // Task items (task_item.cpp).
    void connectTaskEvents();
    void taskWrite(bool& cancel);

    void customAction(const outlook::ActionPtr& action, bool& cancel);
    // Hides the File menu's Delete and the All Fields page of a template the add-in opens.
    void hideDeleteAndAllFields();

    QuillOrvakClass& main_;
    outlook::InspectorPtr inspector_;
    bool closed_ = false;
    bool savedOnce_ = false;
    bool closing_ = false;
    bool closingBySaveAndClose_ = false;
    outlook::PageControlPtr grid_;
    outlook::PageControlPtr picker_;
    // The account the picker held when the window closed.
    std::string pickerCode_, pickerName_;
    bool pickerKept_ = false;
    outlook::CommandBarPtr toolbar_;
    // The activity details control on the page "Activity"; the activity's record exists.
    outlook::PageControlPtr activityControl_;
    bool activitySaved_ = false;
    // Set while the activity's own saves run inside its Write.
    bool savingActivity_ = false;
    std::vector<runtime::Connection> connections_;
};

using QuillOrvakInsPtr = std::shared_ptr<QuillOrvakIns>;

// QuillOrvakInspectors: the registered windows by key, in the order registered.
class QuillOrvakInspectors {
public:
    QuillOrvakInsPtr Add(QuillOrvakClass& main, const outlook::InspectorPtr& inspector, const std::string& key,
                         bool asAccount);
    // nullptr when no entry has the key.
    QuillOrvakInsPtr Item(std::string_view key) const;
    std::size_t Count() const { return entries_.size(); }
    void Delete(std::string_view key);
    // The entries marked closed go.
    void deleteClosed();
    void clear();
    const std::vector<QuillOrvakInsPtr>& list() const { return entries_; }

private:
    std::vector<QuillOrvakInsPtr> entries_;
};

}  // namespace addin
