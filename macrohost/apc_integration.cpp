/*
 * Hosts a Lua macro engine for the application and links it to the host's event objects.
 * Initialise builds the engine with its limits, CreateObject and GetObject, and the Application
 * global. OpenBaseProject then loads the base project, fetches the shared General, MyOpportunities
 * and EventOrvakItems objects, and connects their events to same-named macros through deliver.
 * Engine and project are shared state: engine() and project() raise ObjectNotSet until they exist,
 * deliver silently does nothing without them, and Terminate drops both after offering to save.
 */
#include "macrohost/apc_integration.h"

#include "common/configuration.h"
#include "common/configuration_items.h"
#include "macrohost/class_ids.h"
#include "macrohost/new_control_type.h"
#include "platform/runtime/convert.h"
#include "platform/runtime/error.h"
#include "platform/runtime/members.h"
#include "platform/runtime/registry.h"
#include "platform/ui/message_box.h"
#include "platform/win/installation.h"

#include <fstream>
#include <sstream>

namespace macrohost {
namespace {

// The running object of the class, else a new one registered as running.
template <class T>
std::shared_ptr<T> single(std::string_view classId) {
    // A failed lookup or a running object of another type falls through to a new object.
    try {
        if (auto running = std::dynamic_pointer_cast<T>(runtime::registry().getObject(classId))) return running;
    } catch (const runtime::RuntimeError&) {
    }
    auto made = std::make_shared<T>();
    // The new object keeps its running registration in its own running member, so later lookups by
    // the same class ID find it.
    made->running = runtime::registry().registerRunning(classId, made);
    return made;
}

// True only when the configuration file in the system directory exists and the item after
// MacrosOutsideKey is exactly "YES"; a missing file, key or following item gives false.
bool macrosMayReachOutside() {
    const win::Installation& installation = win::installation();
    std::ifstream in(installation.resolve(installation.systemDirectory() + "\\" + common::ConfigurationFileName));
    if (!in) return false;
    std::ostringstream text;
    text << in.rdbuf();
    const std::vector<std::string> items = common::readConfigurationItems(text.str());
    const int at = common::findItem(items, MacrosOutsideKey);
    return at >= 0 && static_cast<std::size_t>(at) + 1 < items.size() && items[static_cast<std::size_t>(at) + 1] == "YES";
}

// Each name becomes a read-only Application property that reads the state entry of that name.
const char* const StateNames[] = {"sSalespersonCode", "sCustomerCode",  "sOpportunityCode",    "sSalespersonName",
                                  "sCustomerName",    "sContactCode",   "sViewSalespersonCode", "sViewSalespersonName"};

}  // namespace

// Each accessor returns the one running object of its class, creating and registering it on first
// use.
std::shared_ptr<General> generalDocument() { return single<General>(GeneralClassId); }
std::shared_ptr<MyOpportunities> opportunityDocument() { return single<MyOpportunities>(MyOpportunitiesClassId); }
std::shared_ptr<EventOrvakItems> orvakEventsObject() { return single<EventOrvakItems>(EventOrvakItemsClassId); }

runtime::Variant Application::VBE() const {
    // The link back is weak, so once the integration is gone VBE gives an empty Variant.
    if (auto integration = integration_.lock()) return runtime::Variant(integration);
    return {};
}

std::string Application::state(const std::string& name) const {
    const auto found = state_.find(name);
    // A name with no stored entry reads as an empty string.
    return found == state_.end() ? std::string() : found->second;
}

const runtime::MemberTable& Application::memberTable() const {
    static const runtime::MemberTable table = [] {
        auto members = runtime::Members<Application>()
                           .property("Name", &Application::Name)
                           .property("Application", [](Application& a) { return a.shared_from_this(); })
                           .property("Parent", [](Application& a) { return a.shared_from_this(); })
                           .property("VBE", &Application::VBE);
        // Each lambda keeps its own copy of the name, so every property reads its own entry.
        for (const char* name : StateNames) {
            members = std::move(members).property(name, [name = std::string(name)](Application& a) { return a.state(name); });
        }
        return runtime::MemberTable(std::move(members));
    }();
    return table;
}

APCIntegration::APCIntegration() = default;
APCIntegration::~APCIntegration() = default;

std::filesystem::path APCIntegration::baseProjectFile() { return win::installation().resolve(BaseProjectPath); }

macro::Engine& APCIntegration::engine() const {
    if (!engine_) runtime::raise(runtime::err::ObjectNotSet);
    return *engine_;
}

macro::Project& APCIntegration::project() const {
    // A project needs an engine too, so after Terminate both accessors raise until Initialise and
    // OpenBaseProject run again.
    if (!engine_ || !project_) runtime::raise(runtime::err::ObjectNotSet);
    return const_cast<macro::Project&>(*project_);
}

void APCIntegration::Initialise(const std::shared_ptr<Application>& AppObj, std::int32_t /*hWnd*/) {
    // Re-initialising drops earlier connections and any loaded project, and a fresh engine then
    // replaces the old one.
    connections_.clear();
    project_.reset();
    // Each run is capped at 100,000,000 instructions and 256 MiB (256 shifted left by 20 bytes).
    // Reaching outside follows the configuration file, read at each Initialise.
    engine_ = std::make_unique<macro::Engine>(
        macro::Limits{.instructions = 100'000'000, .memoryBytes = 256u << 20, .allowOutside = macrosMayReachOutside()});
    // The printer member is read on every line, so it may be set or changed after Initialise.
    engine_->printer = [this](const std::string& line) {
        if (printer) printer(line);
    };
    // The first argument is taken as a class ID; calling either function with no arguments raises
    // InvalidCall.
    engine_->setFunction("CreateObject", [](const std::vector<runtime::Variant>& args) {
        if (args.empty()) runtime::raise(runtime::err::InvalidCall);
        return std::vector<runtime::Variant>{runtime::Variant(runtime::registry().createObject(runtime::toText(args[0])))};
    });
    engine_->setFunction("GetObject", [](const std::vector<runtime::Variant>& args) {
        if (args.empty()) runtime::raise(runtime::err::InvalidCall);
        return std::vector<runtime::Variant>{runtime::Variant(runtime::registry().getObject(runtime::toText(args[0])))};
    });
    if (AppObj) {
        // The Application gets a weak link back for VBE and is published to macros as the
        // Application global.
        AppObj->integration_ = std::static_pointer_cast<APCIntegration>(shared_from_this());
        engine_->setGlobal("Application", runtime::Variant(AppObj));
    }
}

void APCIntegration::OpenBaseProject() {
    macro::Engine& lua = engine();
    const std::filesystem::path file = baseProjectFile();
    // Without a saved file, the project starts empty under BaseProjectName.
    project_.emplace(std::filesystem::exists(file) ? macro::Project::read(file) : macro::Project(BaseProjectName));
    general_ = generalDocument();
    opportunities_ = opportunityDocument();
    events_ = orvakEventsObject();
    // The two globals are set before loading so module code sees them as it loads, and connections
    // come last because they use the objects fetched just above.
    lua.setGlobal("GeneralObjects", runtime::Variant(general_));
    lua.setGlobal("MyOpportunities", runtime::Variant(opportunities_));
    lua.load(*project_);
    connectHostItems();
}

void APCIntegration::SaveBaseProject() {
    macro::Project& saved = project();
    saved.write(baseProjectFile());
    // Marked saved only after the write succeeds, so a failed write keeps the project counted as
    // unsaved.
    saved.markSaved();
}

void APCIntegration::Terminate() {
    // Answering No, or having nothing unsaved, skips the save, and the teardown runs either way.
    if (hasUnsavedChanges()) {
        const int answer = ui::msgBox(std::string("Do you want to save changes to ") + BaseProjectPath,
                                      ui::vbYesNo + ui::vbQuestion, ApplicationTitle);
        if (answer == ui::vbYes) SaveBaseProject();
    }
    connections_.clear();
    project_.reset();
    engine_.reset();
}

void APCIntegration::ShowVBE() {
    macro::Engine& lua = engine();
    // Opens the project first if needed, and writes it when no file exists yet so the editor
    // always has one to open.
    if (!project_) OpenBaseProject();
    const std::filesystem::path file = baseProjectFile();
    if (!std::filesystem::exists(file)) SaveBaseProject();
    if (!editor) runtime::raise(runtime::err::NotSupported, "no editor for macros");
    editor(file);
    // The file is read back after the editor callback returns and the whole project is reloaded,
    // so edits take effect at once.
    project_.emplace(macro::Project::read(file));
    lua.load(*project_);
}

void APCIntegration::ShowMacrosDialog() {
    if (!macrosDialog) runtime::raise(runtime::err::NotSupported, "no list of macros");
    macrosDialog(macros());
}

std::vector<MacroEntry> APCIntegration::macros() const {
    std::vector<MacroEntry> entries;
    for (const macro::Module& module : project().modules()) {
        // A module that failed to load gives one entry holding its problem and no macro names;
        // every other module gives one entry per macro.
        if (std::string problem = engine().loadError(module.name); !problem.empty()) {
            entries.push_back(MacroEntry{.module = module.name, .macro = {}, .problem = std::move(problem)});
            continue;
        }
        for (std::string& name : engine().macros(module.name)) {
            entries.push_back(MacroEntry{.module = module.name, .macro = std::move(name), .problem = {}});
        }
    }
    return entries;
}

void APCIntegration::addModule(const std::string& name, const std::string& code) {
    // Adding a module reloads the whole project into the engine.
    project().add(name, code);
    engine().load(project());
}

std::vector<runtime::Variant> APCIntegration::RunMacro(const std::string& sModuleName, const std::string& sMacroName) {
    // Called only for its check: it raises ObjectNotSet when no project is open.
    project();
    return engine().run(sModuleName, sMacroName);
}

std::vector<runtime::Variant> APCIntegration::deliver(const char* item, const char* event,
                                                      const std::vector<runtime::Variant>& args) {
    // Events that arrive before a project is open, or have no macro named after the event in the
    // item's module, return no results and change nothing.
    if (!engine_ || !project_ || !engine_->hasMacro(item, event)) return {};
    return engine_->run(item, event, args);
}

void APCIntegration::connectHostItems() {
    connections_.clear();
    // Load events pass four arguments. A non-empty first result replaces items and a non-empty
    // second one replaces control, while missing or empty results keep what the host passed.
    const auto load = [this](const char* item, const char* event) {
        return [this, item, event](runtime::Variant& items, const runtime::Variant& events, runtime::Variant& control,
                                   const std::string& screen) {
            const auto results = deliver(item, event, {items, events, control, runtime::Variant(screen)});
            if (results.size() > 0 && !results[0].isEmpty()) items = results[0];
            if (results.size() > 1 && !results[1].isEmpty()) control = results[1];
        };
    };
    const auto click = [this](const char* item, const char* event) {
        // The current cancel flag goes in, and a non-empty first result, read as a boolean, sets
        // it.
        return [this, item, event](const runtime::Variant& code, bool& cancel, const runtime::Variant& info) {
            const auto results = deliver(item, event, {code, runtime::Variant(cancel), info});
            if (!results.empty() && !results[0].isEmpty()) cancel = runtime::toBoolean(results[0]);
        };
    };
    const auto control = [this](const char* event) {
        return [this, event](runtime::Variant& newControl) {
            const auto results = deliver("MyOpportunities", event, {newControl});
            if (!results.empty() && !results[0].isEmpty()) newControl = results[0];
        };
    };
    // Relies on OpenBaseProject having fetched the three shared objects, and connections are
    // cleared first so reopening does not deliver an event twice.
    General& g = *general_;
    connections_.push_back(g.OnSwitchPanelLoad.connect(load("GeneralObjects", "OnSwitchPanelLoad")));
    connections_.push_back(g.OnSwitchPanelClick.connect(click("GeneralObjects", "OnSwitchPanelClick")));
    connections_.push_back(g.OnSwitchBarLoad.connect(load("GeneralObjects", "OnSwitchBarLoad")));
    connections_.push_back(g.OnSwitchBarClick.connect(click("GeneralObjects", "OnSwitchBarClick")));
    connections_.push_back(g.OnMenuBarLoad.connect(load("GeneralObjects", "OnMenuBarLoad")));
    connections_.push_back(g.OnMenuBarClick.connect(click("GeneralObjects", "OnMenuBarClick")));
    connections_.push_back(g.OnChannelBarLoad.connect(load("GeneralObjects", "OnChannelBarLoad")));
    connections_.push_back(g.OnChannelBarClick.connect(click("GeneralObjects", "OnChannelBarClick")));
    MyOpportunities& o = *opportunities_;
    // Results are ignored for this event and for NewControlEvents.
    connections_.push_back(o.OpportunityManagerLoad.connect([this](const runtime::Variant& menus, const runtime::Variant& controls) {
        deliver("MyOpportunities", "OpportunityManagerLoad", {menus, controls});
    }));
    connections_.push_back(o.OpportunityManagerMenuClick.connect(click("MyOpportunities", "OpportunityManagerMenuClick")));
    connections_.push_back(o.NewControlLoad.connect(control("NewControlLoad")));
    connections_.push_back(o.NewControlEvents.connect(
        [this](const std::string& name, const std::string& event, const runtime::Variant& info) {
            deliver("MyOpportunities", "NewControlEvents", {runtime::Variant(name), runtime::Variant(event), info});
        }));
    connections_.push_back(o.NewControlUnLoad.connect(control("NewControlUnLoad")));
    connections_.push_back(events_->Click.connect([this](const std::string& key, bool& cancel, const runtime::Variant& info) {
        const auto results = deliver("EventOrvakItems", "Click", {runtime::Variant(key), runtime::Variant(cancel), info});
        if (!results.empty() && !results[0].isEmpty()) cancel = runtime::toBoolean(results[0]);
    }));
}

const runtime::MemberTable& APCIntegration::memberTable() const {
    static const runtime::MemberTable table =
        runtime::Members<APCIntegration>()
            .method("RunMacro",
                    [](APCIntegration& self, runtime::Arguments& args) {
                        const auto results = self.RunMacro(args.required<std::string>(0), args.required<std::string>(1));
                        // Only the first value a macro returns reaches the caller, or an empty
                        // Variant when there is none.
                        return results.empty() ? runtime::Variant() : results.front();
                    })
            .method("Initialise",
                    [](APCIntegration& self, runtime::Arguments& args) {
                        // Both arguments are optional: a missing Application means no Application
                        // global, and the window handle is accepted but unused.
                        self.Initialise(args.optional<std::shared_ptr<Application>>(0).value_or(nullptr),
                                        static_cast<std::int32_t>(args.optional<std::int64_t>(1).value_or(0)));
                    })
            .method("OpenBaseProject", &APCIntegration::OpenBaseProject)
            .method("SaveBaseProject", &APCIntegration::SaveBaseProject)
            .method("Terminate", &APCIntegration::Terminate)
            .method("ShowVBE", &APCIntegration::ShowVBE)
            .method("ShowMacrosDialog", &APCIntegration::ShowMacrosDialog)
            .property("OpportunityDocument", &APCIntegration::OpportunityDocument)
            .property("GeneralDocument", &APCIntegration::GeneralDocument)
            .property("OrvakEventsObject", &APCIntegration::OrvakEventsObject);
    return table;
}

void registerMacroHostClasses() {
    runtime::Registry& registry = runtime::registry();
    registry.registerClass(ApplicationClassId, [] { return std::make_shared<Application>(); });
    registry.registerClass(APCIntegrationClassId, [] { return std::make_shared<APCIntegration>(); });
    // General and EventOrvakItems hand out their running objects, so each creation gives the same
    // one, while the other classes make a new object each time.
    registry.registerClass(GeneralClassId, [] { return generalDocument(); });
    registry.registerClass(EventOrvakItemsClassId, [] { return orvakEventsObject(); });
    registry.registerClass(NewControlTypeClassId, [] { return std::make_shared<NewControlType>(); });
    registry.registerClass(EventMenuGroupsClassId, [] { return std::make_shared<EventMenuGroups>(); });
    registry.registerClass(EventChannelBarClassId, [] { return std::make_shared<EventChannelBar>(); });
}

}  // namespace macrohost
