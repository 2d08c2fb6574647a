// The engine as a host meets it: macros with host objects, and the macros that fail, loop, eat
// memory or reach outside the process, none of which may take the host down.
#include "platform/macro/engine.h"

#include "platform/macro/project.h"
#include "platform/runtime/error.h"
#include "platform/runtime/members.h"

#include <gtest/gtest.h>

namespace macro {
namespace {

// A host object with a read-only Count, a writable Label, an Add method returning the new total
// and a Refuse method that always raises 457.
class Counter : public runtime::Object {
public:
    std::string typeName() const override { return "Counter"; }
    std::int64_t count = 0;
    std::string label;
    std::int64_t add(std::int64_t n) { return count += n; }

protected:
    const runtime::MemberTable& memberTable() const override {
        // Built once and shared by every Counter.
        static const runtime::MemberTable table =
            runtime::Members<Counter>()
                .property("Count", [](Counter& c) { return c.count; })
                .property("Label", [](Counter& c) { return c.label; },
                          [](Counter& c, const runtime::Variant& v) { c.label = v.asString(); })
                .method("Add", &Counter::add)
                .method("Refuse", [](Counter&) { runtime::raise(runtime::err::DuplicateKey); });
        return table;
    }
};

// The failure's text, empty when the macro ran.
std::string failureOf(Engine& engine, std::string_view module, std::string_view macro) {
    try {
        engine.run(module, macro);
    } catch (const runtime::RuntimeError& e) {
        // Every macro failure must carry the engine's one failure number, whatever error caused
        // it.
        EXPECT_EQ(e.number(), macroFailure());
        return e.description();
    }
    return {};
}

Project projectOf(const std::string& code) { return Project::parse("-- Project: P\n-- Module: M\n" + code); }

TEST(MacroEngine, AMacroWorksOnHostObjectsAndReturnsItsValues) {
    Engine engine;
    auto counter = std::make_shared<Counter>();
    engine.setGlobal("Host", runtime::Variant(counter));
    std::vector<std::string> printed;
    engine.printer = [&](const std::string& line) { printed.push_back(line); };
    // Host:Add(41) returns 41, printed as "count\t41", and Host.Count + 1 stays a Lua integer, 42;
    // tostring(Host) gives the type name.
    engine.load(projectOf("function Go(n)\n  Host.Label = 'seen'\n  print('count', Host:Add(n))\n"
                          "  return Host.Count + 1, Host == Host, tostring(Host)\nend\n"));
    // Lower-case names still find module M and macro Go, since both lookups fold case.
    const auto results = engine.run("m", "go", {runtime::Variant(41)});
    ASSERT_EQ(results.size(), 3u);
    EXPECT_EQ(results[0], runtime::Variant(std::int64_t{42}));
    EXPECT_EQ(results[1], runtime::Variant(true));
    EXPECT_EQ(results[2], runtime::Variant("Counter"));
    EXPECT_EQ(counter->label, "seen");
    EXPECT_EQ(printed, std::vector<std::string>{"count\t41"});
    EXPECT_TRUE(engine.hasMacro("M", "Go"));
    EXPECT_FALSE(engine.hasMacro("M", "Gone"));
}

TEST(MacroEngine, FailuresNameTheModuleAndTheLineOfTheFileAndLeaveTheEngineWorking) {
    // Small limits make the endless loop and the memory hog fail quickly.
    Engine engine(Limits{.instructions = 200'000, .memoryBytes = 16u << 20, .allowOutside = false});
    engine.setGlobal("Host", runtime::Variant(std::make_shared<Counter>()));
    engine.load(Project::parse("-- Project: P\n"
                               "-- Module: Broken\n"
                               "function x(\n"
                               "-- Module: M\n"
                               "function Nil() return nothing.at_all end\n"
                               "function Loop() while true do end end\n"
                               "function Hog() local t = {} for i = 1, 1e9 do t[i] = ('x'):rep(1000) .. i end end\n"
                               "function Refused() Host:Refuse() end\n"
                               "function Unknown() return Host:Colour() end\n"
                               "function Raise() error('no account chosen') end\n"
                               "function Fine() return 'fine' end\n"));
    // Refused carries the host's 457 with the calling line; Unknown gets a method closure for
    // Colour, and the 438 comes only when that closure is called.
    const struct {
        const char* module;
        const char* macro;
        const char* message;
    } cases[] = {
        {"Broken", "x", "Broken:4: <name> or '...' expected near <eof>"},
        {"M", "Nil", "M:5: attempt to index a nil value (global 'nothing')"},
        {"M", "Loop", "M:6: stopped after 200000 instructions: the macro runs too long"},
        {"M", "Hog", "M.Hog: out of memory"},
        {"M", "Refused", "M:8: This key is already associated with an element of this collection (error 457)"},
        {"M", "Unknown", "M:9: Object doesn't support this property or method (error 438)"},
        {"M", "Raise", "M:10: no account chosen"},
        {"M", "Missing", "macro M.Missing does not exist"},
        {"Nowhere", "Fine", "module Nowhere does not exist"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(failureOf(engine, c.module, c.macro), c.message) << c.macro;
        // Running Fine after each failure checks that a failed call leaves the engine usable.
        EXPECT_EQ(engine.run("M", "Fine").at(0), runtime::Variant("fine"));
    }
}

TEST(MacroEngine, MacrosCannotReachOutsideTheProcessUnlessAllowed) {
    const char* const outside[] = {"os.execute", "os.exit", "os.getenv", "os.remove", "io", "package",
                                   "require", "dofile", "loadfile", "debug"};
    // The same checks run with outside access denied and allowed; debug is missing either way.
    for (const bool allowed : {false, true}) {
        Engine engine(Limits{.instructions = 1'000'000, .memoryBytes = 16u << 20, .allowOutside = allowed});
        // Reach goes through the text-only load, which still compiles source, while Binary hands
        // it a string.dump chunk, which it refuses.
        std::string code = "function Reach(name) return load('return ' .. name)() ~= nil end\n"
                           "function Binary() return load(string.dump(function() end)) end\n"
                           "function Clock() return os.time() > 0 and string.upper('a') end\n";
        engine.load(projectOf(code));
        for (const char* name : outside) {
            const bool debugLibrary = std::string(name) == "debug";
            EXPECT_EQ(engine.run("M", "Reach", {runtime::Variant(name)}).at(0), runtime::Variant(allowed && !debugLibrary))
                << name << " allowed " << allowed;
        }
        EXPECT_EQ(engine.run("M", "Binary").size(), 2u) << "a compiled chunk loads as nil and a message";
        // os.time and the string library remain even without outside access.
        EXPECT_EQ(engine.run("M", "Clock").at(0), runtime::Variant("A"));
    }
}

}  // namespace
}  // namespace macro
