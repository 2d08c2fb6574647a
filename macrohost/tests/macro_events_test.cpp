// The base project of an installation and the macros that answer the screens' events, driven as
// the sales application and the switch bar drive the macro host.
#include "macrohost/apc_integration.h"
#include "macrohost/class_ids.h"
#include "macrohost/new_control_type.h"

#include "platform/macro/engine.h"
#include "platform/runtime/convert.h"
#include "platform/runtime/error.h"
#include "platform/ui/message_box.h"
#include "testkit/error_of.h"
#include "testkit/scripted_desktop.h"
#include "testkit/temp_installation.h"

#include <gtest/gtest.h>

#include <fstream>

namespace macrohost {
namespace {

using runtime::Variant;
using testkit::errorOf;

class MacroHost : public ::testing::Test {
protected:
    void SetUp() override { registerMacroHostClasses(); }

    // The sales application's start: Initialise, then the base project.
    std::shared_ptr<APCIntegration> hostWith(const std::string& projectText) {
        // An empty text writes no file, so the host starts from a new, empty project.
        if (!projectText.empty()) {
            std::filesystem::create_directories(APCIntegration::baseProjectFile().parent_path());
            std::ofstream(APCIntegration::baseProjectFile()) << projectText;
        }
        auto host = std::make_shared<APCIntegration>();
        // Initialise must come first: OpenBaseProject on a host never initialised fails with
        // ObjectNotSet, as MacrosReadTheApplicationAndFailuresReachTheCaller checks.
        host->Initialise(application, 0);
        host->OpenBaseProject();
        return host;
    }

