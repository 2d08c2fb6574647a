/*
 * Runs the project's Lua modules in one Lua state whose allocator and instruction hook enforce the
 * limits kept in EngineState, which the state reaches through its extra space. Host objects cross
 * into Lua as boxed userdata whose metatable routes reads, writes and calls to the object's
 * members by name, and host functions become closures over a userdata holding the std::function.
 * load gives each module a table that falls back to the globals and records it in the registry and
 * in Modules, and hasMacro, macros and run look modules up there by folded name. C functions that
 * may throw are wrapped by guarded so exceptions become Lua errors, and run turns Lua errors back
 * into one RuntimeError.
 */
#include "platform/macro/engine.h"

#include "platform/macro/project.h"
#include "platform/runtime/convert.h"
#include "platform/runtime/error.h"
#include "platform/runtime/text.h"

#include <lua.hpp>

#include <algorithm>
#include <cstdlib>
#include <map>
#include <memory>
#include <new>

namespace macro {
namespace {

// Registry name of the metatable that marks a userdata as a Boxed host object; luaL_testudata uses
// it to tell these boxes from any other userdata.
constexpr const char* ObjectMeta = "quillmark.object";
// Registry field holding the module tables keyed by folded module name; load replaces it on each
// call.
constexpr const char* ModulesKey = "quillmark.modules";
// The count hook fires once per this many instructions and adds this many to the tally, so with a
// limit of 200000 the error comes at the 201st firing, when the tally reaches 201000.
constexpr int HookEvery = 1000;

// Built with placement new in push and destroyed by collectObject from __gc; while it lives it
// keeps the object referenced.
struct Boxed {
    runtime::ObjectPtr object;
};

}  // namespace

struct EngineState {
    Limits limits;
    lua_State* L = nullptr;
    std::size_t memoryUsed = 0;
    std::int64_t executed = 0;
    // Calls into Lua in progress from load or run; above zero, a nested run keeps the running
    // tally.
    int depth = 0;
    std::map<std::string, std::string> moduleErrors;   // by folded name
    // Points at Engine::printer, so a printer assigned after construction is still the one print
    // uses.
    std::function<void(const std::string&)>* printer = nullptr;
};

namespace {

using State = EngineState;

State& stateOf(lua_State* L) { return **static_cast<State**>(lua_getextraspace(L)); }

void* allocate(void* ud, void* block, std::size_t oldSize, std::size_t newSize) {
    auto& state = *static_cast<State*>(ud);
    // When block is null Lua passes a type tag in oldSize, not a size, so it counts as zero.
    const std::size_t old = block ? oldSize : 0;
    if (newSize == 0) {
        state.memoryUsed -= old;
        std::free(block);
        return nullptr;
    }
    // Only growth is checked. Example: 100 bytes used, limit 150, a block growing from 20 to 80
    // gives 100 + 60 = 160, so nullptr is returned and Lua raises a memory error.
    if (newSize > old && state.memoryUsed + (newSize - old) > state.limits.memoryBytes) return nullptr;
    void* grown = std::realloc(block, newSize);
    // A failed realloc leaves the tally as it was, since the old block is still live.
    if (grown) state.memoryUsed = state.memoryUsed - old + newSize;
    return grown;
}

void countInstructions(lua_State* L, lua_Debug*) {
    State& state = stateOf(L);
    state.executed += HookEvery;
    if (state.executed <= state.limits.instructions) return;
    lua_Debug where;
    // Level 0 is the Lua function running when the hook fired; its chunk and line prefix the
    // message like a normal Lua error, e.g. "M:6: ".
    if (lua_getstack(L, 0, &where) && lua_getinfo(L, "Sl", &where) && where.currentline > 0) {
        lua_pushfstring(L, "%s:%d: ", where.short_src, where.currentline);
    } else {
        lua_pushliteral(L, "");
    }
    lua_pushfstring(L, "stopped after %I instructions: the macro runs too long",
                    static_cast<LUA_INTEGER>(state.limits.instructions));
    lua_concat(L, 2);
    // The error unwinds to the pcall in load or run.
    lua_error(L);
}

std::string errorText(const runtime::RuntimeError& e) {
    return e.description() + " (error " + std::to_string(e.number()) + ")";
}

// A C function whose body may throw: the error becomes a Lua error once every C++ object of the
// body is gone, since a Lua error unwinds without destructors.
template <int (*Body)(lua_State*)>
int guarded(lua_State* L) {
    bool failed = false;
    int results = 0;
    try {
        results = Body(L);
    } catch (const runtime::RuntimeError& e) {
        // Level 1 is the Lua caller of this C function, so the message starts with its chunk and
        // line, e.g. "M:8: ".
        luaL_where(L, 1);
        lua_pushstring(L, errorText(e).c_str());
        failed = true;
    } catch (const std::exception& e) {
        luaL_where(L, 1);
        lua_pushstring(L, e.what());
        failed = true;
    }
    // The Lua error is raised only here, after the try block has ended and every C++ object of the
    // body is gone.
    if (!failed) return results;
    lua_concat(L, 2);
    return lua_error(L);
}

// Empty, Null and a null object all become nil and a date becomes its serial number, so none of
// them comes back from pull as its own kind.
void push(lua_State* L, const runtime::Variant& value) {
    using runtime::VariantKind;
    switch (value.kind()) {
    case VariantKind::Empty:
    case VariantKind::Null: lua_pushnil(L); return;
    case VariantKind::Boolean: lua_pushboolean(L, value.asBoolean()); return;
    case VariantKind::Long: lua_pushinteger(L, value.asLong()); return;
    case VariantKind::Double: lua_pushnumber(L, value.asDouble()); return;
    case VariantKind::Date: lua_pushnumber(L, value.asDate().serial); return;
    case VariantKind::String: lua_pushlstring(L, value.asString().data(), value.asString().size()); return;
    case VariantKind::Object:
        if (!value.asObject()) {
            lua_pushnil(L);
            return;
        }
        // Each push makes a new box, so several Lua values may hold one object.
        new (lua_newuserdatauv(L, sizeof(Boxed), 0)) Boxed{value.asObject()};
        luaL_setmetatable(L, ObjectMeta);
        return;
    }
}

// Values that have no Variant (tables, functions) raise 13, or come back as their text (results).
runtime::Variant pull(lua_State* L, int index, bool asText = false) {
    switch (lua_type(L, index)) {
    case LUA_TNONE:
    case LUA_TNIL: return {};
    case LUA_TBOOLEAN: return runtime::Variant(lua_toboolean(L, index) != 0);
    case LUA_TNUMBER:
        // Integers stay Long and other numbers become Double; strings are copied with their
        // length, so embedded zero bytes survive.
        if (lua_isinteger(L, index)) return runtime::Variant(static_cast<std::int64_t>(lua_tointeger(L, index)));
        return runtime::Variant(lua_tonumber(L, index));
    case LUA_TSTRING: {
        std::size_t size = 0;
        const char* text = lua_tolstring(L, index, &size);
        return runtime::Variant(std::string(text, size));
    }
    case LUA_TUSERDATA:
        if (auto* boxed = static_cast<Boxed*>(luaL_testudata(L, index, ObjectMeta))) return runtime::Variant(boxed->object);
        break;
    default: break;
    }
    if (!asText) runtime::raise(runtime::err::TypeMismatch, std::string("a ") + luaL_typename(L, index) + " cannot be passed to the host");
    // With asText a value such as a table comes back as its type name, e.g. "table".
    return runtime::Variant(std::string(luaL_typename(L, index)));
}

runtime::Object& objectAt(lua_State* L, int index) {
    auto* boxed = static_cast<Boxed*>(luaL_testudata(L, index, ObjectMeta));
    if (!boxed || !boxed->object) runtime::raise(runtime::err::ObjectRequired);
    return *boxed->object;
}

std::string nameAt(lua_State* L, int index) {
    // Only string keys name members, so obj[1] raises NotSupported.
    if (lua_type(L, index) != LUA_TSTRING) runtime::raise(runtime::err::NotSupported);
    return lua_tostring(L, index);
}

// Upvalue 1 is the member name and argument 1 must be the object, which the colon syntax
// obj:Method(...) supplies; only the one result of invoke is returned.
int callMethod(lua_State* L) {
    runtime::Object& object = objectAt(L, 1);
    const std::string name = lua_tostring(L, lua_upvalueindex(1));
    std::vector<runtime::Variant> args;
    for (int at = 2; at <= lua_gettop(L); ++at) args.push_back(pull(L, at));
    push(L, object.invoke(name, args));
    return 1;
}

// A property's value, else the method of that name.
int indexObject(lua_State* L) {
    runtime::Object& object = objectAt(L, 1);
    const std::string name = nameAt(L, 2);
    try {
        push(L, object.getProperty(name));
    } catch (const runtime::RuntimeError& e) {
        // Other errors of the property are passed on; NotSupported yields a method closure
        // instead, so an unknown name fails only when that closure is called.
        if (e.number() != runtime::err::NotSupported) throw;
        lua_pushstring(L, name.c_str());
        lua_pushcclosure(L, guarded<callMethod>, 1);
    }
    return 1;
}

int setObject(lua_State* L) {
    objectAt(L, 1).setProperty(nameAt(L, 2), pull(L, 3));
    return 0;
}

int collectObject(lua_State* L) {
    // Lua frees the memory without running destructors, so the Boxed destructor is run here to
    // release the box's reference.
    if (auto* boxed = static_cast<Boxed*>(luaL_testudata(L, 1, ObjectMeta))) boxed->~Boxed();
    return 0;
}

int equalObjects(lua_State* L) {
    auto* a = static_cast<Boxed*>(luaL_testudata(L, 1, ObjectMeta));
    auto* b = static_cast<Boxed*>(luaL_testudata(L, 2, ObjectMeta));
    // Compares the held pointers, so two boxes of one object are equal.
    lua_pushboolean(L, a && b && a->object == b->object);
    return 1;
}

int objectText(lua_State* L) {
    lua_pushstring(L, objectAt(L, 1).typeName().c_str());
    return 1;
}

// Upvalue 1 is the userdata made by setFunction; all arguments are converted and all results
// pushed, so the function may return any number of values.
int callHostFunction(lua_State* L) {
    auto& function = *static_cast<Engine::HostFunction*>(lua_touserdata(L, lua_upvalueindex(1)));
    std::vector<runtime::Variant> args;
    for (int at = 1; at <= lua_gettop(L); ++at) args.push_back(pull(L, at));
    const std::vector<runtime::Variant> results = function(args);
    for (const runtime::Variant& result : results) push(L, result);
    return static_cast<int>(results.size());
}

int collectHostFunction(lua_State* L) {
    std::destroy_at(static_cast<Engine::HostFunction*>(lua_touserdata(L, 1)));
    return 0;
}

// The line is joined on the Lua stack, so that a failing __tostring leaves no C++ object behind.
int print(lua_State* L) {
    const int count = lua_gettop(L);
    for (int at = 1; at <= count; ++at) {
        if (at > 1) lua_pushliteral(L, "\t");
        // n arguments leave 2n - 1 strings with the tabs: for 2 arguments, s1, tab, s2 gives 3;
        // for none, lua_concat(L, 0) pushes the empty string.
        luaL_tolstring(L, at, nullptr);
    }
    lua_concat(L, count == 0 ? 0 : 2 * count - 1);
    State& state = stateOf(L);
    if (state.printer && *state.printer) (*state.printer)(lua_tostring(L, -1));
    return 0;
}

void removeField(lua_State* L, const char* table, const char* field) {
    // lua_getglobal pushes a value of any type, so one pop follows either way.
    if (lua_getglobal(L, table) == LUA_TTABLE) {
        lua_pushnil(L);
        lua_setfield(L, -2, field);
    }
    lua_pop(L, 1);
}

void removeGlobal(lua_State* L, const char* name) {
    lua_pushnil(L);
    lua_setglobal(L, name);
}

// Text chunks only: a compiled chunk can break the engine's own memory.
constexpr const char* TextOnlyLoad = R"(
local load = load
return function(chunk, name, mode, ...)
  if select('#', ...) > 0 then return load(chunk, name, 't', ...) end
  return load(chunk, name, 't')
end)";

void sandbox(lua_State* L, bool allowOutside) {
    luaL_openlibs(L);
    // The debug library could lift the instruction limit.
    removeGlobal(L, "debug");
    // Runs the wrapper chunk, which keeps the original load as an upvalue; load is replaced only
    // when both steps succeed.
    if (luaL_loadstring(L, TextOnlyLoad) == LUA_OK && lua_pcall(L, 0, 1, 0) == LUA_OK) lua_setglobal(L, "load");
    lua_pushcfunction(L, guarded<print>);
    lua_setglobal(L, "print");
    // With outside access allowed, os, io and package stay whole; only debug, load and print have
    // been changed.
    if (allowOutside) return;
    for (const char* field : {"execute", "exit", "getenv", "remove", "rename", "tmpname", "setlocale"}) {
        removeField(L, "os", field);
    }
    for (const char* global : {"io", "package", "require", "dofile", "loadfile"}) removeGlobal(L, global);
}

[[noreturn]] void fail(std::string message) { runtime::raise(macroFailure(), std::move(message), "Macro"); }

}  // namespace

