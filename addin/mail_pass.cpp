#include "addin/mail_pass.h"

#include "addin/received_mail.h"

#include "common/mail_marks.h"
#include "platform/dao/dao.h"
#include "platform/outlook/folder.h"
#include "platform/outlook/grouped_saves.h"
#include "platform/outlook/item.h"
#include "platform/outlook/items.h"
#include "platform/outlook/user_properties.h"
#include "platform/runtime/boundary.h"
#include "platform/runtime/convert.h"
#include "platform/runtime/text.h"
#include "platform/ui/desktop.h"

#include <functional>
#include <optional>

namespace addin {

namespace {

// Folders no pass takes, tested by "occurs anywhere in".
constexpr std::string_view ExcludedFolders =
    "SENT ITEMS~~DELETED ITEMS~~OUTBOX~~OPPORTUNITIES~~CONTACTS~~QUILLMARK ACCOUNTS~~DRAFTS~~ORVAK~~OPPORTUNITY TYPES";
constexpr std::string_view PassExcludedFolders =
    "SENT ITEMS~~DELETED ITEMS~~OUTBOX~~OPPORTUNITIES~~CONTACTS~~QUILLMARK ACCOUNTS";
constexpr std::string_view SharedFoldersParent = "MICROSOFT MAIL SHARED FOLDERS";

constexpr std::string_view ArrivalFilter = "[UnRead] = True";
constexpr std::string_view CommandFilter = "[UnRead] = True or [ORVAKProcLater] = '1'";

bool excluded(const std::string& folderName) {
    const std::string name = runtime::ucase(folderName);
    return runtime::instr(PassExcludedFolders, name) > 0 || runtime::instr(ExcludedFolders, name) > 0;
}

// A folder that cannot tell has some: the pass's own filter finds out and falls back.
bool hasUnread(const outlook::Folder& folder) {
    return runtime::atBoundary(true, runtime::writeNoLine,
                               [&] { return folder.items()->restrict(ArrivalFilter)->count() > 0; });
}

// The mark for later is a field the folder must know before a filter can name it; a mail that
// carries it teaches the folder. The mail goes for good at once.
void teachLaterField(const outlook::Folder& folder) {
    if (folder.fieldType(common::mark::ProcessLater)) return;
    auto temporary = folder.items()->add(outlook::ItemType::Mail);
    temporary->userProperties()->add(common::mark::ProcessLaterCreated, outlook::UserPropertyType::Text, true);
    temporary->set("Subject", "TempOutRestrictMailitemAny");
    temporary->save();
    temporary->remove();
    temporary->remove();
}

// Every item after the other; after each one the client runs what waits (new mail, sends) and
// the walk follows the collection's new size: a filtered collection that shrank is filtered again
// and walked from the start, one that grew is walked on; a whole folder that changed is walked
// again from the start.
// A mark for later that a crash takes is set again by the next pass, and the mail is unread all
// the same: those marks need not reach the disk one by one. The marks of a recorded mail are
// committed one by one, after its rows, but reach the disk together: a power failure that takes
// the last of them leaves rows the next pass finds and puts the marks back from. The rows of
// mails reach the disk in the background, several with one wait for the disk, and always before
// the marks saved after them.
class PassSaves {
public:
    PassSaves(const outlook::Folder& folder, const MailPassContext& context) {
        if (context.markOnly) {
            grouped_.emplace(folder);
            return;
        }
        if (context.tracker) {
            const auto& database = context.tracker->quill().database();
            if (database && database->IsOpen()) rows_.emplace(*database);
        }
        lateSynced_.emplace(folder, [this] {
            if (rows_) rows_->awaitDisk();
        });
    }
    PassSaves(const PassSaves&) = delete;
    PassSaves& operator=(const PassSaves&) = delete;
    void finish() {
        if (grouped_) grouped_->finish();
        if (rows_) rows_->finish();
        if (lateSynced_) lateSynced_->finish();
    }

private:
    std::optional<outlook::GroupedSaves> grouped_;
    std::optional<dao::BackgroundSyncs> rows_;
    // After the rows: it goes first, and waits for them before its marks go to the disk.
    std::optional<outlook::LateSyncedSaves> lateSynced_;
};

void walk(const MailPassContext& context, outlook::ItemsPtr items, const std::function<outlook::ItemsPtr()>& collect) {
    std::size_t count = items->count();
    for (std::size_t position = 1; position <= count;) {
        try {
            processReceivedItem(context, *items, position);
        } catch (const ConflictedItem&) {
            // Counted; the next item.
        }
        if (context.showProgress)
            context.showProgress(static_cast<int>(runtime::toLong(100.0 * static_cast<double>(position) /
                                                                   static_cast<double>(count))));
        ui::desktop().doEvents();
        const std::size_t now = items->count();
        if (now < count || (context.unfiltered && now != count)) {
            if (now == 0) break;
            items = collect();
            count = items->count();
            position = 1;
            continue;
        }
        count = now;
        ++position;
    }
}

void fallBack(const outlook::FolderPtr& folder, MailPassContext context, int errorNumber) {
    context.log("Procedure : " + context.procedure() +
                "(mailaddin) : About to execute ProcessMailItems for special folders");
    context.log("Procedure : ProcessChkMailItems(mailaddin) : Current Folder : " + context.folderName +
                " : Parent : " + context.parentName);
    context.unfiltered = true;
    if (context.kind != MailPass::Arrival || errorNumber != runtime::err::ObjectNotSet) {
        // ProcessClkSMailItems: every item, as the command pass takes it.
        context.kind = MailPass::Command;
        context.markOnly = false;
    }
    PassSaves saves(*folder, context);
    walk(context, folder->items(), [&] { return folder->items(); });
    saves.finish();
}

// The folder's names go into the context, for the lines the pass writes.
void walkFolder(const outlook::FolderPtr& folder, MailPassContext& context) {
    if (!folder) runtime::raise(runtime::err::ObjectNotSet);
    context.folderName = folder->name();
    if (const auto parent = folder->parent()) context.parentName = parent->name();
    if (runtime::ucase(context.parentName) == SharedFoldersParent) return;
    if (excluded(context.folderName)) return;
    if (context.kind == MailPass::Arrival && !hasUnread(*folder)) return;
    passStep(context, [&] { teachLaterField(*folder); });

    const std::string_view filter = context.kind == MailPass::Command ? CommandFilter : ArrivalFilter;
    outlook::ItemsPtr filtered;
    try {
        filtered = folder->items()->restrict(filter);
    } catch (const runtime::RuntimeError& error) {
        fallBack(folder, context, error.number());
        return;
    }
    PassSaves saves(*folder, context);
    walk(context, filtered, [&] { return folder->items()->restrict(filter); });
    saves.finish();
}

}  // namespace

void processMailItems(const outlook::FolderPtr& folder, MailPassContext context) {
    ui::desktop().setMousePointer(ui::vbHourglass);
    const auto passFailed = [&context](const runtime::RuntimeError& error) {
        context.logError(error);
        addInState().conflictMessageAllowed = false;
    };
    try {
        runtime::atBoundary(passFailed, [&] { walkFolder(folder, context); });
    } catch (const ConflictedItem&) {
        // Counted where it was met.
    }
}

}  // namespace addin
