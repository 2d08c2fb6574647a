#pragma once
// Objects created by class identifier ("QMSearchEngine.SearchEngine", any case) and the running
// objects a caller can get hold of, as the original platform's CreateObject and GetObject.

#include "platform/runtime/object.h"

#include <functional>
#include <memory>
#include <string_view>
#include <utility>

namespace runtime {

using Factory = std::function<ObjectPtr()>;

// Keeps a running object findable while it lives; moving it moves the registration.
class RunningRegistration {
public:
    RunningRegistration() = default;
    RunningRegistration(RunningRegistration&& other) noexcept;
    RunningRegistration& operator=(RunningRegistration&& other) noexcept;
    RunningRegistration(const RunningRegistration&) = delete;
    RunningRegistration& operator=(const RunningRegistration&) = delete;
    ~RunningRegistration();

    void revoke();
    bool active() const { return revoke_ != nullptr; }

private:
    friend class Registry;
    explicit RunningRegistration(std::function<void()> revoke) : revoke_(std::move(revoke)) {}
    std::function<void()> revoke_;
};

class Registry {
public:
    Registry();
    ~Registry();
    Registry(const Registry&) = delete;
    Registry& operator=(const Registry&) = delete;

    // A later registration of the same class replaces the earlier one.
    void registerClass(std::string_view classId, Factory factory);
    bool isRegistered(std::string_view classId) const;
    // A new object of the class; an unknown class, or a factory that gives nothing, raises 429.
    ObjectPtr createObject(std::string_view classId) const;

    // The registry does not keep the object alive: one that has gone counts as not running.
    [[nodiscard]] RunningRegistration registerRunning(std::string_view classId, const ObjectPtr& object);
    // The object registered last that still runs; none raises 429.
    ObjectPtr getObject(std::string_view classId) const;

private:
    struct State;
    std::shared_ptr<State> state_;
};

// The registry of the process, made on first use.
Registry& registry();

}  // namespace runtime