int macroFailure() { return runtime::err::OperationFailed; }

// state_ is filled in before lua_newstate because allocate reads the limits while the state is
// created.
Engine::Engine(Limits limits) : state_(std::make_unique<EngineState>()) {
    state_->limits = limits;
    state_->printer = &printer;
    state_->L = lua_newstate(allocate, state_.get());
    if (!state_->L) throw std::bad_alloc();
    lua_State* L = state_->L;
    *static_cast<State**>(lua_getextraspace(L)) = state_.get();
    luaL_newmetatable(L, ObjectMeta);
    // __gc and __eq are left unwrapped; the others reach host code that may throw.
    const luaL_Reg members[] = {{"__index", guarded<indexObject>},   {"__newindex", guarded<setObject>},
                                {"__gc", collectObject},             {"__eq", equalObjects},
                                {"__tostring", guarded<objectText>}, {nullptr, nullptr}};
    luaL_setfuncs(L, members, 0);
    lua_pop(L, 1);
    sandbox(L, limits.allowOutside);
    lua_newtable(L);
    lua_setfield(L, LUA_REGISTRYINDEX, ModulesKey);
    lua_newtable(L);
    lua_setglobal(L, "Modules");
    // Installed last, so setup code such as the load wrapper is not counted.
    lua_sethook(L, countInstructions, LUA_MASKCOUNT, HookEvery);
}

