#pragma once
// An installation with its database, templates and accounts folder, a mail client session on its
// profile, a scripted user, a fixed clock (25 December 2002, 14:30) and locale: what every
// synchroniser test begins with. The run is started as the add-in starts it.

#include "platform/dao/dao.h"
#include "platform/outlook/forward.h"
#include "platform/outlook/session/session_user.h"
#include "platform/runtime/locale.h"
#include "platform/win/clock.h"
#include "testkit/scripted_desktop.h"
#include "testkit/temp_installation.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace ui {
class Form;
}

namespace mailsync::testing {

inline constexpr const char* RunLog = "D:\\QM021225.LOG";
inline constexpr const char* FirstQuestion =
    "Synchronization enables creation and maintenance of the association between Contacts, Accounts and E-mails. "
    "This may take long time.  Do you wish to synchronize now?";
inline constexpr const char* SecondQuestion =
    "Contacts and mails have already been synchronised.  Do you wish to synchronise again?";
inline constexpr const char* BackupQuestion = "Do you wish to take a backup of existing contacts?";
inline constexpr const char* StopQuestion =
    "Complete synchronization of Contacts and Mails with Quillmark is needed in order to leverage full functionality "
    "of the software.  Do you still wish to stop the process?";
inline constexpr const char* ConflictMessage =
    "One or more items in the folder you synchronised do not match. To resolve the conflicts, open the items, and "
    "then try this operation again.";

struct Sender {
    std::string name;
    std::string address;
};

class SyncFixture {
public:
    explicit SyncFixture(runtime::Locale locale = runtime::Locale{});
    ~SyncFixture();

    ui::ScriptedUser& user() { return desktop_.user(); }
    win::ManualClock& clock() { return clock_; }
    outlook::SessionUser& session() { return *session_; }
    dao::Database& database() { return *database_; }
    const dao::DatabasePtr& sharedDatabase() const { return database_; }
    outlook::FolderPtr folder(outlook::DefaultFolder which) const;
    outlook::FolderPtr accountsFolder() const;
    void removeAccountsFolder();

    // Create QmSync by its class, set the caption, Display, CloseUp.
    void synchronise();
    // The first question answered Yes and, with contacts, the backup question No.
    void synchroniseFirstTime(bool withContacts);

    // A plain contact of the mail client in Contacts.
    outlook::ItemPtr addContact(const std::string& first, const std::string& last, const std::string& company,
                                const std::string& email, const std::string& emailType = "SMTP");
    // A received mail, read, in the folder.
    outlook::ItemPtr receive(const outlook::FolderPtr& folder, const Sender& sender, const std::string& subject);
    // A sent mail in the folder, to the addresses.
    outlook::ItemPtr sent(const outlook::FolderPtr& folder, const std::vector<std::string>& to, const std::string& subject);
    void addContactRow(const std::string& id, const std::string& name, const std::string& email);
    void addAccountRow(const std::string& id, const std::string& name, const std::string& synchronised,
                       const std::string& email = "");

    // Rows of a statement, each as its fields joined by "|" (Null as "").
    std::vector<std::string> rows(const std::string& sql);
    std::vector<std::string> runLog() const;
    bool logHas(const std::string& line) const;
    static std::string userProperty(const outlook::Item& item, const std::string& name);
    bool exists(const std::string& windowsPath) const;

private:
    testkit::TempInstallation installation_;
    testkit::ScriptedDesktop desktop_;
    win::ManualClock clock_;
    win::ScopedClock clockScope_;
    runtime::ScopedLocale locale_;
    std::unique_ptr<outlook::SessionUser> session_;
    dao::DatabasePtr database_;
};

// The person watching the progress window acts in it once, at the first moment the run yields
// with its phase text beginning with the given text; the clock moves on a little at every look,
// so that the window's timers come due.
class WhenShown {
public:
    WhenShown(win::ManualClock& clock, std::string phaseStart, std::function<void(ui::Form&)> act);
    bool acted() const { return acted_; }

private:
    void watch();

    win::ManualClock& clock_;
    std::string phase_;
    std::function<void(ui::Form&)> act_;
    bool acted_ = false;
};

}  // namespace mailsync::testing
