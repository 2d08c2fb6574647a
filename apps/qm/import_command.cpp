/*
 * Imports mail, vCard contacts or exported JSON items from a path into a mailbox folder, as the
 * three subcommands of qm import. defineImportCommand builds each subcommand through addKind,
 * which gives it its own ImportRequest shared with its callback. That callback hands the Kind and
 * the request to runImport. runImport opens the installation and its profile, picks or creates the
 * target folder, dispatches to the matching outlook importer, and then prints the skipped entries
 * followed by a one-line summary.
 */
#include "apps/qm/commands.h"
#include "apps/qm/counted.h"
#include "apps/qm/import_summary.h"
#include "apps/qm/printable/printable.h"
#include "apps/qm/required_installation.h"

#include "platform/outlook/folder.h"
#include "platform/outlook/folder_path.h"
#include "platform/outlook/import/item_json.h"
#include "platform/outlook/import/mime_import.h"
#include "platform/outlook/import/vcard_import.h"
#include "platform/outlook/namespace.h"
#include "platform/runtime/error.h"
#include "platform/ui/progress_bar.h"
#include "platform/win/installation.h"

#include <filesystem>
#include <iostream>
#include <memory>
#include <optional>
#include <string>

namespace qm {

namespace {

enum class Kind { Mail, Contacts, Items };

struct ImportRequest {
    std::string path;
    std::optional<std::string> folder;
    bool allowDuplicates = false;
};

// The folder used when --folder is absent, and the home findOrCreateFolder is given for a named
// one. The final return covers a value outside the enum.
outlook::DefaultFolder homeOf(Kind kind) {
    switch (kind) {
    case Kind::Contacts: return outlook::DefaultFolder::Contacts;
    case Kind::Mail:
    case Kind::Items: return outlook::DefaultFolder::Inbox;
    }
    return outlook::DefaultFolder::Inbox;
}

outlook::MailImportOptions mailOptions(const ImportRequest& request) {
    // Only mail reports progress. The standardProgressBar().end() in runImport closes the bar
    // afterwards.
    return {.allowDuplicates = request.allowDuplicates, .progress = [](std::size_t done, std::size_t total) {
                ui::standardProgressBar().count("Importing mail", done, total);
            }};
}

void runImport(Kind kind, const ImportRequest& request, const GlobalOptions& options) {
    const InstalledProfile installed = requireInstallation(options);
    win::ScopedInstallation scope(installed.installation);
    // A missing path is reported before the profile is opened or any folder is made.
    if (!std::filesystem::exists(request.path)) throw UserError("there is no " + request.path);

    auto ns = outlook::Namespace::openProfile(installed.profile);
    const outlook::FolderPtr folder = request.folder ? outlook::findOrCreateFolder(*ns, *request.folder, homeOf(kind))
                                                     : ns->getDefaultFolder(homeOf(kind));
    outlook::ImportReport report;
    try {
        switch (kind) {
        case Kind::Mail: report = outlook::importMail(request.path, folder, mailOptions(request)); break;
        case Kind::Contacts: report = outlook::importContacts(request.path, folder); break;
        case Kind::Items: report = outlook::importItems(request.path, folder, *ns); break;
        }
    } catch (const runtime::RuntimeError& e) {
        // Only an invalid file format becomes a UserError carrying the runtime's description; any
        // other runtime error is rethrown unchanged.
        if (e.number() != runtime::err::InvalidFileFormat) throw;
        throw UserError(e.description());
    }
    ui::standardProgressBar().end();
    tellSkipped(report);
    const char* one = kind == Kind::Mail ? "mail" : kind == Kind::Contacts ? "contact" : "item";
    const char* noun = kind == Kind::Mail ? "mails" : kind == Kind::Contacts ? "contacts" : "items";
    std::cout << printable(importSummary("Imported " + counted(report.imported, one, noun) + " into " +
                                             folder->folderPath(),
                                         report))
              << "\n";
    // The command fails only when nothing was imported and something was skipped. An empty source
    // with no skips succeeds and reports zero.
    if (report.imported == 0 && !report.skipped.empty()) throw UserError(std::string("no ") + noun + " could be imported");
}

void addKind(CLI::App& import, const GlobalOptions& options, Kind kind, const char* name, const char* what,
             const char* pathHelp) {
    // Held by shared_ptr so that the bound options and the callback outlive addKind.
    auto request = std::make_shared<ImportRequest>();
    CLI::App* sub = import.add_subcommand(name, what);
    sub->add_option("PATH", request->path, pathHelp)->required();
    sub->add_option("--folder", request->folder,
                    "Folder by name or path from the mailbox root (Inbox/Projects); created when missing");
    if (kind == Kind::Mail) {
        sub->add_flag("--allow-duplicates", request->allowDuplicates,
                      "Import a message even when one with its Message-ID is in the folder already");
    }
    sub->callback([kind, request, &options] { runImport(kind, *request, options); });
}

}  // namespace

void defineImportCommand(CLI::App& command, const GlobalOptions& options) {
    // Exactly one of mail, contacts or items must follow import.
    command.require_subcommand(1);
    addKind(command, options, Kind::Mail, "mail",
            "A .eml file, an mbox file or a maildir into a folder (default Inbox)",
            "The message file, mbox file or maildir");
    addKind(command, options, Kind::Contacts, "contacts", "vCard contacts into a folder (default Contacts)",
            "The .vcf file");
    addKind(command, options, Kind::Items, "items", "Items with every property given, as exported (default Inbox)",
            "The .json file");
}

}  // namespace qm
