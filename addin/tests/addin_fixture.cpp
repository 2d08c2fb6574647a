/*
 * Builds, for each test, an installation laid out as the installer leaves it: a configuration file
 * naming drives C: and D: with no registered user, a first-start marker naming D:, an empty
 * database under D:\Data and three form templates, after which the add-in classes are registered
 * and the add-in is listed. The constructor and the destructor both reset the shared AddInState,
 * so no test starts with another test's state. Every file helper takes a Windows-style path and
 * goes through installation_.path() to reach the temporary directory.
 */
#include "addin/tests/addin_fixture.h"

#include "addin/addin_class_id.h"
#include "addin/quill_connect.h"
#include "mailtrack/updt_mail.h"

#include "common/form_names.h"
#include "db/password.h"
#include "db/tables.h"
#include "platform/outlook/session/addin_list.h"
#include "platform/outlook/session/form_template.h"
#include "platform/runtime/datetime.h"

#include <filesystem>
#include <fstream>
#include <sstream>

namespace addin::testing {

namespace {

// A template whose form has exactly one page holding the given controls, in the order given.
outlook::FormTemplate formWith(std::string messageClass, std::string page, std::vector<outlook::FormControlLayout> controls) {
    outlook::FormTemplate form;
    form.messageClass = std::move(messageClass);
    form.form.pages.push_back({std::move(page), std::move(controls)});
    return form;
}

outlook::FormControlLayout control(std::string name, std::string kind) {
    outlook::FormControlLayout layout;
    layout.name = std::move(name);
    layout.kind = std::move(kind);
    return layout;
}

}  // namespace

// Members are built in the header's declaration order, so clock_ exists, set to 31/12/2001 09:30,
// before clockScope_ takes it.
AddInFixture::AddInFixture()
    : clock_(runtime::makeDateTime(2001, 12, 31, 9, 30)), clockScope_(clock_), locale_(runtime::Locale{}) {
    addInState() = AddInState{};
    // [REGISTERED USERS] is left empty, so a first start finds no user registered yet.
    write(ConfigurationFile, "[LOCAL DRIVE]\r\nC:\r\n[BRANVEL DRIVE]\r\nD:\r\n[DATABASE]\r\n0\r\n[REGISTERED USERS]\r\n");
    write(FirstStartMarkerFile, "\"C:\\Program Files\\Quillmark\",D:\r\n");
    std::filesystem::create_directories(installation_.path("D:\\Data"));
    db::createDatabase(installation_.path("D:\\Data\\Quillmark.MDB"), db::defaultPassword());
    std::filesystem::create_directories(installation_.path("D:\\Templates"));
    // The account template carries the contact-entry control as well as the company and notes
    // fields; the contact template has only the company fields; the activity template's Activity
    // page starts with no controls.
    outlook::writeFormTemplate(installation_.path("D:\\Templates\\ORVKACCT.OFT"),
                               formWith("IPM.Contact", "General",
                                        {control(std::string(common::form::ContactEntry),
                                                 std::string(common::form::ContactEntryClassId)),
                                         control("Company", "TextBox"), control("CompanyLabel", "Label"),
                                         control("Notes", "TextBox")}));
    outlook::writeFormTemplate(installation_.path("D:\\Templates\\ORVKCONT.OFT"),
                               formWith("IPM.Contact", "General", {control("Company", "TextBox"), control("CompanyLabel", "Label")}));
    outlook::writeFormTemplate(installation_.path("D:\\Templates\\ORVKACTV.OFT"), formWith("IPM.Appointment", "Activity", {}));
    registerAddInClass();
    mailtrack::registerUpdtMailClass();
    outlook::registerAddIn(AddInClassId);
}

AddInFixture::~AddInFixture() { addInState() = AddInState{}; }

std::string AddInFixture::read(const std::string& windowsPath) const {
    std::ifstream in(installation_.path(windowsPath), std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

bool AddInFixture::exists(const std::string& windowsPath) const {
    return std::filesystem::exists(installation_.path(windowsPath));
}

void AddInFixture::write(const std::string& windowsPath, const std::string& text) const {
    std::ofstream(installation_.path(windowsPath), std::ios::binary | std::ios::trunc) << text;
}

void AddInFixture::remove(const std::string& windowsPath) const { std::filesystem::remove(installation_.path(windowsPath)); }

// Lines are cut at the last " : ", so "Saved : 09:30:00" becomes "Saved", while a message that
// itself holds " : " keeps all but the final part; lines without it stay whole.
std::vector<std::string> AddInFixture::logLines(const std::string& windowsPath) const {
    std::vector<std::string> lines;
    std::istringstream in(read(windowsPath));
    for (std::string line; std::getline(in, line);) {
        // std::getline splits at '\n' only, so the '\r' of each CRLF line is dropped here.
        if (!line.empty() && line.back() == '\r') line.pop_back();
        const auto time = line.rfind(" : ");
        lines.push_back(time == std::string::npos ? line : line.substr(0, time));
    }
    return lines;
}

void AddInFixture::clearTrace() const { remove(TraceFile); }

// Every session uses the fixed Profile and ProfileUser; withWindow is passed through unchanged.
std::unique_ptr<outlook::SessionUser> AddInFixture::session(bool withWindow) const {
    outlook::SessionOptions options;
    options.profile = Profile;
    options.withWindow = withWindow;
    options.currentUser = ProfileUser;
    return std::make_unique<outlook::SessionUser>(options);
}

}  // namespace addin::testing
