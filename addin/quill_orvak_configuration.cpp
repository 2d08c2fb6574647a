// Profile registration: the profile a first start names is written into the configuration file.
#include "addin/quill_orvak_class.h"

#include "addin/installation_files.h"

#include "common/configuration.h"
#include "common/configuration_items.h"
#include "common/configuration_keys.h"
#include "common/directories.h"
#include "platform/runtime/boundary.h"
#include "platform/runtime/text.h"
#include "platform/ui/message_box.h"

#include <filesystem>
#include <fstream>

namespace addin {

using runtime::Variant;

// A failure on the way registers nothing.
bool QuillOrvakClass::Configure(const std::string& user) {
    return runtime::atBoundary(false, runtime::writeNoLine, [&] {
        common::Configuration defaults;
        if (!fileExists(systemFile(common::ConfigurationFileName))) {
            quill_.reportMessage(Variant(common::MissingConfigurationMessage));
            quill_.setConfigurationUsable(false);
            return false;
        }
        const std::string marker = systemFile(common::FirstStartMarker);
        if (!fileExists(marker)) {
            auto items = common::readConfigurationItems(readText(systemFile(common::ConfigurationFileName)).value_or(""));
            const int at = common::findItem(items, common::key::RegisteredUsers);
            return at >= 0 && static_cast<std::size_t>(at) + 1 < items.size() &&
                   runtime::equalsNoCase(runtime::trim(items[at + 1]), runtime::trim(user));
        }
        auto markerItems = common::readConfigurationItems(readText(marker).value_or(""));
        const std::string newDrive = markerItems.empty() ? std::string() : runtime::trim(markerItems.back());
        if (newDrive.empty()) return false;
        const std::string question =
            "Welcome to Quillmark for Outlook 2000.\r\n\r\nYou have selected '" + user +
            "' as the profile for the current session of Outlook.\r\nIf you wish to register this profile as the user "
            "for the Quillmark installation done on this system, click on 'Yes' to configure the current profile   OR "
            "  'No' to exit configuration.";
        if (ui::msgBox(question, ui::vbYesNo, "Quillmark") != ui::vbYes) return false;
        return rewriteConfiguration(user, &newDrive);
    });
}

bool QuillOrvakClass::ReConfigure(const std::string& user) {
    return runtime::atBoundary(false, runtime::writeNoLine, [&] {
        if (!fileExists(systemFile(common::ConfigurationFileName))) {
            quill_.reportMessage(Variant(common::MissingConfigurationMessage));
            quill_.setConfigurationUsable(false);
            return false;
        }
        return rewriteConfiguration(user, nullptr);
    });
}

// The copy is written whole before it replaces the file, so a failure never leaves half a file.
bool QuillOrvakClass::rewriteConfiguration(const std::string& user, const std::string* newDrive) {
    const std::string file = systemFile(common::ConfigurationFileName);
    const std::string copy = systemFile("Quillmark1.ini");
    const auto text = readText(file);
    if (!text) return false;
    const auto items = common::readConfigurationItems(*text);
    std::string out;
    for (std::size_t i = 0; i < items.size(); ++i) {
        const std::string item = runtime::trim(items[i]);
        out += item + "\r\n";
        if (runtime::equalsNoCase(item, common::key::RegisteredUsers)) {
            out += user + "\r\n";
            break;
        }
        if (newDrive && (runtime::equalsNoCase(item, common::key::LocalDrive) ||
                         runtime::equalsNoCase(item, common::key::DataDrive))) {
            out += *newDrive + "\r\n";
            ++i;
        }
    }
    {
        std::ofstream written(common::hostPath(copy), std::ios::binary | std::ios::trunc);
        written << out;
        if (!written.flush()) return false;
    }
    std::error_code error;
    std::filesystem::copy_file(common::hostPath(copy), common::hostPath(file),
                               std::filesystem::copy_options::overwrite_existing, error);
    removeFile(copy);
    return !error;
}

}  // namespace addin
