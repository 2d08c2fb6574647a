#pragma once
// A fresh folder under the system's temporary folder, removed with everything in it afterwards.

#include "testkit/error_of.h"

#include <cstdlib>
#include <filesystem>
#include <stdexcept>
#include <string>

namespace dao::testing {

class TempFolder {
public:
    TempFolder() {
        std::string pattern = (std::filesystem::temp_directory_path() / "qm-dao-XXXXXX").string();
        if (!mkdtemp(pattern.data())) throw std::runtime_error("cannot make a temporary folder");
        path_ = pattern;
    }
    ~TempFolder() {
        std::error_code ec;
        std::filesystem::remove_all(path_, ec);
    }
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;
    const std::filesystem::path& path() const { return path_; }
    std::filesystem::path operator/(const std::string& name) const { return path_ / name; }

private:
    std::filesystem::path path_;
};

using testkit::errorOf;

// The description of the run-time error a call raises, empty when it raises none.
template <class Call>
std::string descriptionOf(Call&& call) {
    try {
        call();
    } catch (const runtime::RuntimeError& e) {
        return e.description();
    }
    return {};
}

}  // namespace dao::testing
