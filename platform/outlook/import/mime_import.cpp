#include "platform/outlook/import/mime_import.h"

#include "platform/outlook/detail/mime_message.h"
#include "platform/outlook/item.h"
#include "platform/runtime/error.h"

#include <algorithm>
#include <fcntl.h>
#include <fstream>
#include <memory>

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

// One message at a time, so an mbox of any size takes the memory of one message.
void importMbox(const fs::path& file, const FolderPtr& folder, ImportReport& report) {
    auto stream = openStream(file);
    GPtr<GMimeParser> parser(g_mime_parser_new_with_stream(stream.get()));
    g_mime_parser_set_format(parser.get(), GMIME_FORMAT_MBOX);
    for (int number = 1; !g_mime_parser_eos(parser.get()); ++number) {
        GPtr<GMimeMessage> message(g_mime_parser_construct_message(parser.get(), nullptr));
        const std::string position =
            "message " + std::to_string(number) + " at byte " + std::to_string(g_mime_parser_get_mbox_marker_offset(parser.get()));
        if (!message) {
            if (g_mime_parser_eos(parser.get()) && number > 1) break;
            report.skip(file.string(), position, "no message could be read");
            break;  // the parser cannot find the next message after a failure
        }
        // The mailbox's own mark of a message read.
        const char* status = g_mime_object_get_header(GMIME_OBJECT(message.get()), "Status");
        const bool read = status && std::string_view(status).find('R') != std::string_view::npos;
        importOne(message.get(), folder, read, report, file.string(), position);
    }
}

std::vector<fs::path> filesIn(const fs::path& folder) {
    std::vector<fs::path> files;
    std::error_code error;
    for (const auto& entry : fs::directory_iterator(folder, error)) {
        if (entry.is_regular_file()) files.push_back(entry.path());
    }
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
        for (const auto& file : filesIn(path / "new")) importMessageFile(file, folder, false, report);
        for (const auto& file : filesIn(path / "cur")) importMessageFile(file, folder, flaggedSeen(file), report);
        return report;
    }
    for (const auto& file : filesIn(path)) importFile(file, folder, false, report);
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
