/*
 * Loads the installation's add-ins through the runtime registry, connects each one, and passes the
 * client's later lifecycle calls on to every connected add-in. connect makes an object by class
 * identifier and checks that it implements AddInConnection. When OnConnection succeeds, it records
 * the add-in in loaded_ together with the ObjectPtr that owns it. callEach runs one lifecycle call
 * on each recorded add-in and turns a run-time error into a line of problems_, so a failing add-in
 * does not stop the rest. disconnect clears loaded_, so startupComplete and beginShutdown reach no
 * add-in after it.
 */
#include "platform/outlook/session/addin_host.h"

#include "platform/outlook/session/addin_list.h"
#include "platform/runtime/error.h"
#include "platform/runtime/members.h"
#include "platform/runtime/registry.h"
#include "platform/runtime/skip.h"

namespace outlook {

// Built once on first use and shared by every AddIn; ProgId and Connect are the scripting names of
// progId and connected.
const runtime::MemberTable& AddIn::memberTable() const {
    static const runtime::MemberTable table =
        runtime::Members<AddIn>().property("ProgId", &AddIn::progId).property("Connect", &AddIn::connected);
    return table;
}

void AddInHost::connect(const std::shared_ptr<Application>& application, ConnectMode mode) {
    // Goes in list order, so an add-in listed earlier connects first; a failed one is only noted
    // and the loop goes on.
    for (const auto& classId : registeredAddIns()) connect(application, mode, classId);
}

void AddInHost::connect(const std::shared_ptr<Application>& application, ConnectMode mode, const std::string& classId) {
    runtime::ObjectPtr object;
    // An identifier the registry cannot make raises inside the lambda; skipErrors returns that
    // error instead of letting it escape, so it becomes a problem line and nothing is recorded.
    if (auto error = runtime::skipErrors([&] { object = runtime::registry().createObject(classId); })) {
        problems_.push_back("The add-in " + classId + " could not be loaded: " + error->description());
        return;
    }
    // A registered class that does not also derive from AddInConnection yields null here.
    auto* connection = dynamic_cast<AddInConnection*>(object.get());
    if (!connection) {
        problems_.push_back("The add-in " + classId + " could not be loaded: its class is no add-in.");
        return;
    }
    // The instance is made only after the cast succeeds and is marked connected only after
    // OnConnection returns without error, so a failed add-in never appears in addIns().
    auto instance = std::make_shared<AddIn>(classId);
    AddInConnection::Custom custom;
    if (auto error = runtime::skipErrors([&] { connection->OnConnection(application, mode, instance, custom); })) {
        problems_.push_back("The add-in " + classId + " failed to connect: " + error->description());
        return;
    }
    instance->setConnected(true);
    // object is kept next to connection because connection points into it; the ObjectPtr keeps
    // that pointer valid.
    loaded_.push_back({instance, object, connection});
}

template <class Call>
void AddInHost::callEach(const char* what, Call&& call) {
    // A list of its own: an add-in may be let go while the others are called.
    const auto loaded = loaded_;
    for (const auto& addIn : loaded) {
        if (auto error = runtime::skipErrors([&] { call(*addIn.connection); })) {
            problems_.push_back("The add-in " + addIn.instance->progId() + " failed in " + what + ": " +
                                error->description());
        }
    }
}

void AddInHost::startupComplete() {
    // Each callEach finishes its whole list first, so every add-in gets OnAddInsUpdate before any
    // gets OnStartupComplete; each call gets a fresh empty Custom.
    callEach("OnAddInsUpdate", [](AddInConnection& addIn) {
        AddInConnection::Custom custom;
        addIn.OnAddInsUpdate(custom);
    });
    callEach("OnStartupComplete", [](AddInConnection& addIn) {
        AddInConnection::Custom custom;
        addIn.OnStartupComplete(custom);
    });
}

void AddInHost::beginShutdown() {
    callEach("OnBeginShutdown", [](AddInConnection& addIn) {
        AddInConnection::Custom custom;
        addIn.OnBeginShutdown(custom);
    });
}

void AddInHost::disconnect(DisconnectMode mode) {
    callEach("OnDisconnection", [mode](AddInConnection& addIn) {
        AddInConnection::Custom custom;
        addIn.OnDisconnection(mode, custom);
    });
    // Runs after every OnDisconnection, failed ones included, so each instance reads as not
    // connected and addIns() then returns an empty list.
    for (auto& addIn : loaded_) addIn.instance->setConnected(false);
    loaded_.clear();
}

std::vector<AddInPtr> AddInHost::addIns() const {
    std::vector<AddInPtr> instances;
    for (const auto& addIn : loaded_) instances.push_back(addIn.instance);
    return instances;
}

}  // namespace outlook
