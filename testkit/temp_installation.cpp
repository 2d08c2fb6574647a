/*
 * Makes a unique temporary root, installs it for the object's lifetime, lays out its folders, and
 * deletes the tree afterwards.
 */
#include "testkit/temp_installation.h"

#include <cstdlib>
#include <stdexcept>

namespace testkit {

std::filesystem::path TempInstallation::makeRoot() {
    std::string pattern = (std::filesystem::temp_directory_path() / "qm-test-root-XXXXXX").string();
    // mkdtemp replaces the XXXXXX in place, so the returned pattern is the name of the folder it
    // created.
    if (!mkdtemp(pattern.data())) throw std::runtime_error("cannot make a temporary installation root");
    return pattern;
}

TempInstallation::TempInstallation() : installation_(makeRoot()), scope_(installation_) {
    installation_.createLayout();
}

TempInstallation::~TempInstallation() {
    // Removal failures are ignored, so a destructor never throws.
    std::error_code ignored;
    std::filesystem::remove_all(installation_.root(), ignored);
}

}  // namespace testkit
