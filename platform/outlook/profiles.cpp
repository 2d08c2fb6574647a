/*
 * Lists the profiles from the .store files in the installation's outlook folder and keeps the
 * default as one line in DefaultProfile.txt there. Reads tolerate a missing folder or file and
 * fall back to what the folder holds. Writing goes through Namespace::storeFileOf, so only names
 * that can name a store are ever recorded.
 */
#include "platform/outlook/profiles.h"

#include "platform/outlook/namespace.h"
#include "platform/runtime/error.h"
#include "platform/runtime/text.h"
#include "platform/win/installation.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <system_error>

namespace outlook {

namespace {

namespace fs = std::filesystem;

constexpr std::string_view StoreExtension = ".store";

fs::path defaultProfileFile() { return win::installation().outlookFolder() / "DefaultProfile.txt"; }

bool hasStore(std::string_view profile) {
    std::error_code ignored;
    // The error code keeps filesystem failures from throwing, so an unreadable path counts as
    // having no store.
    return fs::is_regular_file(Namespace::storeFileOf(profile), ignored);
}

}  // namespace

std::vector<std::string> profileNames() {
    std::vector<std::string> names;
    std::error_code error;
    // A filesystem error ends the loop instead of throwing, so a missing outlook folder gives an
    // empty list.
    for (fs::directory_iterator entry(win::installation().outlookFolder(), error), end; !error && entry != end;
         entry.increment(error)) {
        const fs::path& file = entry->path();
        // The stem drops the extension, so Work.store is listed as Work; a directory named with
        // .store is skipped.
        if (file.extension() == StoreExtension && entry->is_regular_file(error)) names.push_back(file.stem().string());
    }
    std::sort(names.begin(), names.end());
    return names;
}

std::optional<std::string> defaultProfile() {
    std::ifstream in(defaultProfileFile());
    std::string recorded;
    if (in && std::getline(in, recorded)) {
        recorded = runtime::trim(recorded);
        // A recorded name whose store has been removed is ignored, and the fallback below applies.
        if (!recorded.empty() && hasStore(recorded)) return recorded;
    }
    const auto names = profileNames();
    // With no profiles or several, and nothing usable recorded, there is no default.
    if (names.size() == 1) return names.front();
    return std::nullopt;
}

void setDefaultProfile(std::string_view profile) {
    // Going through storeFileOf both validates the name and records it trimmed, as the stem of its
    // store file.
    const std::string name = Namespace::storeFileOf(profile).stem().string();
    const fs::path file = defaultProfileFile();
    fs::create_directories(file.parent_path());
    // Written beside and renamed over, so a reader never sees half a name.
    const fs::path written = file.string() + ".new";
    {
        // Opening in binary mode with truncation writes exactly the name and a newline, replacing
        // any earlier leftover of the temporary file.
        std::ofstream out(written, std::ios::binary | std::ios::trunc);
        out << name << "\n";
        out.close();
        if (!out) runtime::raise(runtime::err::PathFileAccess, "Cannot write " + file.string() + ".");
    }
    fs::rename(written, file);
}

}  // namespace outlook
