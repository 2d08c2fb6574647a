// A second process for the code generator's sharing test: in the installation ROOT, draws COUNT
// codes through its own foundation and prints them one per line.
//   common_test_code_drawer ROOT COUNT
#include "common/qm_quill.h"
#include "platform/win/installation.h"

#include <iostream>
#include <string>

int main(int argc, char** argv) {
    if (argc != 3) return 2;
    win::setInstallation(win::Installation(argv[1]));
    common::QMQuill quill(common::Component::MailTrack);
    if (!quill.openDatabase()) return 3;
    const int count = std::stoi(argv[2]);
    for (int i = 0; i < count; ++i) std::cout << quill.newUniqueCode() << "\n";
    return 0;
}