// Closing runs __gc for every remaining box and host function, releasing their objects before
// state_ is freed.
Engine::~Engine() { lua_close(state_->L); }

void Engine::setGlobal(const std::string& name, const runtime::Variant& value) {
    // Set in the real global table, which each module table falls back to, so every module sees
    // it.
    push(state_->L, value);
    lua_setglobal(state_->L, name.c_str());
}

void Engine::setFunction(const std::string& name, HostFunction function) {
    lua_State* L = state_->L;
    // The std::function lives in a userdata whose own metatable's __gc destroys it, and becomes
    // upvalue 1 of the guarded closure.
    new (lua_newuserdatauv(L, sizeof(HostFunction), 0)) HostFunction(std::move(function));
    lua_newtable(L);
    lua_pushcfunction(L, collectHostFunction);
    lua_setfield(L, -2, "__gc");
    lua_setmetatable(L, -2);
    lua_pushcclosure(L, guarded<callHostFunction>, 1);
    lua_setglobal(L, name.c_str());
}

std::vector<std::string> Engine::macros(std::string_view module) const {
    lua_State* L = state_->L;
    const int top = lua_gettop(L);
    std::vector<std::string> names;
    lua_getfield(L, LUA_REGISTRYINDEX, ModulesKey);
    // Lists only keys held by the module's own table; globals reached through __index are not
    // walked.
    if (lua_getfield(L, -1, runtime::foldCase(module).c_str()) == LUA_TTABLE) {
        lua_pushnil(L);
        while (lua_next(L, -2) != 0) {
            if (lua_type(L, -2) == LUA_TSTRING && lua_type(L, -1) == LUA_TFUNCTION) names.emplace_back(lua_tostring(L, -2));
            lua_pop(L, 1);
        }
    }
    lua_settop(L, top);
    // std::sort orders by bytes, so upper-case names come before lower-case ones.
    std::sort(names.begin(), names.end());
    return names;
}

