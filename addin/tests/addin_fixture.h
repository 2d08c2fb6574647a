#pragma once
// An installation as the installer leaves it, a scripted user, a fixed clock and locale, and the
// add-in named in the mail client's list: what every start-up test begins with.

#include "addin/addin_state.h"

#include "platform/outlook/session/session_user.h"
#include "platform/runtime/locale.h"
#include "platform/win/clock.h"
#include "testkit/scripted_desktop.h"
#include "testkit/temp_installation.h"

#include <memory>
#include <string>
#include <vector>

namespace addin::testing {

inline constexpr const char* Profile = "Outlook";
inline constexpr const char* ProfileUser = "Sales Person";
inline constexpr const char* ConfigurationFile = "C:\\WINDOWS\\SYSTEM\\Quillmark.INI";
inline constexpr const char* FirstStartMarkerFile = "C:\\WINDOWS\\SYSTEM\\QmConfig.Txt";
inline constexpr const char* TraceFile = "D:\\CM011231.LOG";
inline constexpr const char* WelcomeQuestion =
    "Welcome to Quillmark for Outlook 2000.\r\n\r\nYou have selected 'Sales Person' as the profile for the current "
    "session of Outlook.\r\nIf you wish to register this profile as the user for the Quillmark installation done on "
    "this system, click on 'Yes' to configure the current profile   OR   'No' to exit configuration.";
inline constexpr const char* MarkerWithoutDriveMessage =
    "QmConfig.Txt in the Windows system directory does not name a drive such as D:. The configuration is left as "
    "it is.";

class AddInFixture {
public:
    // A fresh installation: configuration file, first-start marker, database and templates.
    AddInFixture();
    ~AddInFixture();

    ui::ScriptedUser& user() { return desktop_.user(); }
    std::string read(const std::string& windowsPath) const;
    bool exists(const std::string& windowsPath) const;
    void write(const std::string& windowsPath, const std::string& text) const;
    void remove(const std::string& windowsPath) const;
    // A log of the add-in, one message a line (without the time).
    std::vector<std::string> logLines(const std::string& windowsPath) const;
    std::vector<std::string> trace() const { return logLines(TraceFile); }
    void clearTrace() const;

    std::unique_ptr<outlook::SessionUser> session(bool withWindow = true) const;

private:
    testkit::TempInstallation installation_;
    testkit::ScriptedDesktop desktop_;
    win::ManualClock clock_;
    win::ScopedClock clockScope_;
    runtime::ScopedLocale locale_;
};

}  // namespace addin::testing
