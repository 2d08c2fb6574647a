#pragma once
// QuillExplWrap: one watched main window. It hears the window's events, keeps the item selected
// in its folder view with the codes read at selection (so that a table-view edit of them can be
// put back), and ends the add-in when the last window closes.

#include "platform/outlook/forward.h"
#include "platform/outlook/session/explorer.h"
#include "platform/runtime/event.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace addin {

class QuillOrvakClass;

class QuillExplWrap : public std::enable_shared_from_this<QuillExplWrap> {
public:
    explicit QuillExplWrap(QuillOrvakClass& main) : main_(main) {}
    QuillExplWrap(const QuillExplWrap&) = delete;
    QuillExplWrap& operator=(const QuillExplWrap&) = delete;

    const outlook::ExplorerPtr& Explorer() const { return explorer_; }
    // Starts hearing the window's events; nullptr stops.
    void setExplorer(const outlook::ExplorerPtr& explorer);
    void setKey(std::int16_t key) { key_ = key; }
    std::int16_t Key() const { return key_; }

    std::string AccountItemCode__, AccountItemName__, PreviousAccountItemCode__;
    std::string ContactItemCode__, ContactAccountItemCode__, ContactAccountItemName__, PreviousContactItemCode__;
    std::string AppointmentItemCode__;
    outlook::ItemPtr selectedAccount() const { return account_; }
    outlook::ItemPtr selectedContact() const { return contact_; }
    outlook::ItemPtr selectedAppointment() const { return appointment_; }
    outlook::ItemPtr selectedTask() const { return task_; }
    outlook::ItemPtr selectedNote() const { return note_; }

private:
    void activated();
    void beforeFolderSwitch(const outlook::FolderPtr& folder, bool& cancel);
    void selectionChanged();
    void closed();
    void forgetSelection();
    void rememberNote(const outlook::ItemPtr& note);
    void watchAccount(const outlook::ItemPtr& item);
    void watchContact(const outlook::ItemPtr& item);
    bool contactStandsAside() const;

    QuillOrvakClass& main_;
    outlook::ExplorerPtr explorer_;
    std::int16_t key_ = 0;
    outlook::ItemPtr account_, contact_, appointment_, task_, note_;
    std::vector<runtime::Connection> windowEvents_;
    std::vector<runtime::Connection> itemEvents_;
};

using QuillExplWrapPtr = std::shared_ptr<QuillExplWrap>;

}  // namespace addin
