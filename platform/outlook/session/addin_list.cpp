/*
 * Reads and edits the installation's add-in list, keeping every line as written so comments and
 * blank lines survive a rewrite. readLines and writeLines move the whole file in and out, and
 * classIdOf decides which lines name a class. registeredAddIns filters the lines, registerAddIn
 * appends a name when it is absent, and unregisterAddIn drops every matching line. Names are
 * compared ignoring case. Each edit rereads the file first, so lines written between calls are
 * kept.
 */
#include "platform/outlook/session/addin_list.h"

#include "platform/runtime/error.h"
#include "platform/runtime/text.h"
#include "platform/win/installation.h"

#include <algorithm>
#include <fstream>

namespace outlook {

namespace {

// The file as it is, so a rewrite keeps the installer's comments.
std::vector<std::string> readLines() {
    std::vector<std::string> lines;
    // A missing file leaves the stream failed, so the loop never runs and the result is empty,
    // which callers read as no add-ins.
    std::ifstream in(win::installation().resolve(AddInListFile), std::ios::binary);
    std::string line;
    while (std::getline(in, line)) {
        // Drops the '\r' of CRLF lines, so no class identifier ends with it; writeLines adds it
        // back.
        if (!line.empty() && line.back() == '\r') line.pop_back();
        lines.push_back(std::move(line));
    }
    return lines;
}

void writeLines(const std::vector<std::string>& lines) {
    const auto path = win::installation().resolve(AddInListFile);
    // Makes the folder when it is absent, so the first registration can create the file.
    std::filesystem::create_directories(path.parent_path());
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    for (const auto& line : lines) out << line << "\r\n";
    // A failed open or write shows up as a failed flush and raises PathFileAccess.
    if (!out.flush()) runtime::raise(runtime::err::PathFileAccess, "The add-in list could not be written.");
}

std::string classIdOf(const std::string& line) {
    std::string classId = runtime::trim(line);
    // Empty for a blank line or a ';' comment, e.g. "  ; old" gives empty; callers treat empty as
    // naming no class.
    return classId.empty() || classId.front() == ';' ? std::string() : classId;
}

}  // namespace

std::vector<std::string> registeredAddIns() {
    std::vector<std::string> classIds;
    for (const auto& line : readLines()) {
        if (std::string classId = classIdOf(line); !classId.empty()) classIds.push_back(std::move(classId));
    }
    return classIds;
}

void registerAddIn(std::string_view classId) {
    const std::string name = runtime::trim(classId);
    // Refuses any text that would read back as no class or would split into two lines once
    // written.
    if (name.empty() || name.front() == ';' || name.find_first_of("\r\n") != std::string::npos) {
        runtime::raise(runtime::err::InvalidCall, "\"" + name + "\" cannot name an add-in.");
    }
    auto lines = readLines();
    const bool listed = std::any_of(lines.begin(), lines.end(),
                                    [&](const std::string& line) { return runtime::equalsNoCase(classIdOf(line), name); });
    // Already listed in any case, so the file is left as it is.
    if (listed) return;
    lines.push_back(name);
    writeLines(lines);
}

void unregisterAddIn(std::string_view classId) {
    const std::string name = runtime::trim(classId);
    auto lines = readLines();
    // Removes every line naming it, duplicates included; comment lines never match because their
    // classIdOf is empty.
    const auto removed = std::erase_if(lines, [&](const std::string& line) {
        const std::string listed = classIdOf(line);
        return !listed.empty() && runtime::equalsNoCase(listed, name);
    });
    // Writes only when something was removed, so unregistering an unknown add-in neither creates
    // nor rewrites the file.
    if (removed > 0) writeLines(lines);
}

}  // namespace outlook