std::string Engine::loadError(std::string_view module) const {
    const auto found = state_->moduleErrors.find(runtime::foldCase(module));
    return found == state_->moduleErrors.end() ? std::string() : found->second;
}

void Engine::load(const Project& project) {
    lua_State* L = state_->L;
    state_->moduleErrors.clear();
    lua_newtable(L);
    lua_setfield(L, LUA_REGISTRYINDEX, ModulesKey);
    lua_newtable(L);
    lua_setglobal(L, "Modules");
    for (const Module& module : project.modules()) {
        const std::string folded = runtime::foldCase(module.name);
        // Lines of the file, not of the module, so an error points where the person edits.
        const std::string code = std::string(static_cast<std::size_t>(module.firstLine - 1), '\n') + module.code;
        const std::string chunkName = "=" + module.name;
        lua_newtable(L);                       // the module's own globals
        // Reads of missing names go to the global table through __index, while assignments stay in
        // the module table.
        lua_newtable(L);
        lua_pushglobaltable(L);
        lua_setfield(L, -2, "__index");
        lua_setmetatable(L, -2);
        // The same table goes under the folded name in the registry for lookups and under the
        // written name in Modules for other modules.
        lua_getfield(L, LUA_REGISTRYINDEX, ModulesKey);
        lua_pushvalue(L, -2);
        lua_setfield(L, -2, folded.c_str());
        lua_pop(L, 1);
        lua_getglobal(L, "Modules");
        lua_pushvalue(L, -2);
        lua_setfield(L, -2, module.name.c_str());
        lua_pop(L, 1);
        int status = luaL_loadbufferx(L, code.data(), code.size(), chunkName.c_str(), "t");
        if (status == LUA_OK) {
            // Upvalue 1 of the main chunk is its _ENV, so the module's globals land in its own
            // table.
            lua_pushvalue(L, -2);
            lua_setupvalue(L, -2, 1);
            // Each module's top-level code gets a full instruction budget.
            state_->executed = 0;
            ++state_->depth;
            status = lua_pcall(L, 0, 0, 0);
            --state_->depth;
        }
        // The stack holds the module table and the error; after luaL_tolstring pushes the text,
        // popping 2 leaves the module table for the pop below.
        if (status != LUA_OK) {
            std::size_t size = 0;
            const char* text = luaL_tolstring(L, -1, &size);
            // The module stays registered; run raises this text for any of its macros.
            state_->moduleErrors[folded] = std::string(text, size);
            lua_pop(L, 2);
        }
        lua_pop(L, 1);
    }
}

