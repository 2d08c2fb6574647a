/*
 * Stores a chosen file and records it in two rows, and associateFile drives the order. copyBeside
 * writes a flushed temporary copy inside the store folder, and the claimed store name receives
 * that copy by rename. syncFolder then flushes the folder entry, a new code is issued, and
 * writeRows adds both rows in one indivisible step. A failure up to the rows removes whatever was
 * made and rethrows. Only afterwards does the seam run and a move delete the source. System-call
 * failures go through failed, which appends the errno text.
 */
#include "dialogs/associate/file_store.h"

#include "common/code_generator.h"
#include "common/store_names.h"
#include "platform/runtime/error.h"
#include "platform/win/clock.h"
#include "platform/win/installation.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <string_view>
#include <system_error>
#include <unistd.h>

namespace associate {

namespace {

namespace fs = std::filesystem;

// The accented Latin letters a person types most, each with its plain letters.
constexpr std::pair<std::string_view, std::string_view> PlainLetters[] = {
    {"à", "a"}, {"á", "a"}, {"â", "a"}, {"ã", "a"}, {"ä", "a"}, {"å", "a"}, {"æ", "ae"}, {"ç", "c"},
    {"è", "e"}, {"é", "e"}, {"ê", "e"}, {"ë", "e"}, {"ì", "i"}, {"í", "i"}, {"î", "i"}, {"ï", "i"},
    {"ñ", "n"}, {"ò", "o"}, {"ó", "o"}, {"ô", "o"}, {"õ", "o"}, {"ö", "o"}, {"ø", "o"}, {"ù", "u"},
    {"ú", "u"}, {"û", "u"}, {"ü", "u"}, {"ý", "y"}, {"ÿ", "y"}, {"ß", "ss"}, {"À", "A"}, {"Á", "A"},
    {"Â", "A"}, {"Ã", "A"}, {"Ä", "A"}, {"Å", "A"}, {"Æ", "AE"}, {"Ç", "C"}, {"È", "E"}, {"É", "E"},
    {"Ê", "E"}, {"Ë", "E"}, {"Ì", "I"}, {"Í", "I"}, {"Î", "I"}, {"Ï", "I"}, {"Ñ", "N"}, {"Ò", "O"},
    {"Ó", "O"}, {"Ô", "O"}, {"Õ", "O"}, {"Ö", "O"}, {"Ø", "O"}, {"Ù", "U"}, {"Ú", "U"}, {"Û", "U"},
    {"Ü", "U"}, {"Ý", "Y"},
};

// Gives the UTF-8 sequence length from its lead byte. A continuation byte (0x80–0xBF) counts as 1,
// so a stray one becomes a single "_".
std::size_t characterLength(unsigned char lead) {
    if (lead >= 0xF0) return 4;
    if (lead >= 0xE0) return 3;
    if (lead >= 0xC0) return 2;
    return 1;
}

// Reads errno, so it must run before anything that could change errno; this is why copyBeside
// saves and restores errno around its closes.
[[noreturn]] void failed(const std::string& what) {
    runtime::raise(runtime::err::PathFileAccess, what + ": " + std::strerror(errno) + ".");
}

// The source's bytes in a new temporary file of the folder, flushed to disk.
fs::path copyBeside(const fs::path& source, const fs::path& folder) {
    const int from = ::open(source.c_str(), O_RDONLY | O_CLOEXEC);
    if (from < 0) failed("Cannot read " + source.string());
    // The temporary sits inside the store folder so the later rename stays on one filesystem. Its
    // leading "." is a form safeStoreName never returns.
    std::string pattern = (folder / ".associating-XXXXXX").string();
    const int to = ::mkostemp(pattern.data(), O_CLOEXEC);
    if (to < 0) {
        ::close(from);
        failed("Cannot create a file in " + folder.string());
    }
    // mkostemp fills the X's in place, so pattern now holds the real file name.
    const fs::path temporary = pattern;
    char buffer[1 << 16];
    bool good = true;
    // A read of 0 ends the copy at end of file. A failed read is retried only on EINTR; any other
    // error stops the loop.
    for (ssize_t got; good && (got = ::read(from, buffer, sizeof buffer)) != 0;) {
        if (got < 0) {
            good = errno == EINTR;
            continue;
        }
        // Short writes carry on from the byte where they stopped.
        for (ssize_t written = 0; good && written < got;) {
            const ssize_t put = ::write(to, buffer + written, static_cast<std::size_t>(got - written));
            if (put < 0) good = errno == EINTR;
            else written += put;
        }
    }
    if (good) good = ::fsync(to) == 0;
    // Saved before the closes, which may change errno, so the message names the read, write or
    // fsync error.
    const int reason = errno;
    ::close(from);
    ::close(to);
    if (!good) {
        std::error_code ignored;
        fs::remove(temporary, ignored);
        errno = reason;
        failed("Cannot copy " + source.string());
    }
    return temporary;
}

// Flushes the folder so the rename itself survives a crash. A folder that cannot be opened skips
// this step without error.
void syncFolder(const fs::path& folder) {
    const int descriptor = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (descriptor < 0) return;
    ::fsync(descriptor);
    ::close(descriptor);
}

void writeRows(dao::Database& database, const Association& association, const std::string& code,
               const std::string& storeName) {
    database.RunIndivisibly([&] {
        // "1=2" matches no row, so the set opens empty and serves only for AddNew.
        auto history = database.CreateDynaset("Select * from QMAudit where 1=2");
        history->AddNew();
        const Owner& owner = association.owner;
        (*history)[owner.contact ? "Contact" : "Account"] = owner.name;
        (*history)[owner.contact ? "Contactid" : "Accountid"] = owner.id;
        (*history)["Type"] = std::string("Document");
        (*history)["Date"] = win::today();
        (*history)["Createdon"] = win::today();
        (*history)["Createdtime"] = win::timeOfDay();
        (*history)["Summary"] = association.title;
        (*history)["size"] = static_cast<double>(association.length);
        (*history)["entryid"] = code;
        history->Update();
        history->Close();
        auto attachment = database.CreateDynaset("select * from QMATTACHMENT where 1=2");
        attachment->AddNew();
        (*attachment)["EntryId"] = code;
        (*attachment)["AttachmentId"] = code;
        (*attachment)["OldFileName"] = association.title;
        (*attachment)["NewFileName"] = storeName;
        (*attachment)["FileSize"] = static_cast<double>(association.length);
        attachment->Update();
        attachment->Close();
    });
}

}  // namespace

// Takes only the text after the last "/", "\" or ":". For example, "..\..\evil.txt" keeps
// "evil.txt".
std::string safeStoreName(const std::string& fileTitle) {
    const auto separator = fileTitle.find_last_of("/\\:");
    const std::string_view last =
        separator == std::string::npos ? std::string_view(fileTitle) : std::string_view(fileTitle).substr(separator + 1);
    std::string plain;
    for (std::size_t i = 0; i < last.size();) {
        const auto byte = static_cast<unsigned char>(last[i]);
        // The min keeps a sequence cut short at the end from reading past the string.
        const std::size_t length = std::min(characterLength(byte), last.size() - i);
        const std::string_view character = last.substr(i, length);
        i += length;
        // Each non-ASCII sequence is looked up whole. One missing from the table becomes one "_",
        // so the three-byte "报" gives "_".
        if (byte >= 0x80) {
            std::string_view replacement = "_";
            for (const auto& [accented, letters] : PlainLetters) {
                if (accented == character) replacement = letters;
            }
            plain += replacement;
        } else if (byte < 32 || byte == 127 || byte == '"' || byte == '\'' || byte == '`') {
            continue;
        } else if (std::string_view("<>|?*$;&!").find(static_cast<char>(byte)) != std::string_view::npos) {
            plain += '_';
        } else if (byte == '.' && !plain.empty() && plain.back() == '.') {
            continue;  // ".." never survives
        } else {
            plain += static_cast<char>(byte);
        }
    }
    while (!plain.empty() && std::string_view("-. ").find(plain.front()) != std::string_view::npos) plain.erase(0, 1);
    while (!plain.empty() && (plain.back() == '.' || plain.back() == ' ')) plain.pop_back();
    // "....txt" shrinks to ".txt" and then loses its leading dot to give "txt". "\"\"" loses both
    // quotes and falls back to "document".
    return plain.empty() ? "document" : plain;
}

StoredFile associateFile(dao::Database& database, const std::string& dataDrive, const Association& association,
                         const std::function<void()>& beforeRemoval) {
    // The folder is an installation path with backslashes; resolve maps it to the host path.
    const std::string folder = dataDrive + "\\Documents\\";
    const fs::path hostFolder = win::installation().resolve(folder);
    std::error_code ignored;
    fs::create_directories(hostFolder, ignored);  // a failure shows when copying
    // The copy is made before any name is claimed, so an unreadable source claims nothing.
    const fs::path temporary = copyBeside(association.source, hostFolder);
    const std::string plain = safeStoreName(association.title);
    fs::path file;
    std::string storeName, code;
    try {
        const auto claimed = common::claimStoreName(folder, plain);
        file = claimed.file;
        storeName = claimed.name;
        // rename replaces whatever is at the claimed path in one step, so the store never shows a
        // partly written file.
        if (::rename(temporary.c_str(), file.c_str()) != 0) failed("Cannot store " + folder + storeName);
        syncFolder(hostFolder);
        code = common::newUniqueCode(&database);
        // An empty code or "-1" is refused before any row is written.
        if (code.empty() || code == "-1") runtime::raise(runtime::err::ObjectNotSet, "No code could be issued.");
        writeRows(database, association, code, storeName);
    } catch (...) {
        // After a successful rename the temporary is gone, and this removal fails quietly.
        fs::remove(temporary, ignored);
        if (!file.empty()) fs::remove(file, ignored);
        throw;
    }
    // From here the copy is recorded and stays, whatever happens to the chosen file.
    if (beforeRemoval) beforeRemoval();
    // If the removal fails, the error still names the store name, because the copy and both rows
    // stay.
    if (association.move && !fs::remove(association.source, ignored)) {
        errno = ignored.value();
        failed("Stored as " + storeName + ", but cannot remove " + association.source.string());
    }
    return {.code = code, .storeName = storeName};
}

}  // namespace associate
