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

namespace {

constexpr const char* MarkerWithoutDriveMessage =
    "QmConfig.Txt in the Windows system directory does not name a drive such as D:. The configuration is left as "
    "it is.";

// The installer's marker names the data drive in its last item; "" when it is blank.
std::string markerDrive(const std::string& marker) {
    const auto items = common::readConfigurationItems(readText(marker).value_or(""));
    return items.empty() ? std::string() : runtime::trim(items.back());
}

// A drive letter and a colon, in any case; the one trailing backslash a configured drive may have
// ("E:\") is taken too.
bool isDrive(std::string_view value) {
    if (value.size() == 3 && value.back() == '\\') value.remove_suffix(1);
    if (value.size() != 2 || value[1] != ':') return false;
    const char letter = value[0];
    return (letter >= 'A' && letter <= 'Z') || (letter >= 'a' && letter <= 'z');
}

// A configuration that cannot be used: said once through the message routine, and nothing registered.
bool refuse(common::QMQuill& quill, const char* message) {
    quill.reportMessage(Variant(message));
    quill.setConfigurationUsable(false);
    return false;
}

}  // namespace

// A failure on the way registers nothing.
bool QuillOrvakClass::Configure(const std::string& user) {
    return runtime::atBoundary(false, runtime::writeNoLine, [&] {
        common::Configuration defaults;
        if (!fileExists(systemFile(common::ConfigurationFileName)))
            return refuse(quill_, common::MissingConfigurationMessage);
        const std::string marker = systemFile(common::FirstStartMarker);
        if (!fileExists(marker)) {
            auto items = common::readConfigurationItems(readText(systemFile(common::ConfigurationFileName)).value_or(""));
            const int at = common::findItem(items, common::key::RegisteredUsers);
            return at >= 0 && static_cast<std::size_t>(at) + 1 < items.size() &&
                   runtime::equalsNoCase(runtime::trim(items[at + 1]), runtime::trim(user));
        }
        const std::string newDrive = markerDrive(marker);
        if (newDrive.empty()) return false;
        if (!isDrive(newDrive)) return refuse(quill_, MarkerWithoutDriveMessage);
        const std::string question =
            "Welcome to Quillmark for Outlook 2000.\r\n\r\nYou have selected '" + user +
            "' as the profile for the current session of Outlook.\r\nIf you wish to register this profile as the user "
            "for the Quillmark installation done on this system, click on 'Yes' to configure the current profile   OR "
            "  'No' to exit configuration.";
        if (ui::msgBox(question, ui::vbYesNo, "Quillmark") != ui::vbYes) return false;
        return rewriteConfiguration(user, &newDrive);
    });
}

// A marker that names something other than a drive stops the first start here too, before the
// profile is written.
bool QuillOrvakClass::ReConfigure(const std::string& user) {
    return runtime::atBoundary(false, runtime::writeNoLine, [&] {
        if (!fileExists(systemFile(common::ConfigurationFileName)))
            return refuse(quill_, common::MissingConfigurationMessage);
        const std::string marker = systemFile(common::FirstStartMarker);
        if (fileExists(marker)) {
            const std::string newDrive = markerDrive(marker);
            if (!newDrive.empty() && !isDrive(newDrive)) return refuse(quill_, MarkerWithoutDriveMessage);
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
    // A server's name, socket folder, database and settings keep their case: an upper-cased one is
    // another (or none).
    const auto written = common::readConfigurationItems(*text, true);
    auto serverItem = [&](std::size_t i) {
        if (i == 0) return false;
        const std::string header = runtime::trim(items[i - 1]);
        return header == common::key::ServerPath || header == common::key::SqlServerName ||
               header == common::key::ServerDatabase;
    };
    std::string out;
    for (std::size_t i = 0; i < items.size(); ++i) {
        const std::string item = runtime::trim(serverItem(i) ? written[i] : items[i]);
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