namespace {

// The function of the module table on top named so, whatever its case; pushes it or nothing.
bool pushFunction(lua_State* L, std::string_view name) {
    lua_pushlstring(L, name.data(), name.size());
    // The raw lookup ignores __index, so inherited globals never count as the module's macros.
    if (lua_rawget(L, -2) == LUA_TFUNCTION) return true;
    lua_pop(L, 1);
    const std::string folded = runtime::foldCase(name);
    lua_pushnil(L);
    // Otherwise a scan compares folded names, e.g. "go" finds "Go"; on a match the key is removed,
    // leaving only the function above the table.
    while (lua_next(L, -2) != 0) {
        if (lua_type(L, -2) == LUA_TSTRING && lua_type(L, -1) == LUA_TFUNCTION &&
            runtime::foldCase(lua_tostring(L, -2)) == folded) {
            lua_remove(L, -2);
            return true;
        }
        lua_pop(L, 1);
    }
    return false;
}

}  // namespace

bool Engine::hasMacro(std::string_view module, std::string_view macro) const {
    lua_State* L = state_->L;
    const int top = lua_gettop(L);
    lua_getfield(L, LUA_REGISTRYINDEX, ModulesKey);
    bool found = false;
    if (lua_getfield(L, -1, runtime::foldCase(module).c_str()) == LUA_TTABLE) found = pushFunction(L, macro);
    lua_settop(L, top);
    return found;
}

std::vector<runtime::Variant> Engine::run(std::string_view module, std::string_view macro,
                                          const std::vector<runtime::Variant>& args) {
    lua_State* L = state_->L;
    const int top = lua_gettop(L);
    const std::string folded = runtime::foldCase(module);
    const std::string named = std::string(module) + "." + std::string(macro);
    // A stored load error wins even when the macro exists.
    if (const auto error = state_->moduleErrors.find(folded); error != state_->moduleErrors.end()) {
        fail(error->second);
    }
    // From here the stack holds the modules table at top + 1, the module table at top + 2, then
    // the function and its arguments.
    lua_getfield(L, LUA_REGISTRYINDEX, ModulesKey);
    if (lua_getfield(L, -1, folded.c_str()) != LUA_TTABLE) {
        // The stack is restored before fail throws, since the throw skips the later settop.
        lua_settop(L, top);
        fail("module " + std::string(module) + " does not exist");
    }
    if (!pushFunction(L, macro)) {
        lua_settop(L, top);
        fail("macro " + named + " does not exist");
    }
    for (const runtime::Variant& arg : args) push(L, arg);
    // Only the outermost call resets the tally; a run reached from a host function shares the
    // macro's budget.
    if (state_->depth == 0) state_->executed = 0;
    ++state_->depth;
    // With LUA_MULTRET the function and arguments are replaced by all results, starting at top +
    // 3.
    const int status = lua_pcall(L, static_cast<int>(args.size()), LUA_MULTRET, 0);
    --state_->depth;
    if (status != LUA_OK) {
        std::size_t size = 0;
        const char* text = luaL_tolstring(L, -1, &size);
        std::string message(text, size);
        lua_settop(L, top);
        // A memory error carries no position, so the macro's name is used instead, e.g. "M.Hog:
        // out of memory".
        if (status == LUA_ERRMEM) message = named + ": out of memory";
        fail(std::move(message));
    }
    std::vector<runtime::Variant> results;
    for (int at = top + 3; at <= lua_gettop(L); ++at) results.push_back(pull(L, at, true));
    lua_settop(L, top);
    // An engine that ran out of memory would fail every later call: collect now.
    lua_gc(L, LUA_GCCOLLECT);
    return results;
}

}  // namespace macro
