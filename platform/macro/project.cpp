/*
 * Converts between the project file text and a Project. parse splits the text into lines, takes
 * the name from the first non-blank line and starts a Module at each module header, recording the
 * file line where its code begins so the engine can report file lines. text and write produce the
 * same format back, and add computes the first line a new module will have once text appends it at
 * the end. find compares names by folded case, and parse and add use it to refuse duplicates.
 */
#include "platform/macro/project.h"

#include "platform/runtime/error.h"
#include "platform/runtime/text.h"

#include <algorithm>
#include <fstream>
#include <optional>
#include <sstream>

namespace macro {
namespace {

constexpr std::string_view ProjectLine = "-- Project: ";
constexpr std::string_view ModuleLine = "-- Module: ";

// ASCII letters, digits and underscore, not starting with a digit: "Module1" passes, while "1x",
// "my-mod" and the empty name fail.
bool isIdentifier(std::string_view name) {
    if (name.empty() || (name[0] >= '0' && name[0] <= '9')) return false;
    for (const char c : name) {
        const bool letter = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_';
        if (!letter) return false;
    }
    return true;
}

// Empty lines count as blank, as do lines of only spaces, tabs or carriage returns.
bool blank(std::string_view line) { return line.find_first_not_of(" \t\r") == std::string_view::npos; }

std::string_view trimmed(std::string_view text) {
    const auto first = text.find_first_not_of(" \t\r");
    if (first == std::string_view::npos) return {};
    return text.substr(first, text.find_last_not_of(" \t\r") - first + 1);
}

[[noreturn]] void badLine(int line, std::string_view why) {
    runtime::raise(runtime::err::InvalidFileFormat, "line " + std::to_string(line) + ": " + std::string(why));
}

}  // namespace

Project Project::parse(std::string_view text) {
    std::optional<Project> project;
    Module* current = nullptr;
    int number = 0;
    std::size_t at = 0;
    while (at < text.size()) {
        // A last line without a newline runs to the end; text ending in a newline yields no extra
        // empty line.
        const std::size_t end = std::min(text.find('\n', at), text.size());
        const std::string_view line = text.substr(at, end - at);
        at = end + 1;
        ++number;
        if (!project) {
            if (blank(line)) continue;
            if (!line.starts_with(ProjectLine)) badLine(number, "a project file starts with \"-- Project: NAME\"");
            project.emplace(std::string(trimmed(line.substr(ProjectLine.size()))));
            continue;
        }
        if (line.starts_with(ModuleLine)) {
            const std::string name(trimmed(line.substr(ModuleLine.size())));
            if (!isIdentifier(name)) badLine(number, "\"" + name + "\" is not a module name");
            // Names compare folded, so "m" after "M" counts as appearing twice.
            if (project->find(name)) badLine(number, "module " + name + " appears twice");
            project->modules_.push_back(Module{.name = name, .code = {}, .firstLine = number + 1});
            // Re-pointed after every push_back, since growing the vector can move the modules.
            current = &project->modules_.back();
            continue;
        }
        if (!current) {
            if (blank(line)) continue;
            badLine(number, "code before the first \"-- Module: NAME\" line");
        }
        // Each code line gains a newline, so parsed code always ends with one; carriage returns
        // stay.
        current->code.append(line);
        current->code.push_back('\n');
    }
    // Empty or all-blank text ends here; for empty text the line given is 0.
    if (!project) badLine(number, "a project file starts with \"-- Project: NAME\"");
    return std::move(*project);
}

Project Project::read(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) runtime::raise(runtime::err::FileNotFound, "cannot read " + file.string());
    std::ostringstream text;
    text << in.rdbuf();
    return parse(text.str());
}

std::string Project::text() const {
    std::string text = std::string(ProjectLine) + name_ + "\n";
    for (const Module& module : modules_) {
        text += std::string(ModuleLine) + module.name + "\n" + module.code;
        if (!module.code.empty() && module.code.back() != '\n') text += "\n";
    }
    return text;
}

void Project::write(const std::filesystem::path& file) const {
    std::filesystem::create_directories(file.parent_path());
    const std::filesystem::path temporary = file.string() + ".new";
    {
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        out << text();
        // Flushed and checked while the stream is open, so a failed write raises before the rename
        // and the old file stays.
        out.flush();
        if (!out) runtime::raise(runtime::err::PathFileAccess, "cannot write " + file.string());
    }
    std::filesystem::rename(temporary, file);
}

const Module* Project::find(std::string_view name) const {
    const std::string folded = runtime::foldCase(name);
    for (const Module& module : modules_) {
        if (runtime::foldCase(module.name) == folded) return &module;
    }
    return nullptr;
}

Module& Project::add(std::string name, std::string code) {
    if (!isIdentifier(name)) runtime::raise(runtime::err::InvalidCall, "\"" + name + "\" is not a module name");
    if (find(name)) runtime::raise(runtime::err::DuplicateKey, "module " + name + " already exists");
    int line = 2;
    for (const Module& module : modules_) {
        line += 1 + static_cast<int>(std::count(module.code.begin(), module.code.end(), '\n'));
        if (!module.code.empty() && module.code.back() != '\n') ++line;
    }
    modules_.push_back(Module{.name = std::move(name), .code = std::move(code), .firstLine = line + 1});
    dirty_ = true;
    return modules_.back();
}

}  // namespace macro