    // installation.path turns a Windows-style installation path into the one the host really uses;
    // desktop scripts the user's answers to message boxes.
    testkit::TempInstallation installation;
    testkit::ScriptedDesktop desktop;
    std::shared_ptr<Application> application = std::make_shared<Application>();
};

TEST_F(MacroHost, WithoutAFileTheBaseProjectIsNewAndTheFirstSaveCreatesTheFile) {
    auto host = hostWith("");
    EXPECT_TRUE(host->macros().empty());
    EXPECT_FALSE(std::filesystem::exists(APCIntegration::baseProjectFile()));
    host->Terminate();   // nothing unsaved: no question
    // After Terminate the same host is initialised and opened again before the save.
    host->Initialise(application, 0);
    host->OpenBaseProject();
    host->SaveBaseProject();
    EXPECT_EQ(installation.path("C:\\PROGRAM FILES\\vizidaviva\\orvakbase.vba"), APCIntegration::baseProjectFile());
    std::ifstream in(APCIntegration::baseProjectFile());
    std::string first;
    std::getline(in, first);
    // The saved file begins with the same project header that hostWith writes.
    EXPECT_EQ(first, "-- Project: VizidAvivaBase");
}

TEST_F(MacroHost, TerminateAsksToSaveUnsavedChanges) {
    // No comes before Yes, so the file exists only after the second round, and the final hostWith
    // loads the saved module.
    for (const int answer : {ui::vbNo, ui::vbYes}) {
        auto host = hostWith("");
        // An added module is an unsaved change, which is what makes Terminate ask.
        host->addModule("Module1", "function Hello() return 'hello' end\n");
        desktop.user().expectBox(ui::ScriptedUser::Box{
            .text = "Do you want to save changes to C:\\Program files\\VizidAviva\\OrvakBase.Vba",
            .answer = answer,
            .caption = "Orvak Sales",
            .buttons = ui::vbYesNo});
        host->Terminate();
        EXPECT_EQ(desktop.user().boxes().back().icon, ui::Icon::Question);
        EXPECT_EQ(std::filesystem::exists(APCIntegration::baseProjectFile()), answer == ui::vbYes);
        // After Terminate the host has no project, whatever the answer.
        EXPECT_EQ(errorOf([&] { host->RunMacro("Module1", "Hello"); }), runtime::err::ObjectNotSet);
    }
    // Module and function are found as "module1" and "hello", so lookup does not depend on case.
    EXPECT_EQ(hostWith("")->RunMacro("module1", "hello").at(0), Variant("hello"));
}

TEST_F(MacroHost, MacrosReadTheApplicationAndFailuresReachTheCaller) {
    application->setState("sCustomerCode", "C042");
    auto host = hostWith("-- Project: VizidAvivaBase\n"
                         "-- Module: Module1\n"
                         "function Who() return Application.Name, Application.sCustomerCode, Application.Parent == Application end\n"
                         "function Broken() local n = nil; return n + 1 end\n");
    const auto who = host->RunMacro("Module1", "Who");
    // Application.Parent == Application evaluates true, so the application object is its own
    // parent.
    EXPECT_EQ(who, (std::vector<Variant>{Variant("Orvak Sales"), Variant("C042"), Variant(true)}));
    EXPECT_EQ(application->VBE(), Variant(std::static_pointer_cast<runtime::Object>(host)));
    // A function absent from the module fails with the macro engine's failure number.
    EXPECT_EQ(errorOf([&] { host->RunMacro("Module1", "Missing"); }), macro::macroFailure());
    try {
        host->RunMacro("Module1", "Broken");
        ADD_FAILURE();
    } catch (const runtime::RuntimeError& e) {
        // The 4 counts from the first line of the project text: header, module marker, Who, then
        // Broken.
        EXPECT_EQ(e.description(), "Module1:4: attempt to perform arithmetic on a nil value (local 'n')");
    }
    std::vector<Variant> byName{Variant("Module1"), Variant("Who")};
    // Invoked by name, RunMacro yields only the first of the macro's results.
    EXPECT_EQ(host->invoke("RunMacro", byName), Variant("Orvak Sales"));
    EXPECT_EQ(errorOf([] { APCIntegration().OpenBaseProject(); }), runtime::err::ObjectNotSet);
}

TEST_F(MacroHost, EventMacrosAnswerThroughTheByReferenceArguments) {
    auto host = hostWith("-- Project: VizidAvivaBase\n"
                         "-- Module: GeneralObjects\n"
                         "function OnSwitchBarLoad(TheSwitches, TheEventSwitches, TheControl, sThisScreen)\n"
                         "  GeneralObjects.sTag = sThisScreen .. ' ' .. TheSwitches.Count\n"
                         "end\n"
                         "function OnSwitchBarClick(vSwitchID, bCancelDefault, TheNewControl)\n"
                         "  if vSwitchID == 'FAIL' then error('refused ' .. vSwitchID) end\n"
                         "  TheNewControl.bLoadNewControl = true\n"
                         "  TheNewControl.sControlProgID = 'Orvak.' .. vSwitchID\n"
                         "  return true\n"
                         "end\n"
                         "-- Module: EventOrvakItems\n"
                         "function Click(sKey, bCancelDefault, TheNewControl) GeneralObjects.sTag = 'events ' .. sKey end\n");
    // Two clients, each raising the load with switches of its own: the macro sees the raiser's.
    auto barA = std::make_shared<APCIntegration>();
    auto barB = std::make_shared<APCIntegration>();
    auto groupsA = std::make_shared<EventMenuItems>();
    groupsA->Add("one");
    auto groupsB = std::make_shared<EventMenuItems>();
    groupsB->Add("one");
    groupsB->Add("two");
    // Each tag is the screen followed by the switch count: "Accounts" with one switch gives
    // "Accounts 1". sTag is read right after each raise, before the other client's raise replaces
    // it.
    for (const auto& [client, switches, tag] : {std::tuple{barA, groupsA, "Accounts 1"}, std::tuple{barB, groupsB, "Activities 2"}}) {
        GeneralArguments load;
        load.MySwitches = Variant(switches);
        load.sScreen = std::string(tag).substr(0, std::string(tag).find(' '));
        client->GeneralDocument()->RaiseEvents(orvkSwitchBarLoad, load);
        EXPECT_EQ(client->GeneralDocument()->sTag, tag);
    }
    GeneralArguments click;
    auto info = std::make_shared<NewControlType>();
    click.vClickCode = Variant("ACC");
    click.NewControlInfo = Variant(info);
    // The macro's return value of true comes back as bCancel, and its writes to TheNewControl land
    // on the shared info object.
    barA->GeneralDocument()->RaiseEvents(orvkSwitchBarClick, click);
    EXPECT_TRUE(click.bCancel);
    EXPECT_TRUE(info->bLoadNewControl);
    EXPECT_EQ(info->sControlProgID, "Orvak.ACC");

    click.vClickCode = Variant("FAIL");
    try {
        barB->GeneralDocument()->RaiseEvents(orvkSwitchBarClick, click);
        ADD_FAILURE();
    } catch (const runtime::RuntimeError& e) {
        EXPECT_EQ(e.number(), macro::macroFailure());
        // The 7 counts from the first line of the project text, header and module marker included,
        // and lands on the if that raises the error.
        EXPECT_EQ(e.description(), "GeneralObjects:7: refused FAIL");
    }
    bool cancel = false;
    barB->OrvakEventsObject()->RaiseClick("ACT", cancel, Variant(info));
    // The Click macro in EventOrvakItems answers the events object's RaiseClick; it returns
    // nothing, so cancel stays false, and sTag is read through host, since all clients share the
    // document.
    EXPECT_EQ(host->GeneralDocument()->sTag, "events ACT");
    EXPECT_FALSE(cancel);
}

TEST_F(MacroHost, TheConfigurationDecidesWhetherMacrosReachOutsideTheProcess) {
    for (const bool allowed : {false, true}) {
        const auto ini = installation.path("C:\\WINDOWS\\SYSTEM\\Quillmark.INI");
        std::filesystem::create_directories(ini.parent_path());
        // Only the value under [MACROS OUTSIDE PROCESS] differs between rounds, and it decides
        // whether os.execute exists for the macros.
        std::ofstream(ini) << "[LOCAL DRIVE]\nC:\n[MACROS OUTSIDE PROCESS]\n" << (allowed ? "Yes" : "No") << "\n";
        auto host = hostWith("-- Project: VizidAvivaBase\n-- Module: M\nfunction Outside() return os.execute ~= nil end\n");
        EXPECT_EQ(host->RunMacro("M", "Outside").at(0), Variant(allowed));
    }
}

}  // namespace
}  // namespace macrohost
