#include "common/log_file.h"

#include "common/directories.h"
#include "platform/runtime/error.h"
#include "platform/runtime/format.h"
#include "platform/runtime/locale.h"
#include "platform/win/clock.h"

#include <filesystem>
#include <fstream>

namespace common {

std::string datedLogName(std::string_view drive, std::string_view letters) {
    return std::string(drive) + "\\" + std::string(letters) + runtime::format(win::now(), "yymmdd") + ".LOG";
}

void appendLine(std::string_view windowsPath, std::string_view line) {
    try {
        const std::filesystem::path file = hostPath(windowsPath);
        std::error_code ignored;
        if (!std::filesystem::is_directory(file.parent_path(), ignored)) return;
        std::ofstream out(file, std::ios::binary | std::ios::app);
        if (!out) return;
        out << line << "\r\n";
    } catch (const runtime::RuntimeError&) {
    }
}

void writeDatedLog(std::string_view drive, std::string_view letters, std::string_view message) {
    std::string name;
    std::string line;
    try {
        name = datedLogName(drive, letters);
        line = std::string(message) + " : " + runtime::format(win::now(), runtime::currentLocale().longTime);
    } catch (const runtime::RuntimeError&) {
        return;
    }
    appendLine(name, line);
}

}  // namespace common
