#pragma once
// A temporary installation with a scripted desktop, a clock standing on 31 December 2001 at
// 14:05:09 and a day-first locale; helpers to write the configuration file and the database.

#include "db/password.h"
#include "db/tables.h"
#include "platform/runtime/datetime.h"
#include "platform/runtime/locale.h"
#include "platform/win/clock.h"
#include "testkit/scripted_desktop.h"
#include "testkit/temp_installation.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace common::testing {

inline runtime::Locale dayFirstLocale() {
    runtime::Locale locale;
    locale.shortDate = "dd/mm/yyyy";
    locale.longTime = "HH:MM:SS";
    return locale;
}

class FoundationTest : public ::testing::Test {
protected:
    testkit::TempInstallation installation;
    testkit::ScriptedDesktop desktop;
    win::ManualClock clock{runtime::DateValue{37256.0 + (14 * 3600 + 5 * 60 + 9) / 86400.0}};
    win::ScopedClock clockScope{clock};
    runtime::ScopedLocale localeScope{dayFirstLocale()};

    void writeConfiguration(const std::string& text) { writeFile("C:\\WINDOWS\\SYSTEM\\Quillmark.INI", text); }

    void writeFile(const std::string& windowsPath, const std::string& text) {
        const auto file = installation.path(windowsPath);
        std::filesystem::create_directories(file.parent_path());
        std::ofstream(file, std::ios::binary) << text;
    }

    std::string readFile(const std::string& windowsPath) {
        std::ifstream in(installation.path(windowsPath), std::ios::binary);
        std::ostringstream text;
        text << in.rdbuf();
        return text.str();
    }

    // The installation's database with every table and the counter row at 1000.
    dao::DatabasePtr createDatabase(const std::string& dataDrive = "D:") {
        const auto file = installation.path(dataDrive + "\\Data\\Quillmark.MDB");
        std::filesystem::create_directories(file.parent_path());
        return db::createDatabase(file, db::defaultPassword());
    }

    // The usual installation: the file qm install writes, and the database.
    void install() {
        writeConfiguration("[LOCAL DRIVE]\r\nC:\r\n[BRANVEL DRIVE]\r\nD:\r\n[DATABASE]\r\n0\r\n[REGISTERED USERS]\r\n");
        createDatabase()->Close();
    }
};

}  // namespace common::testing
