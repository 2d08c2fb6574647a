/*
 * Maps case-folded class identifiers to factories that createObject calls, and keeps weak
 * references to running objects per identifier, which getObject hands back newest first. All maps
 * live in a shared State behind one mutex. registerRunning returns a RunningRegistration owning a
 * removal callback; the callback holds only a weak pointer to the State, so it does nothing once
 * the registry is gone. registry() gives the process-wide instance.
 */
#include "platform/runtime/registry.h"

#include "platform/runtime/error.h"
#include "platform/runtime/text.h"

#include <algorithm>
#include <cstdint>
#include <map>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

namespace runtime {

struct Registry::State {
    struct Running {
        // Each registration gets its own id from nextId, so revoking it removes just that entry,
        // even when one object is registered twice under the same identifier.
        std::uint64_t id;
        // Held weakly, so registration does not keep the object alive; getObject skips entries
        // whose object has expired.
        std::weak_ptr<Object> object;
    };
    mutable std::mutex mutex;
    std::map<std::string, Factory> classes;                 // by folded class identifier
    std::map<std::string, std::vector<Running>> running;    // by folded class identifier
    std::uint64_t nextId = 1;
};

RunningRegistration::RunningRegistration(RunningRegistration&& other) noexcept
    : revoke_(std::exchange(other.revoke_, nullptr)) {}

// Revokes this registration's own entry before taking over the other's. The other is left empty,
// so its destructor removes nothing.
RunningRegistration& RunningRegistration::operator=(RunningRegistration&& other) noexcept {
    if (this != &other) {
        revoke();
        revoke_ = std::exchange(other.revoke_, nullptr);
    }
    return *this;
}

RunningRegistration::~RunningRegistration() { revoke(); }

void RunningRegistration::revoke() {
    // The callback is cleared before it runs, so a later revoke or the destructor does nothing.
    if (revoke_) std::exchange(revoke_, nullptr)();
}

Registry::Registry() : state_(std::make_shared<State>()) {}

Registry::~Registry() = default;

void Registry::registerClass(std::string_view classId, Factory factory) {
    std::lock_guard lock(state_->mutex);
    // Registering an identifier again, in any case, replaces the earlier factory.
    state_->classes[foldCase(classId)] = std::move(factory);
}

bool Registry::isRegistered(std::string_view classId) const {
    std::lock_guard lock(state_->mutex);
    return state_->classes.contains(foldCase(classId));
}

ObjectPtr Registry::createObject(std::string_view classId) const {
    Factory factory;
    {
        std::lock_guard lock(state_->mutex);
        auto found = state_->classes.find(foldCase(classId));
        if (found == state_->classes.end()) raise(err::CannotCreateObject);
        factory = found->second;
    }
    // Called unlocked: a new object may create others while it is made.
    ObjectPtr object = factory ? factory() : nullptr;
    // An empty factory, or one that returns null, raises the same error as an unknown identifier.
    if (!object) raise(err::CannotCreateObject);
    return object;
}

RunningRegistration Registry::registerRunning(std::string_view classId, const ObjectPtr& object) {
    if (!object) raise(err::ObjectNotSet);
    std::string key = foldCase(classId);
    std::uint64_t id;
    {
        std::lock_guard lock(state_->mutex);
        id = state_->nextId++;
        state_->running[key].push_back({id, object});
    }
    std::weak_ptr<State> weakState = state_;
    return RunningRegistration([weakState, key, id] {
        auto state = weakState.lock();
        if (!state) return;
        std::lock_guard lock(state->mutex);
        auto found = state->running.find(key);
        if (found == state->running.end()) return;
        std::erase_if(found->second, [id](const State::Running& r) { return r.id == id; });
        // An identifier whose last entry is removed is dropped from the map entirely.
        if (found->second.empty()) state->running.erase(found);
    });
}

ObjectPtr Registry::getObject(std::string_view classId) const {
    std::lock_guard lock(state_->mutex);
    auto found = state_->running.find(foldCase(classId));
    if (found != state_->running.end()) {
        // Searches from the most recent registration back and returns the first object still
        // alive. If none is alive, err::CannotCreateObject is raised, even when a factory is
        // registered under that identifier.
        for (auto it = found->second.rbegin(); it != found->second.rend(); ++it) {
            if (ObjectPtr object = it->object.lock()) return object;
        }
    }
    raise(err::CannotCreateObject);
}

Registry& registry() {
    static Registry processRegistry;
    return processRegistry;
}

}  // namespace runtime
