#pragma once
// A project of macros: named modules of Lua code, kept in one text file that a person can read and
// edit. Each module starts at a line "-- Module: NAME"; the first line names the project.
//
//     -- Project: VizidAvivaBase
//     -- Module: Module1
//     function Hello() return "hello" end

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace macro {

struct Module {
    std::string name;
    std::string code;
    int firstLine = 1;   // the line of the file on which the module's code starts
};

class Project {
public:
    explicit Project(std::string name) : name_(std::move(name)) {}

    // Text that is not a project file (no project line, code before the first module, a module
    // named twice) raises 321 naming the line.
    static Project parse(std::string_view text);
    static Project read(const std::filesystem::path& file);

    std::string text() const;
    // Written whole to a temporary file and renamed, so a failed write leaves the old file.
    void write(const std::filesystem::path& file) const;

    const std::string& name() const { return name_; }
    const std::vector<Module>& modules() const { return modules_; }
    // Names match whatever their case.
    const Module* find(std::string_view name) const;
    // A name already present raises 457, one that is not an identifier 5.
    Module& add(std::string name, std::string code);

    // Changed since it was read or last marked saved.
    bool dirty() const { return dirty_; }
    void markSaved() { dirty_ = false; }

private:
    std::string name_;
    std::vector<Module> modules_;
    bool dirty_ = false;
};

}  // namespace macro
