#include "mailtrack/attachment_store.h"

#include "common/store_names.h"

#include "platform/outlook/attachments.h"
#include "platform/runtime/error.h"
#include "platform/win/installation.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <system_error>
#include <unistd.h>

namespace mailtrack {
inline namespace QM_UPDTMAIL_BUILD {
namespace {

namespace fs = std::filesystem;

// Creates the file, empty, unless a file of that name is there already: another writer on this or
// another machine may have taken the name a moment ago, and its file is never touched.
bool claim(const fs::path& file, const std::string& windowsPath) {
    const int descriptor = ::open(file.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
    if (descriptor >= 0) {
        ::close(descriptor);
        return true;
    }
    if (errno == EEXIST) return false;
    runtime::raise(runtime::err::PathFileAccess, "Cannot create " + windowsPath + ": " + std::strerror(errno) + ".");
}

}  // namespace

StoredAttachment storeAttachment(const std::string& dataDrive, const outlook::Attachment& attachment) {
    const std::string folder = dataDrive + "\\Documents\\";
    std::error_code ignored;
    fs::create_directories(win::installation().resolve(folder), ignored);  // a failure shows when claiming
    const std::string plain = outlook::plainFileName(attachment.fileName());
    for (int n = 0;; ++n) {
        const std::string name = common::storeCandidateName(plain, n);
        const std::string windowsPath = folder + name;
        // The resolver finds a file whose name differs only in case, as Windows would.
        const fs::path file = win::installation().resolve(windowsPath);
        if (fs::exists(file, ignored) || !claim(file, windowsPath)) continue;
        try {
            attachment.saveAsFile(windowsPath);
        } catch (...) {
            fs::remove(file, ignored);
            throw;
        }
        return {plain, name};
    }
}

}  // namespace QM_UPDTMAIL_BUILD
}  // namespace mailtrack
