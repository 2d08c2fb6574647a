// associate: the file association program, as the add-in's "Associate Documents" starts it. The
// installation is the one QUILLMARK_ROOT names (else the user's); the person at the terminal acts
// in the window and answers its messages.
#include "dialogs/associate/associate_program.h"
#include "platform/ui/desktop.h"
#include "platform/ui/terminal_user.h"
#include "platform/win/installation.h"

#include <exception>
#include <iostream>

int main() {
    try {
        win::ScopedInstallation scope(win::Installation(win::Installation::chooseRoot(std::nullopt)));
        ui::TerminalUser person(ui::TerminalOptions{}, ui::Terminal::standard());
        ui::ScopedDesktop desktop(person);
        const associate::ProgramRun run = associate::runProgram();
        if (run.stored) std::cout << "Stored as " << run.stored->storeName << "\n";
        if (!run.failure.empty()) {
            std::cerr << "associate: " << run.failure << "\n";
            return 1;
        }
        return 0;
    } catch (const std::exception& failure) {
        std::cerr << "associate: " << failure.what() << "\n";
        return 1;
    }
}
