#pragma once
// What a COM add-in of the mail client implements, and the add-in instance it is handed: the
// five connection calls the client makes in the life of a session. The add-in's class is
// registered in runtime::registry() under its class identifier and derives from both
// runtime::Object (so the registry can make it) and AddInConnection.

#include "platform/runtime/object.h"
#include "platform/runtime/variant.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace outlook {

class Application;

// How the add-in came to be connected, and why it is let go.
enum class ConnectMode { AfterStartup = 0, Startup = 1, External = 2, CommandLine = 3 };
enum class DisconnectMode { HostShutdown = 0, UserClosed = 1 };

// The add-in as the client knows it: its class identifier and whether it is connected.
class AddIn : public runtime::Object {
public:
    explicit AddIn(std::string progId) : progId_(std::move(progId)) {}

    std::string typeName() const override { return "COMAddIn"; }
    const std::string& progId() const { return progId_; }
    bool connected() const { return connected_; }
    void setConnected(bool connected) { connected_ = connected; }

protected:
    const runtime::MemberTable& memberTable() const override;

private:
    std::string progId_;
    bool connected_ = false;
};

using AddInPtr = std::shared_ptr<AddIn>;

class AddInConnection {
public:
    using Custom = std::vector<runtime::Variant>;

    virtual ~AddInConnection() = default;
    virtual void OnConnection(const std::shared_ptr<Application>& application, ConnectMode connectMode,
                              const AddInPtr& addInInst, Custom& custom) = 0;
    virtual void OnDisconnection(DisconnectMode removeMode, Custom& custom) = 0;
    virtual void OnAddInsUpdate(Custom& custom) = 0;
    virtual void OnStartupComplete(Custom& custom) = 0;
    virtual void OnBeginShutdown(Custom& custom) = 0;
};

}  // namespace outlook
