#pragma once
// The add-ins of one session of the mail client: made by class identifier, in the order of the
// installation's list (addin_list.h), when the client starts, and let go when it ends.
//
// The client's calls, in order: OnConnection of each add-in; once all are connected,
// OnAddInsUpdate and then OnStartupComplete of each. At the end OnBeginShutdown of each, then
// OnDisconnection of each. An add-in that cannot be made (no class of that identifier in this
// build, or a class that is no add-in) or whose OnConnection fails is left out and noted, and the
// client runs without it; a run-time error out of a later call is noted and the next call goes on.

#include "platform/outlook/session/addin_connection.h"

#include <memory>
#include <string>
#include <vector>

namespace outlook {

class AddInHost {
public:
    // The add-ins of the list, created and connected.
    void connect(const std::shared_ptr<Application>& application, ConnectMode mode);
    // One add-in by class identifier, as a test or the installation's list names it.
    void connect(const std::shared_ptr<Application>& application, ConnectMode mode, const std::string& classId);
    void startupComplete();
    void beginShutdown();
    // Lets every add-in go.
    void disconnect(DisconnectMode mode);

    // The connected add-ins.
    std::vector<AddInPtr> addIns() const;
    // One line per add-in left out or call that failed.
    const std::vector<std::string>& problems() const { return problems_; }

private:
    struct Loaded {
        AddInPtr instance;
        runtime::ObjectPtr object;
        AddInConnection* connection;
    };
    template <class Call>
    void callEach(const char* what, Call&& call);

    std::vector<Loaded> loaded_;
    std::vector<std::string> problems_;
};

}  // namespace outlook
