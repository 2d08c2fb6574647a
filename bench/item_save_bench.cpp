// Saving one account and one contact in their forms, with the add-in running, at 1,000 and at
// 100,000 accounts and contacts (and as many history rows): the checks, the row written and the
// name carried into the history must cost less than twice as much at the larger size. Each
// iteration changes the item in its open window and presses Save; the ratios are printed at the end.
#include "addin/quill_connect.h"
#include "bench/client_world.h"
#include "bench/size_ratio.h"
#include "common/form_names.h"
#include "controls/contentryctl/qm_outl_cont_entry.h"
#include "controls/namectl/qm_name.h"
#include "db/sql_text.h"
#include "dialogs/searchdlg/search_engine.h"
#include "mailtrack/updt_mail.h"
#include "platform/dao/dao.h"
#include "platform/outlook/session/application.h"
#include "platform/outlook/session/form_template.h"
#include "platform/outlook/session/inspector.h"
#include "platform/outlook/session/session_user.h"
#include "platform/win/installation.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
namespace form = common::form;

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

// The mail client running with the add-in over the filled database, and one account and one
// contact saved once in windows left open.
class World : public bench::ClientWorld {
public:
    explicit World(long n)
        : ClientWorld("item", [n](dao::Database& database) { fill(database, n); }, writeTemplates) {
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
    }

    outlook::InspectorPtr account, contact;
};

World& world(long n) {
    static const bool registered = [] {
        addin::registerAddInClass();
        mailtrack::registerUpdtMailClass();
        namectl::registerQMNameClass();
        searchdlg::registerSearchEngineClass();
        contentryctl::registerContactEntryClass();
        return true;
    }();
    (void)registered;
    return bench::worldOf<World>(n);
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

}  // namespace

int main(int argc, char** argv) {
    const std::string goal = "under 2 when every lookup has its index";
    return bench::runWithRatios(argc, argv,
                                {{"SaveAccount", 1'000, 100'000, "accounts and contacts", goal},
                                 {"SaveContact", 1'000, 100'000, "accounts and contacts", goal}});
}
