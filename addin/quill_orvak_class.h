#pragma once
// The add-in's main object: start-up (InitHandler), profile registration, the commands of the
// main window and the orderly end of a session (Close_All).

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
inline constexpr std::string_view SynchroniserClassId = "QMSync.QmSync";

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

    const common::QMQuill& quill() const { return quill_; }
    const outlook::FolderPtr& accountsFolder() const { return accountsFolder_; }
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
    std::unique_ptr<ui::Form> splash_;
    bool started_ = false;
    std::optional<runtime::RuntimeError> startFailure_;
    bool closeAll_ = false;
};

}  // namespace addin
