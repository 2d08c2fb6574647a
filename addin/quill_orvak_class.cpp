/*
 * The main object's lifetime and file helpers: a quill for the mail add-in, the shared state's
 * pointer cleared on destruction, and a regular-file check.
 */
#include "addin/quill_orvak_class.h"

#include "addin/addin_state.h"

#include "common/directories.h"

#include <filesystem>

namespace addin {

QuillOrvakClass::QuillOrvakClass() : quill_(common::Component::MailAddin) {}

QuillOrvakClass::~QuillOrvakClass() {
    // Cleared only while the shared state still points at this object.
    if (addInState().main == this) addInState().main = nullptr;
}

void QuillOrvakClass::WriteComFile(std::string_view message) { quill_.writeComFile(message); }

bool QuillOrvakClass::fileExists(std::string_view windowsPath) const {
    // An unreadable path yields false instead of throwing.
    std::error_code ignored;
    return std::filesystem::is_regular_file(common::hostPath(windowsPath), ignored);
}

}  // namespace addin
