#include "platform/outlook/import/mime_import.h"

#include "platform/outlook/detail/mime_message.h"
#include "platform/outlook/item.h"
#include "platform/runtime/error.h"

#include <algorithm>
#include <cstdint>
#include <fcntl.h>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

namespace outlook {

namespace fs = std::filesystem;

namespace {

struct Unref {
    void operator()(gpointer object) const { g_object_unref(object); }
};
template <class T>
using GPtr = std::unique_ptr<T, Unref>;

bool startsLikeMbox(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    char head[5] = {};
    in.read(head, 5);
    return in.gcount() == 5 && std::string_view(head, 5) == "From ";
}

GPtr<GMimeStream> openStream(const fs::path& file) {
    GMimeStream* stream = g_mime_stream_fs_open(file.c_str(), O_RDONLY, 0, nullptr);
    if (!stream) runtime::raise(runtime::err::FileNotFound, "Cannot read " + file.string() + ".");
    return GPtr<GMimeStream>(stream);
}

// Saves the message as an item; a message that cannot be read is reported, the rest goes on.
void importOne(GMimeMessage* message, const FolderPtr& folder, bool read, ImportReport& report, const std::string& file,
               const std::string& position) {
    try {
        ItemPtr item = detail::itemFromMessage(message, folder);
        if (read) item->setStored("UnRead", false);
        item->save();
        ++report.imported;
    } catch (const runtime::RuntimeError& e) {
        report.skip(file, position, e.description());
    }
}

void importMessageFile(const fs::path& file, const FolderPtr& folder, bool read, ImportReport& report) {
    std::error_code error;
    if (fs::file_size(file, error) == 0 || error) {
        report.skip(file.string(), "byte 0", error ? error.message() : "the file is empty");
        return;
    }
    auto stream = openStream(file);
    GPtr<GMimeParser> parser(g_mime_parser_new_with_stream(stream.get()));
    GPtr<GMimeMessage> message(g_mime_parser_construct_message(parser.get(), nullptr));
    importOne(message.get(), folder, read, report, file.string(), "byte 0");
}

struct MboxMessage {
    std::int64_t marker;  // its "From " line
    std::int64_t start;   // its headers
    std::int64_t end;     // the line break before the next "From " line, or the end of the file
};

// Every line that starts with "From " begins a message, so a message GMime cannot read does not
// hide the ones after it.
std::vector<MboxMessage> mboxMessages(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) runtime::raise(runtime::err::FileNotFound, "Cannot read " + file.string() + ".");
    std::vector<MboxMessage> messages;
    std::string line;
    std::int64_t offset = 0;
    std::int64_t lastBreak = 0;  // where the line break that ends the previous line starts
    while (std::getline(in, line)) {
        const std::int64_t next = offset + static_cast<std::int64_t>(line.size()) + (in.eof() ? 0 : 1);
        if (line.starts_with("From ")) {
            if (!messages.empty()) messages.back().end = lastBreak;
            messages.push_back({offset, next, next});
        }
        lastBreak = next - (in.eof() ? 0 : 1) - (line.ends_with('\r') ? 1 : 0);
        offset = next;
    }
    if (!messages.empty()) messages.back().end = offset;
    return messages;
}

// One message at a time, so an mbox of any size takes the memory of one message.
void importMbox(const fs::path& file, const FolderPtr& folder, ImportReport& report) {
    auto stream = openStream(file);
    int number = 0;
    for (const auto& [marker, start, end] : mboxMessages(file)) {
        const std::string position = "message " + std::to_string(++number) + " at byte " + std::to_string(marker);
        GPtr<GMimeStream> text(g_mime_stream_substream(stream.get(), start, std::max(start, end)));
        GPtr<GMimeParser> parser(g_mime_parser_new_with_stream(text.get()));
        GPtr<GMimeMessage> message(g_mime_parser_construct_message(parser.get(), nullptr));
        // The mailbox's own mark of a message read.
        const char* status = message ? g_mime_object_get_header(GMIME_OBJECT(message.get()), "Status") : nullptr;
        const bool read = status && std::string_view(status).find('R') != std::string_view::npos;
        importOne(message.get(), folder, read, report, file.string(), position);
    }
}

// The message files of a folder in name order. A symbolic link is reported, never followed: it
// may point out of the folder or at itself. Subfolders are passed over, as they always were.
std::vector<fs::path> filesIn(const fs::path& folder, ImportReport& report) {
    std::vector<fs::path> files;
    std::vector<fs::path> links;
    std::error_code error;
    for (fs::directory_iterator entry(folder, error), end; !error && entry != end; entry.increment(error)) {
        const fs::file_status status = entry->symlink_status(error);
        if (error) break;
        if (fs::is_symlink(status)) links.push_back(entry->path());
        else if (fs::is_regular_file(status)) files.push_back(entry->path());
        else if (!fs::is_directory(status)) report.skip(entry->path().string(), "byte 0", "not a regular file");
    }
    if (error) report.skip(folder.string(), "the folder", error.message());
    std::sort(links.begin(), links.end());
    for (const auto& link : links) report.skip(link.string(), "byte 0", "a symbolic link is not followed");
    std::sort(files.begin(), files.end());
    return files;
}

// The maildir flags after ":2,"; S is seen.
bool flaggedSeen(const fs::path& file) {
    const std::string name = file.filename().string();
    const auto info = name.rfind(":2,");
    return info != std::string::npos && name.find('S', info + 3) != std::string::npos;
}

void importFile(const fs::path& file, const FolderPtr& folder, bool read, ImportReport& report) {
    if (startsLikeMbox(file)) importMbox(file, folder, report);
    else importMessageFile(file, folder, read, report);
}

}  // namespace

ImportReport importMail(const fs::path& path, const FolderPtr& folder) {
    detail::initMime();
    ImportReport report;
    std::error_code error;
    if (!fs::exists(path, error)) runtime::raise(runtime::err::FileNotFound, "There is no " + path.string() + ".");
    if (!fs::is_directory(path, error)) {
        importFile(path, folder, false, report);
        return report;
    }
    if (fs::is_directory(path / "cur", error) || fs::is_directory(path / "new", error)) {
        for (const auto& file : filesIn(path / "new", report)) importMessageFile(file, folder, false, report);
        for (const auto& file : filesIn(path / "cur", report)) {
            importMessageFile(file, folder, flaggedSeen(file), report);
        }
        return report;
    }
    for (const auto& file : filesIn(path, report)) importFile(file, folder, false, report);
    return report;
}

ItemPtr mailFromText(std::string_view text, const FolderPtr& folder) {
    detail::initMime();
    GPtr<GMimeStream> stream(g_mime_stream_mem_new_with_buffer(text.data(), text.size()));
    GPtr<GMimeParser> parser(g_mime_parser_new_with_stream(stream.get()));
    GPtr<GMimeMessage> message(g_mime_parser_construct_message(parser.get(), nullptr));
    return detail::itemFromMessage(message.get(), folder);
}

}  // namespace outlook
