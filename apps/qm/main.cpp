#include <CLI/CLI.hpp>

#include <iostream>

int main(int argc, char** argv) {
    CLI::App app{"qm: Quillmark from the command line", "qm"};
    app.set_version_flag("--version", std::string("qm ") + QM_VERSION);
    CLI11_PARSE(app, argc, argv);
    return 0;
}
