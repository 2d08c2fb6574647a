/*
 * Saves an Outlook attachment into the data drive's Documents folder under a name claimed through
 * common::claimStoreName, and deletes such a file again by its stored name. Both functions build
 * the folder path the same way and resolve it through the installation before touching the disk.
 */
#include "mailtrack/attachment_store.h"

#include "common/store_names.h"

#include "platform/outlook/attachments.h"
#include "platform/win/installation.h"

#include <filesystem>
#include <system_error>

namespace mailtrack {
inline namespace QM_UPDTMAIL_BUILD {

namespace fs = std::filesystem;

namespace {

std::string storeFolder(const std::string& dataDrive) { return dataDrive + "\\Documents\\"; }

}  // namespace

StoredAttachment storeAttachment(const std::string& dataDrive, const outlook::Attachment& attachment) {
    const std::string folder = storeFolder(dataDrive);
    std::error_code ignored;
    fs::create_directories(win::installation().resolve(folder), ignored);  // a failure shows when claiming
    const std::string plain = outlook::plainFileName(attachment.fileName());
    const auto claimed = common::claimStoreName(folder, plain);
    try {
        attachment.saveAsFile(folder + claimed.name);
    } catch (...) {
        // The claimed file exists before the save, so a failed save must delete it or its name
        // would stay taken; the caught exception is then rethrown unchanged.
        fs::remove(claimed.file, ignored);
        throw;
    }
    return {plain, claimed.name};
}

void removeStoredAttachment(const std::string& dataDrive, const StoredAttachment& stored) {
    std::error_code ignored;
    fs::remove(win::installation().resolve(storeFolder(dataDrive) + stored.newName), ignored);
}

}  // namespace QM_UPDTMAIL_BUILD
}  // namespace mailtrack
