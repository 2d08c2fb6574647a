#include "db/password.h"

#include <array>
#include <cstdlib>

namespace db {

namespace {

// The characters of the shipped password, each code turned with the mask, as the original
// assembled its password from a table of character codes.
constexpr unsigned char Mask = 0x5A;
constexpr std::array<unsigned char, 7> Codes = {0x0C, 0x2B, 0x6D, 0x37, 0x08, 0x68, 0x22};

}  // namespace

std::string defaultPassword() {
    std::string password;
    for (unsigned char code : Codes) password += static_cast<char>(code ^ Mask);
    return password;
}

std::optional<std::string> passwordSetting() {
    const char* setting = std::getenv("QUILLMARK_DB_PASSWORD");
    if (setting && *setting) return std::string(setting);
    return std::nullopt;
}

std::string databasePassword() { return passwordSetting().value_or(defaultPassword()); }

std::string connectText(std::string_view password) { return ";pwd =" + std::string(password); }

}  // namespace db
