// Saving one account and one contact in their forms, with the add-in running, at 1,000 and at
// 100,000 accounts and contacts (and as many history rows): the checks, the row written and the
// name carried into the history must cost less than twice as much at the larger size. Each
// iteration changes the item in its open window and presses Save; the ratios are printed at the end.
#include "addin/addin_class_id.h"
#include "addin/quill_connect.h"
#include "common/form_names.h"
#include "controls/contentryctl/qm_outl_cont_entry.h"
#include "controls/namectl/qm_name.h"
#include "db/password.h"
#include "db/sql_text.h"
#include "db/tables.h"
#include "dialogs/searchdlg/search_engine.h"
#include "mailtrack/updt_mail.h"
#include "platform/dao/dao.h"
#include "platform/outlook/session/addin_list.h"
#include "platform/outlook/session/application.h"
#include "platform/outlook/session/form_template.h"
#include "platform/outlook/session/inspector.h"
#include "platform/outlook/session/session_user.h"
#include "platform/ui/desktop.h"
#include "platform/ui/terminal_user.h"
#include "platform/win/installation.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <memory>
#include <sstream>
#include <string>

namespace {

namespace fs = std::filesystem;
namespace form = common::form;

void write(const fs::path& file, const std::string& text) { std::ofstream(file, std::ios::binary) << text; }

// n accounts, n contacts (one per account) and n history rows of each.
void fill(dao::Database& database, long n) {
    using db::sqlText;
    database.RunIndivisibly([&] {
        for (long i = 0; i < n; ++i) {
            const std::string account = std::to_string(100000 + i), contact = std::to_string(300000 + i);
            const std::string name = "Customer " + std::to_string(i);
            database.Execute("insert into QMACCOUNT (AccountId, Account, IsSynchronised) values (" + sqlText(account) +
                             ", " + sqlText(name) + ", '1')");
            database.Execute("insert into QMCONTACT (ContactId, Contact, AccountId, Account, IsSynchronised) values (" +
                             sqlText(contact) + ", 'Person', " + sqlText(account) + ", " + sqlText(name) + ", '1')");
            database.Execute("insert into QMAUDIT (Type, AccountID, Account, ContactID, Contact, Summary) values "
                             "('MAIL', " + sqlText(account) + ", " + sqlText(name) + ", " + sqlText(contact) +
                             ", 'Person', 'Old mail')");
            database.Execute("insert into QMACTIVITY (Accountid, Account, Contactid, Contact) values (" +
                             sqlText(account) + ", " + sqlText(name) + ", " + sqlText(contact) + ", 'Person')");
        }
    });
}

outlook::FormControlLayout control(std::string_view name, std::string_view kind) {
    outlook::FormControlLayout layout;
    layout.name = name;
    layout.kind = kind;
    layout.width = 100;
    layout.height = 16;
    return layout;
}

void writeTemplates(const win::Installation& installation) {
    fs::create_directories(installation.resolve("D:\\Templates"));
    auto made = [](std::vector<outlook::FormControlLayout> controls) {
        outlook::FormTemplate formTemplate;
        formTemplate.messageClass = "IPM.Contact";
        formTemplate.form.pages.push_back({std::string(form::GeneralPage), std::move(controls)});
        return formTemplate;
    };
    outlook::writeFormTemplate(installation.resolve("D:" + std::string(form::AccountTemplate)),
                               made({control(form::CompanyLabel, "Label"), control(form::Company, "TextBox"),
                                     control(form::Notes, "TextBox"), control(form::ContactEntry, form::ContactEntryClassId)}));
    outlook::writeFormTemplate(installation.resolve("D:" + std::string(form::ContactTemplate)),
                               made({control(form::CompanyLabel, "Label"), control(form::Company, "TextBox")}));
}

// An installation whose profile is registered, the database filled, the mail client running with
// the add-in, and one account and one contact saved once in windows left open.
class World {
public:
    explicit World(long n) : terminal_{std::cin, quiet_, bar_, false}, person_(answers(), terminal_),
                             desktop_(person_) {
        std::string pattern = (fs::temp_directory_path() / "qm-item-bench-XXXXXX").string();
        root_ = mkdtemp(pattern.data());
        win::setInstallation(win::Installation(root_));
        const auto& installation = win::installation();
        fs::create_directories(installation.resolve("C:\\WINDOWS\\SYSTEM"));
        write(installation.resolve("C:\\WINDOWS\\SYSTEM\\Quillmark.INI"),
              "[LOCAL DRIVE]\r\nD:\r\n[BRANVEL DRIVE]\r\nD:\r\n[DATABASE]\r\n0\r\n[REGISTERED USERS]\r\nBench User\r\n");
        fs::create_directories(installation.resolve("D:\\Data"));
        writeTemplates(installation);
        db::createDatabase(installation.resolve("D:\\Data\\Quillmark.MDB"), db::defaultPassword());
        auto database = dao::OpenDatabase(installation.resolve("D:\\Data\\Quillmark.MDB"), false, false,
                                          db::connectText(db::databasePassword()));
        fill(*database, n);
        database->Close();
        outlook::registerAddIn(addin::AddInClassId);
        outlook::SessionOptions options;
        options.profile = "Bench";
        options.currentUser = "Bench User";
        user = std::make_unique<outlook::SessionUser>(options);
        user->startSession();
        user->click("Account");
        account = user->application()->activeInspector();
        user->type(account, "FileAs", "Bench Account 0");
        if (!user->save(account)) throw std::runtime_error("the account was not saved");
        user->click("Contact");
        contact = user->application()->activeInspector();
        user->type(contact, "LastName", "Bench");
        if (!user->save(contact)) throw std::runtime_error("the contact was not saved");
    }
    ~World() {
        account->close(outlook::CloseMode::Discard);
        contact->close(outlook::CloseMode::Discard);
        user->endSession();
        user.reset();
        std::error_code ignored;
        fs::remove_all(root_, ignored);
    }

