#include "platform/outlook/import/mime_import.h"

#include "platform/outlook/detail/mime_message.h"
#include "platform/outlook/detail/store_state.h"
#include "platform/outlook/folder.h"
#include "platform/outlook/item.h"
#include "platform/outlook/items.h"
#include "platform/runtime/error.h"

#include <algorithm>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <exception>
#include <fcntl.h>
#include <fstream>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <unordered_set>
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

// A message file read whole, in one go: the parts of a message read from a file stream read
// their content from the file again, piece by piece.
GPtr<GMimeStream> fileInMemory(const std::string& file) {
    gchar* contents = nullptr;
    gsize length = 0;
    if (!g_file_get_contents(file.c_str(), &contents, &length, nullptr)) {
        runtime::raise(runtime::err::FileNotFound, "Cannot read " + file + ".");
    }
    return GPtr<GMimeStream>(g_mime_stream_mem_new_with_byte_array(g_byte_array_new_take(
        reinterpret_cast<guint8*>(contents), length)));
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

// One message to read: a whole file, or one message of an mbox.
struct MessageSource {
    // A string, not a path: a path keeps each of its components apart, which a list of a hundred
    // thousand messages pays for many times over.
    std::string file;
    bool read = false;  // for a file: the maildir's seen flag; an mbox message says it itself
    std::optional<MboxMessage> inMbox{};
    int number = 0;  // its place in the mbox
};

// The messages of the path, listed before any is read so that progress can tell how many remain.
class ImportPlan {
public:
    ImportPlan(const fs::path& path, ImportReport& report) : report_(report) {
        std::error_code error;
        if (!fs::is_directory(path, error)) {
            addFile(path, false);
        } else if (fs::is_directory(path / "cur", error) || fs::is_directory(path / "new", error)) {
            for (auto& file : filesIn(path / "new")) addMessageFile(std::move(file), false);
            for (auto& file : filesIn(path / "cur")) {
                const bool seen = flaggedSeen(file);
                addMessageFile(std::move(file), seen);
            }
        } else {
            for (auto& file : filesIn(path)) addFile(std::move(file), false);
        }
    }

    const std::vector<MessageSource>& messages() const { return messages_; }

private:
    void addFile(std::string file, bool read) {
        if (!startsLikeMbox(file)) return addMessageFile(std::move(file), read);
        int number = 0;
        for (const auto& message : mboxMessages(file)) messages_.push_back({file, false, message, ++number});
    }

    void addMessageFile(std::string file, bool read) {
        std::error_code error;
        if (fs::file_size(file, error) == 0 || error) {
            report_.skip(file, "byte 0", error ? error.message() : "the file is empty");
            return;
        }
        messages_.push_back({std::move(file), read});
    }

    // The message files of a folder in name order. A symbolic link is reported, never followed: it
    // may point out of the folder or at itself. Subfolders are passed over, as they always were.
    std::vector<std::string> filesIn(const fs::path& folder) {
        std::vector<std::string> files;
        std::vector<fs::path> links;
        std::error_code error;
        // The entry's type as the folder gives it, not looked up file by file.
        for (fs::directory_iterator entry(folder, error), end; !error && entry != end; entry.increment(error)) {
            const bool link = entry->is_symlink(error);
            const bool regular = !error && !link && entry->is_regular_file(error);
            const bool directory = !error && !link && !regular && entry->is_directory(error);
            if (error) break;
            if (link) links.push_back(entry->path());
            else if (regular) files.push_back(entry->path().string());
            else if (!directory) report_.skip(entry->path().string(), "byte 0", "not a regular file");
        }
        if (error) report_.skip(folder.string(), "the folder", error.message());
        std::sort(links.begin(), links.end());
        for (const auto& link : links) report_.skip(link.string(), "byte 0", "a symbolic link is not followed");
        std::sort(files.begin(), files.end());
        return files;
    }

    // The maildir flags after ":2,"; S is seen.
    static bool flaggedSeen(const std::string& file) {
        const std::string name = fs::path(file).filename().string();
        const auto info = name.rfind(":2,");
        return info != std::string::npos && name.find('S', info + 3) != std::string::npos;
    }

    ImportReport& report_;
    std::vector<MessageSource> messages_;
};

// One message read from its file, or why it could not be.
struct ReadMessage {
    std::optional<detail::MessageContent> content;
    bool seen = false;
    std::string position = "byte 0";
    std::string error{};
};

// Reads messages on the thread that asks; the mbox being read stays open while its messages
// follow one another.
class MessageReader {
public:
    ReadMessage read(const MessageSource& source) {
        ReadMessage result{.content = std::nullopt, .seen = source.read};
        try {
            if (!source.inMbox) {
                auto stream = fileInMemory(source.file);
                g_mime_parser_init_with_stream(parser_.get(), stream.get());
                GPtr<GMimeMessage> message(g_mime_parser_construct_message(parser_.get(), nullptr));
                result.content = detail::readMessage(message.get());
                return result;
            }
            const auto& [marker, start, end] = *source.inMbox;
            GPtr<GMimeStream> text(g_mime_stream_substream(mbox(source.file), start, std::max(start, end)));
            result.position = "message " + std::to_string(source.number) + " at byte " + std::to_string(marker);
            g_mime_parser_init_with_stream(parser_.get(), text.get());
            GPtr<GMimeMessage> message(g_mime_parser_construct_message(parser_.get(), nullptr));
            // The mailbox's own mark of a message read.
            const char* status = message ? g_mime_object_get_header(GMIME_OBJECT(message.get()), "Status") : nullptr;
            result.seen = status && std::string_view(status).find('R') != std::string_view::npos;
            result.content = detail::readMessage(message.get());
        } catch (const runtime::RuntimeError& e) {
            result.error = e.description();
        }
        return result;
    }

private:
    GMimeStream* mbox(const std::string& file) {
        if (!mbox_ || mboxFile_ != file) {
            mbox_ = openStream(file);
            mboxFile_ = file;
        }
        return mbox_.get();
    }

    GPtr<GMimeStream> mbox_;
    std::string mboxFile_;
    // One parser for every message, each read from its start.
    GPtr<GMimeParser> parser_{g_mime_parser_new()};
};

// Reads the messages of the plan on a thread of its own, a few ahead of the one being saved, so
// that parsing the next messages and storing this one overlap.
class ReadAhead {
public:
    explicit ReadAhead(const std::vector<MessageSource>& messages)
        : messages_(messages), thread_([this] { run(); }) {}

    ~ReadAhead() {
        {
            std::lock_guard lock(mutex_);
            stopping_ = true;
        }
        changed_.notify_all();
        thread_.join();
    }

    ReadAhead(const ReadAhead&) = delete;
    ReadAhead& operator=(const ReadAhead&) = delete;

    // The next message in the plan's order; call once per message.
    ReadMessage next() {
        std::unique_lock lock(mutex_);
        changed_.wait(lock, [this] { return !ready_.empty() || failure_; });
        if (ready_.empty()) std::rethrow_exception(failure_);
        ReadMessage message = std::move(ready_.front());
        ready_.pop_front();
        if (ready_.size() == Refill) changed_.notify_all();
        return message;
    }

private:
    // Enough to keep the saving side busy without holding much of a large mailbox in memory. A
    // full queue is filled again once half of it is taken, so that the threads seldom wake each
    // other.
    static constexpr std::size_t Ahead = 16;
    static constexpr std::size_t Refill = Ahead / 2;

    void run() {
        try {
            MessageReader reader;
            bool refilling = true;
            for (const auto& source : messages_) {
                ReadMessage message = reader.read(source);
                std::unique_lock lock(mutex_);
                if (ready_.size() >= Ahead) refilling = false;
                changed_.wait(lock, [&] { return refilling || ready_.size() <= Refill || stopping_; });
                refilling = true;
                if (stopping_) return;
                const bool wasEmpty = ready_.empty();
                ready_.push_back(std::move(message));
                if (wasEmpty) changed_.notify_all();
            }
        } catch (...) {
            std::lock_guard lock(mutex_);
            failure_ = std::current_exception();
            changed_.notify_all();
        }
    }

    const std::vector<MessageSource>& messages_;
    std::mutex mutex_;
    std::condition_variable changed_;
    std::deque<ReadMessage> ready_;
    std::exception_ptr failure_;
    bool stopping_ = false;
    std::thread thread_;  // last: it starts once the rest is ready
};

// Saves each message read as an item; one that cannot be read or saved is reported and the rest
// goes on.
class MailImporter {
public:
    MailImporter(const FolderPtr& folder, const MailImportOptions& options, ImportReport& report)
        : items_(folder->items()), options_(options), report_(report) {
        if (options.allowDuplicates) return;
        for (auto& id : folder->propertyTexts("InternetMessageID")) {
            if (!id.empty()) held_.insert(std::move(id));
        }
    }

    void save(ReadMessage message, const std::string& file) {
        if (!message.content) return report_.skip(file, message.position, message.error);
        try {
            const std::optional<std::string> id = message.content->messageId;
            const bool checked = id && !id->empty() && !options_.allowDuplicates;
            if (checked && held_.contains(*id)) {
                ++report_.duplicates;
                return;
            }
            ItemPtr item = detail::itemFromContent(std::move(*message.content), *items_);
            if (message.seen) item->setStored("UnRead", false);
            item->save();
            ++report_.imported;
            if (checked) held_.insert(*id);
        } catch (const runtime::RuntimeError& e) {
            report_.skip(file, message.position, e.description());
        }
    }

private:
    const ItemsPtr items_;  // held, not made again for every message
    const MailImportOptions& options_;
    ImportReport& report_;
    std::unordered_set<std::string> held_;
};

}  // namespace

