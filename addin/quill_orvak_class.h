#pragma once
// The add-in's main object: start-up (InitHandler), profile registration, the commands of the
// main window and the orderly end of a session (Close_All).

#include "addin/explorer_bas.h"
#include "addin/quill_orvak_ins.h"
#include "addin/toolbar.h"

#include "common/qm_quill.h"
#include "platform/dao/dao.h"
#include "platform/outlook/session/application.h"
#include "platform/outlook/session/outlook_bar.h"
#include "platform/runtime/error.h"
#include "platform/runtime/event.h"
#include "platform/ui/form.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace addin {

class StatusForm;

inline constexpr std::string_view AccountsFolderName = "Quillmark Accounts";
inline constexpr std::string_view HomeShortcutName = "Quillmark";
inline constexpr std::string_view FolderMadeMarker = "\\ORVAKPST.TXT";
inline constexpr std::string_view CallContactMarker = "\\CallContact.txt";
// The components start-up and the commands create.
inline constexpr std::string_view SynchroniserClassId = "QmOutlSynchronise.QmSync";

class QuillOrvakClass {
public:
    QuillOrvakClass();
    ~QuillOrvakClass();
    QuillOrvakClass(const QuillOrvakClass&) = delete;
    QuillOrvakClass& operator=(const QuillOrvakClass&) = delete;

    void InitHandler(const std::shared_ptr<outlook::Application>& application, const std::string& progId);
    bool Configure(const std::string& user);
    bool ReConfigure(const std::string& user);
    void Close_All();
    void WriteComFile(std::string_view message);

    // The commands of the menu entries and the toolbar.
    void synchronise();
    void associateDocuments();
    void help();
    void about();
    void newTask();
    void newAccount();
    void newContact();
    void newAppointment();
    void processMails();

    // Turns the system's items back into plain ones: calendar items with an activity code and
    // contacts with a contact code.
    void Change_Appointment_Contact_Items();

    const common::QMQuill& quill() const { return quill_; }
    common::QMQuill& quill() { return quill_; }
    const std::shared_ptr<outlook::Application>& application() const { return application_; }
    const std::shared_ptr<outlook::Namespace>& nameSpace() const { return namespace_; }
    const outlook::FolderPtr& accountsFolder() const { return accountsFolder_; }
    const outlook::FolderPtr& contactsFolder() const { return contactsFolder_; }
    const QuillOrvakInspectors& inspectors() const { return inspectors_; }
    const ExplorerBas& explorers() const { return explorers_; }
    // The activity listing of an account (type 0) or a contact (type 1).
    void showActivities(int type, const std::string& name, const std::string& accountId, const std::string& contactId);
    // The names and address of the item Outlook made, which the contact template replacing it
    // receives; nothing when no item was replaced.
    void carryReplacedContact(outlook::Item& item);
    bool started() const { return started_; }
    // The error that ended the start-up early; the mail client runs on without the add-in then.
    const std::optional<runtime::RuntimeError>& startFailure() const { return startFailure_; }

private:
    enum class Stage { Other, FirstStoreAccess, Splash };

    void startUp(const std::string& progId, Stage& stage);
    bool rewriteConfiguration(const std::string& user, const std::string* newDrive);
    outlook::FolderPtr findAccountsFolder() const;
    std::shared_ptr<outlook::OutlookBarShortcuts> firstGroupShortcuts() const;
    bool removeShortcut(std::string_view name);
    bool hasShortcut(std::string_view name) const;
    void addAccountsShortcut();
    void preloadTemplates();
    void preloadTemplate(StatusForm& status, std::string_view label, std::string_view classId,
                         const std::function<void()>& step, int progress);
    void connectCommands();
    void openFromTemplate(std::string_view file, const outlook::FolderPtr& folder, bool& mark);
    void NewInspector(const outlook::InspectorPtr& inspector);
    bool mainWindowShowsAccounts() const;
    void replaceByTemplate(std::string_view file, const outlook::FolderPtr& folder);
    friend class QuillExplWrap;
    // ItemAdd of the accounts, Contacts, Deleted Items and Tasks folders, ItemChange of the Calendar.
    void hookFolderEvents();
    // Activities (activity_calendar.cpp): a plain new appointment replaced by the activity
    // template, and date, time and subject kept in step when a calendar view changes one.
    void replaceAppointment(const outlook::Item& item);
    void watchCalendar();
    // The Write of an activity selected in a window's calendar view.
    runtime::Connection watchSelectedAppointment(const outlook::ItemPtr& item);
    void calendarItemChanged(const outlook::ItemPtr& item);
    void accountArrived(const outlook::ItemPtr& item);
    void contactArrived(const outlook::ItemPtr& item);
    void deletedItemArrived(const outlook::ItemPtr& item);
    void taskArrived(const outlook::ItemPtr& item);
    // Notes added and changed (note_items.cpp): the person ties each change to an account or contact.
    void watchNotes();
    void noteArrived(const outlook::ItemPtr& item, bool changed);
    void moveActivityBack(const outlook::ItemPtr& item, const std::string& code);
    void accountDeleted(const std::string& accountCode);
    // The shortcuts start-up added and the toolbar, each on its own.
    void removeCommandsAndShortcuts();
    bool contactByControl() const;
    bool fileExists(std::string_view windowsPath) const;
    void releaseAll();

    common::QMQuill quill_;
    std::shared_ptr<outlook::Application> application_;
    std::shared_ptr<outlook::Namespace> namespace_;
    outlook::FolderPtr contactsFolder_;
    outlook::FolderPtr accountsFolder_;
    outlook::ExplorerPtr explorer_;
    MenuEntries menuEntries_;
    ToolbarButtons buttons_;
    std::vector<runtime::Connection> connections_;
    QuillOrvakInspectors inspectors_;
    long inspectorCounter_ = 0;
    // The items opened from templates in place of Outlook's own, dropped at the next NewInspector.
    std::vector<outlook::ItemPtr> templateItems_;
    struct ReplacedContact {
        std::string firstName, middleName, lastName, email;
    };
    std::optional<ReplacedContact> replacedContact_;
    ExplorerBas explorers_;
    // Set while a folder's ItemAdd handler saves the items it makes itself.
    bool arriving_ = false;
    bool startupDone_ = false;
    std::unique_ptr<ui::Form> splash_;
    bool started_ = false;
    std::optional<runtime::RuntimeError> startFailure_;
    bool closeAll_ = false;
    // The note the add-in saves itself: its change is no change of the person's.
    std::string noteInHand_;
};

}  // namespace addin