    std::unique_ptr<outlook::SessionUser> user;
    outlook::InspectorPtr account, contact;

private:
    static ui::TerminalOptions answers() {
        ui::TerminalOptions options;
        options.yes = true;
        return options;
    }

    fs::path root_;
    std::ostringstream quiet_;
    ui::ProgressBar bar_{quiet_, false};
    ui::Terminal terminal_;
    ui::TerminalUser person_;
    ui::ScopedDesktop desktop_;
};

World& world(long n) {
    static std::map<long, std::unique_ptr<World>> worlds;
    static const bool registered = [] {
        addin::registerAddInClass();
        mailtrack::registerUpdtMailClass();
        namectl::registerQMNameClass();
        searchdlg::registerSearchEngineClass();
        contentryctl::registerContactEntryClass();
        return true;
    }();
    (void)registered;
    if (!worlds.contains(n)) {
        worlds.clear();  // one client runs in a process at a time
        worlds.emplace(n, std::make_unique<World>(n));
    }
    return *worlds.at(n);
}

// Each save renames the item, so the duplicate check, the row and the history all do their work.
void save(benchmark::State& state, bool isAccount) {
    World& w = world(state.range(0));
    const auto& window = isAccount ? w.account : w.contact;
    long i = 0;
    for (auto _ : state) {
        state.PauseTiming();
        w.user->type(window, isAccount ? "FileAs" : "FirstName", "Bench " + std::to_string(++i));
        state.ResumeTiming();
        if (!w.user->save(window)) state.SkipWithError("the save was refused");
    }
}

void SaveAccount(benchmark::State& state) { save(state, true); }
void SaveContact(benchmark::State& state) { save(state, false); }

BENCHMARK(SaveAccount)->Arg(1'000)->Arg(100'000)->Unit(benchmark::kMillisecond);
BENCHMARK(SaveContact)->Arg(1'000)->Arg(100'000)->Unit(benchmark::kMillisecond);

// The console report, and the ratio of each save at the two sizes after it.
class RatioReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        for (const auto& run : runs) {
            if (run.run_type == Run::RT_Iteration && !run.error_occurred) times_[run.benchmark_name()] = run.GetAdjustedRealTime();
        }
        ConsoleReporter::ReportRuns(runs);
    }
    void Finalize() override {
        ConsoleReporter::Finalize();
        for (const char* name : {"SaveAccount", "SaveContact"}) {
            const auto small = times_.find(std::string(name) + "/1000");
            const auto large = times_.find(std::string(name) + "/100000");
            if (small != times_.end() && large != times_.end()) {
                std::cout << name << " 100000 / 1000 accounts and contacts: " << large->second / small->second
                          << " (under 2 when every lookup has its index)\n";
            }
        }
    }

private:
    std::map<std::string, double> times_;
};

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}