ImportReport importMail(const fs::path& path, const FolderPtr& folder, const MailImportOptions& options) {
    detail::initMime();
    ImportReport report;
    std::error_code error;
    if (!fs::exists(path, error)) runtime::raise(runtime::err::FileNotFound, "There is no " + path.string() + ".");
    const ImportPlan plan(path, report);
    MailImporter importer(folder, options, report);
    const std::size_t total = plan.messages().size();
    std::size_t done = 0;
    // A killed import loses at most the messages since the last commit; a rerun passes over
    // those that came in. The commits reach the disk together, before the import returns.
    detail::StoreState::LateSync onDisk(*folder->state());
    detail::StoreState::Batch batch(*folder->state());
    ReadAhead reading(plan.messages());
    for (const auto& message : plan.messages()) {
        importer.save(reading.next(), message.file);
        if (options.progress) options.progress(++done, total);
    }
    batch.finish();
    onDisk.finish();
    return report;
}

ItemPtr mailFromText(std::string_view text, const FolderPtr& folder) {
    detail::initMime();
    GPtr<GMimeStream> stream(g_mime_stream_mem_new_with_buffer(text.data(), text.size()));
    GPtr<GMimeParser> parser(g_mime_parser_new_with_stream(stream.get()));
    GPtr<GMimeMessage> message(g_mime_parser_construct_message(parser.get(), nullptr));
    return detail::itemFromContent(detail::readMessage(message.get()), *folder->items());
}

}  // namespace outlook
