/*
 * Runs one association. If the first-start marker exists in the system directory, only a notice is
 * shown. Otherwise the search and name-picker window classes are registered, the component
 * database is loaded, and the Associate window is shown modally. The result carries whatever that
 * window's OK stored, or why storing failed.
 */
#include "dialogs/associate/associate_program.h"

#include "common/component_database.h"
#include "common/configuration.h"
#include "common/directories.h"
#include "common/harmless_failures.h"
#include "common/qm_quill.h"
#include "controls/namectl/qm_name.h"
#include "dialogs/associate/associate_form.h"
#include "dialogs/searchdlg/search_engine.h"
#include "platform/ui/message_box.h"
#include "platform/win/installation.h"

#include <filesystem>

namespace associate {

namespace {

constexpr const char* AwaitingConfiguration = "Please configure Quillmark by signing on to MS Outlook";

// An error while checking for the marker counts as no marker, so the window still opens.
bool awaitingConfiguration() {
    std::error_code ignored;
    return std::filesystem::exists(
        win::installation().resolve(common::systemDirectory() + "\\" + common::FirstStartMarker), ignored);
}

}  // namespace

ProgramRun runProgram() {
    ProgramRun run;
    if (awaitingConfiguration()) {
        ui::msgBox(AwaitingConfiguration, ui::vbInformation, "Quillmark");
        return run;
    }
    // Both classes are registered before the window is built.
    searchdlg::registerSearchEngineClass();
    namectl::registerQMNameClass();
    common::QMQuill quill(common::Component::Associate);
    common::ComponentDatabase database(quill);
    common::endQuietly([&] {
        common::passHarmless([&] { database.load(); });
        Associate window(quill.dataDrive(), quill.database());
        window.show(ui::vbModal);
        // Results are copied while the window object still exists inside the lambda.
        run.stored = window.stored();
        run.failure = window.failure();
    });
    return run;
}

}  // namespace associate
