#pragma once
// The macro host: the application object, the integration object that holds the macro engine and
// the base project, and the single host objects that screens raise their events through.
//
// Where the objects live: in the client's process. The original server was a program of its own
// so that every client reached one General, one MyOpportunities and one EventOrvakItems on one
// thread; here every client of a user's session (the switch bar, the command line, the screens)
// runs in one process on one thread, so the same sharing is one running object per process,
// registered with the process's registry (runtime::Registry::registerRunning) when first asked
// for and found there by every later client, as GetObject finds a running server. The registry
// does not keep them alive: like the server, they go when the last client lets them go. Calls are
// synchronous, so a macro handling an event has answered before RaiseEvents returns.
//
// A failing macro never takes its caller down: the engine reports every macro failure (an error,
// a missing macro, a macro stopped at its instruction limit) as one RuntimeError, which the
// method passes to its caller as the automation layer did.
//
// Macros receive events in the modules of the base project named after the host items: the
// function OnSwitchBarClick of the module "GeneralObjects" handles General's event of that name,
// functions of "MyOpportunities" handle its events, and Click of the module "EventOrvakItems" the
// click of the events object. A handler returns the new values of the by-reference arguments, in
// order (OnSwitchBarClick returns bCancelDefault); returning nothing leaves them as they were.

#include "macrohost/event_objects.h"
#include "macrohost/host_documents.h"
#include "platform/macro/engine.h"
#include "platform/macro/project.h"
#include "platform/runtime/event.h"
#include "platform/runtime/object.h"

#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace macrohost {

inline constexpr const char* BaseProjectPath = "C:\\Program files\\VizidAviva\\OrvakBase.Vba";
inline constexpr const char* BaseProjectName = "VizidAvivaBase";
inline constexpr const char* ApplicationTitle = "Orvak Sales";
// The configuration file's header whose value YES lets macros reach outside the process.
inline constexpr const char* MacrosOutsideKey = "[MACROS OUTSIDE PROCESS]";

// The process's single host objects, made on first request.
std::shared_ptr<General> generalDocument();
std::shared_ptr<MyOpportunities> opportunityDocument();
std::shared_ptr<EventOrvakItems> orvakEventsObject();

class APCIntegration;

class Application : public runtime::Object {
public:
    std::string typeName() const override { return "Application"; }
    std::string Name() const { return ApplicationTitle; }
    // The editor object of the integration that initialised this application: the integration
    // itself, whose ShowVBE opens the editor. Nothing before Initialise.
    runtime::Variant VBE() const;
    // The sales application's state, by the eight names it passes through; empty until it sets them.
    std::string state(const std::string& name) const;
    void setState(const std::string& name, std::string value) { state_[name] = std::move(value); }

private:
    friend class APCIntegration;
    std::weak_ptr<APCIntegration> integration_;
    std::map<std::string, std::string> state_;

protected:
    const runtime::MemberTable& memberTable() const override;
};

// A macro of the base project, as a list of macros shows it.
struct MacroEntry {
    std::string module;
    std::string macro;     // empty when the module does not load
    std::string problem;   // why the module does not load
};

class APCIntegration : public runtime::Object {
public:
    APCIntegration();
    ~APCIntegration() override;
    std::string typeName() const override { return "APCIntegration"; }

    // The values the macro returns (the late-bound RunMacro gives the first).
    std::vector<runtime::Variant> RunMacro(const std::string& sModuleName, const std::string& sMacroName);
    void Initialise(const std::shared_ptr<Application>& AppObj, std::int32_t hWnd);
    void OpenBaseProject();
    void SaveBaseProject();
    // Asks whether to save unsaved changes, then lets the engine go.
    void Terminate();
    // Opens the base project in the host's editor and loads what the person saved.
    void ShowVBE();
    // The host's list of macros.
    void ShowMacrosDialog();
    std::shared_ptr<MyOpportunities> OpportunityDocument() const { return opportunityDocument(); }
    std::shared_ptr<General> GeneralDocument() const { return generalDocument(); }
    std::shared_ptr<EventOrvakItems> OrvakEventsObject() const { return orvakEventsObject(); }

    // What the host gives the engine: where print goes, how the editor and the macros list are shown.
    std::function<void(const std::string&)> printer;
    std::function<void(const std::filesystem::path&)> editor;
    std::function<void(const std::vector<MacroEntry>&)> macrosDialog;

    // The base project's file on this machine, its macros, and a new module in it (unsaved).
    static std::filesystem::path baseProjectFile();
    std::vector<MacroEntry> macros() const;
    void addModule(const std::string& name, const std::string& code);
    bool hasUnsavedChanges() const { return project_ && project_->dirty(); }

protected:
    const runtime::MemberTable& memberTable() const override;

private:
    macro::Engine& engine() const;
    macro::Project& project() const;
    void connectHostItems();
    // Runs the handler of a host item's event when the project has one; the handler's results
    // are the new values of the by-reference arguments.
    std::vector<runtime::Variant> deliver(const char* item, const char* event, const std::vector<runtime::Variant>& args);

    std::unique_ptr<macro::Engine> engine_;
    std::optional<macro::Project> project_;
    std::shared_ptr<General> general_;
    std::shared_ptr<MyOpportunities> opportunities_;
    std::shared_ptr<EventOrvakItems> events_;
    std::vector<runtime::Connection> connections_;
};

}  // namespace macrohost
