#include "apps/qm/commands.h"

#include "platform/runtime/format.h"
#include "platform/runtime/locale.h"
#include "platform/win/clock.h"
#include "platform/win/installation.h"

#include <cstdlib>
#include <filesystem>
#include <iostream>

namespace qm {

namespace {

std::filesystem::path scratchRoot() {
    std::string pattern = (std::filesystem::temp_directory_path() / "quillmark-demo-XXXXXX").string();
    if (!mkdtemp(pattern.data())) throw UserError("cannot make a scratch folder for the demo");
    return pattern;
}

void runDemo() {
    win::Installation inst(scratchRoot());
    inst.createLayout();
    const runtime::Locale& locale = runtime::currentLocale();
    std::cout << "Quillmark demo in a scratch installation: " << inst.root().string() << "\n"
              << "  drive C:             " << inst.driveFolder('C').string() << "\n"
              << "  drive D:             " << inst.driveFolder('D').string() << "\n"
              << "  system directory     " << inst.systemDirectory() << " = "
              << inst.resolve(inst.systemDirectory()).string() << "\n"
              << "  your short date      " << locale.shortDate << "\n"
              << "  your time format     " << locale.longTime << "\n";
    runtime::DateValue now = win::now();
    std::string traceLog = "D:\\CM" + runtime::format(now, "yymmdd") + ".LOG";
    std::cout << "  now                  " << runtime::format(now, locale.shortDate) << " "
              << runtime::format(now, locale.longTime) << "\n"
              << "  today's trace log    " << traceLog << " = " << inst.resolve(traceLog).string() << "\n";
}

const CommandRegistration registration{"demo", [](CLI::App& app, const GlobalOptions&) {
    app.add_subcommand("demo", "Show Quillmark at work in a scratch installation")->callback(runDemo);
}};

}  // namespace
}  // namespace qm
