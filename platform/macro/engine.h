#pragma once
// The macro engine: Lua 5.4 running the modules of a project. A macro is a global function of a
// module; each module has globals of its own, and reaches the others through `Modules.NAME`.
// Host objects are Lua values that reach the object's members by name: `obj.Prop`,
// `obj.Prop = v`, `obj:Method(...)`.
//
// A macro cannot take its host down: an error, a call to a macro that does not exist, running past
// the instruction or memory limit, all come back as one RuntimeError (the automation layer's
// failure) whose text names the module, the line and the error. Macros see the standard library
// without what reaches outside the process (processes, files, environment, native libraries)
// unless the limits allow it; `print` goes to the engine's printer.

#include "platform/runtime/variant.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace macro {

class Project;
struct EngineState;

struct Limits {
    std::int64_t instructions = 100'000'000;   // per call into the engine
    std::size_t memoryBytes = 256u << 20;
    bool allowOutside = false;                 // os.execute, io, package.loadlib, require ...
};

class Engine {
public:
    explicit Engine(Limits limits = {});
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    // A global that every module sees (a host object).
    void setGlobal(const std::string& name, const runtime::Variant& value);

    // Compiles and runs each module's code, replacing what was loaded before. A module that fails
    // keeps its error, raised when one of its macros is run; the others load.
    void load(const Project& project);

    bool hasMacro(std::string_view module, std::string_view macro) const;
    // The values the macro returns. A missing module or macro raises too.
    std::vector<runtime::Variant> run(std::string_view module, std::string_view macro,
                                      const std::vector<runtime::Variant>& args = {});

    // The functions of a module, sorted by name; nothing for a module that did not load.
    std::vector<std::string> macros(std::string_view module) const;
    // Why a module did not load; empty when it loaded (or does not exist).
    std::string loadError(std::string_view module) const;

    // A global function of the host: it takes the macro's arguments and gives its results.
    using HostFunction = std::function<std::vector<runtime::Variant>(const std::vector<runtime::Variant>&)>;
    void setFunction(const std::string& name, HostFunction function);

    std::function<void(const std::string&)> printer;

private:
    std::unique_ptr<EngineState> state_;
};

// The number of the failure a macro gives its caller.
int macroFailure();

}  // namespace macro
