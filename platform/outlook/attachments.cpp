/*
 * Attachments of an item. Added content is kept in pending_ until the store, a friend, writes it
 * and sets id_. Until then content() returns those bytes; afterwards it asks the store state by
 * id. Every name, given on add or on rename, is reduced by plainFileName. Files are read and
 * written at paths resolved through win::installation(). When a stored attachment is removed, the
 * collection records its id in removed_.
 */
#include "platform/outlook/attachments.h"

#include "platform/outlook/detail/owner.h"
#include "platform/outlook/detail/store_state.h"
#include "platform/outlook/item.h"
#include "platform/runtime/members.h"
#include "platform/runtime/text.h"
#include "platform/win/installation.h"

#include <cerrno>
#include <cstring>
#include <fstream>
#include <iterator>

namespace outlook {

using detail::ownerOf;

std::string plainFileName(std::string_view name) {
    // Both "/" and "\\" count as separators: "C:\\docs\\a?b.txt" leaves "a?b.txt", which becomes
    // "a_b.txt" below.
    const auto lastSeparator = name.find_last_of("/\\");
    std::string_view last = lastSeparator == std::string_view::npos ? name : name.substr(lastSeparator + 1);
    // A drive prefix is checked only in the first two characters of the last part.
    if (last.size() >= 2 && last[1] == ':') last.remove_prefix(2);  // "C:evil.txt"
    std::string plain;
    for (char c : last) {
        const auto byte = static_cast<unsigned char>(c);
        // Control characters are dropped rather than replaced.
        if (byte < 32 || byte == 127) continue;
        plain += std::string_view("<>:\"|?*").find(c) != std::string_view::npos ? '_' : c;
    }
    // Windows drops trailing dots and blanks; a name made of them alone is no name.
    plain = runtime::trim(plain);
    while (!plain.empty() && (plain.back() == '.' || plain.back() == ' ')) plain.pop_back();
    // ".." is trimmed and loses its trailing dots, which leaves nothing, so it becomes
    // "attachment".
    return plain.empty() ? "attachment" : plain;
}

Attachment::Attachment(std::weak_ptr<Item> owner, detail::StatePtr state)
    : owner_(std::move(owner)), state_(std::move(state)) {}

void Attachment::setDisplayName(std::string_view name) {
    auto item = ownerOf(owner_);
    // A rename is reduced as well, so "a/b.txt" becomes "b.txt".
    displayName_ = plainFileName(name);
    item->markChanged();
}

std::size_t Attachment::index() const {
    auto item = ownerOf(owner_);
    const auto& list = item->attachments()->list();
    // The position is found by identity in the owner's list and is 1-based. An attachment not in
    // that list raises ObjectInvalid.
    for (std::size_t i = 0; i < list.size(); ++i) {
        if (list[i].get() == this) return i + 1;
    }
    runtime::raise(runtime::err::ObjectInvalid);
}

std::vector<unsigned char> Attachment::content() const {
    ownerOf(owner_);
    // Content not yet stored is returned from memory as a copy.
    if (pending_) return *pending_;
    return state_->attachmentContent(id_);
}

void Attachment::saveAsFile(std::string_view windowsPath) const {
    // The content is read before any file is opened, so a gone item raises without creating or
    // truncating the target.
    const std::vector<unsigned char> bytes = content();
    const std::filesystem::path target = win::installation().resolve(windowsPath);
    // The stream leaves the system's reason in errno.
    const auto cannotWrite = [&](int number) {
        runtime::raise(number, "Cannot write " + std::string(windowsPath) + ": " + std::strerror(errno) + ".");
    };
    // errno is cleared so that the message reports a reason from this open or write.
    errno = 0;
    std::ofstream out(target, std::ios::binary | std::ios::trunc);
    // A failed open raises PathNotFound; a failed write or close raises PathFileAccess. trunc
    // overwrites an existing file.
    if (!out) cannotWrite(runtime::err::PathNotFound);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    out.close();
    if (!out) cannotWrite(runtime::err::PathFileAccess);
}

void Attachment::remove() {
    auto item = ownerOf(owner_);
    // The attachment is removed by its current position in the item's list.
    item->attachments()->remove(index());
}

runtime::Variant Attachment::getProperty(std::string_view name) {
    ownerOf(owner_);
    return Object::getProperty(name);
}

const runtime::MemberTable& Attachment::memberTable() const {
    static const runtime::MemberTable table =
        runtime::Members<Attachment>()
            .property("FileName", &Attachment::fileName)
            .property("DisplayName", &Attachment::displayName, &Attachment::setDisplayName)
            .property("Type", &Attachment::type)
            .property("Size", &Attachment::size)
            .property("Index", &Attachment::index)
            .property("Position", &Attachment::index)
            .property("PathName", [](Attachment&) { return std::string(); })
            .method("SaveAsFile", &Attachment::saveAsFile)
            .method("Delete", &Attachment::remove);
    return table;
}

AttachmentPtr Attachments::add(std::string_view windowsPath, AttachmentType type, std::string_view displayName) {
    ownerOf(owner_);
    const std::filesystem::path source = win::installation().resolve(windowsPath);
    std::ifstream in(source, std::ios::binary);
    // A file that cannot be opened raises FileNotFound before anything is added.
    if (!in) runtime::raise(runtime::err::FileNotFound, "Cannot read " + std::string(windowsPath) + ".");
    // The extra parentheses keep this a vector built from the stream, not a function declaration.
    std::vector<unsigned char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // The full path is passed on, and addContent reduces it to the plain name.
    return addContent(std::string(windowsPath), std::move(bytes), displayName, type);
}

AttachmentPtr Attachments::addContent(std::string_view fileName, std::vector<unsigned char> content,
                                      std::string_view displayName, AttachmentType type) {
    auto item = ownerOf(owner_);
    auto attachment = std::make_shared<Attachment>(owner_, state_);
    attachment->type_ = type;
    attachment->fileName_ = plainFileName(fileName);
    // Without a display name both names are the plain file name: "C:\\x\\r.pdf" gives "r.pdf"
    // twice.
    attachment->displayName_ = displayName.empty() ? attachment->fileName_ : plainFileName(displayName);
    // The size is taken before the bytes are moved into pending_.
    attachment->size_ = static_cast<std::int64_t>(content.size());
    attachment->pending_ = std::move(content);
    list_.push_back(attachment);
    item->markChanged();
    return attachment;
}

void Attachments::removing(const Attachment& attachment) {
    // An id of 0 means the attachment was never stored, so there is nothing to drop at save.
    if (attachment.id_ != 0) removed_.push_back(attachment.id_);
}

const runtime::MemberTable& Attachments::memberTable() const {
    static const runtime::MemberTable table =
        runtime::Members<Attachments>(ChildCollection::memberTable())
            .method("Add", [](Attachments& attachments, runtime::Arguments& args) {
                // Argument 1 is the type, defaulting to ByValue, and argument 3 is the display
                // name; argument 2 is not read.
                const auto type = args.passed<AttachmentType>(1).value_or(AttachmentType::ByValue);
                const std::string display = args.passed<std::string>(3).value_or(std::string());
                return attachments.add(args.required<std::string>(0), type, display);
            });
    return table;
}

}  // namespace outlook
