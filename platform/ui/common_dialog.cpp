/*
 * Implements the file dialog control. ShowOpen and ShowSave build a request from the stored
 * properties and hand it to the desktop. A choice updates FileName and FileTitle. A cancel either
 * returns quietly or raises 32755, depending on CancelError.
 */
#include "platform/ui/common_dialog.h"

#include "platform/runtime/members.h"
#include "platform/ui/desktop.h"
#include "platform/ui/detail/names.h"
#include "platform/ui/errors.h"

namespace ui {

using runtime::Variant;

// Hidden from the start, since the dialog appears only through ShowOpen or ShowSave.
CommonDialog::CommonDialog() : Control("CommonDialog") { setVisible(false); }

void CommonDialog::showOpen() {
    // An empty DialogTitle falls back to "Open". Flags is stored but not part of the request.
    ask(FileRequest{FileRequest::Kind::Open, dialogTitle_.empty() ? "Open" : dialogTitle_, filter_, filterIndex_,
                    initDir_, fileName_, defaultExt_});
}

void CommonDialog::showSave() {
    ask(FileRequest{FileRequest::Kind::Save, dialogTitle_.empty() ? "Save As" : dialogTitle_, filter_, filterIndex_,
                    initDir_, fileName_, defaultExt_});
}

void CommonDialog::ask(const FileRequest& request) {
    auto chosen = desktop().chooseFile(request);
    if (!chosen) {
        // On a cancel FileName and FileTitle keep their previous values, whether or not an error
        // is raised.
        if (cancelError_) err::raise(err::DialogCancelled);
        return;
    }
    fileName_ = *chosen;
    auto slash = fileName_.find_last_of("\\/");
    // Splits after the last backslash or slash. For example, "C:\data\a.txt" gives "a.txt", and a
    // name with no separator is its own title.
    fileTitle_ = slash == std::string::npos ? fileName_ : fileName_.substr(slash + 1);
}

const runtime::MemberTable& CommonDialog::memberTable() const {
    // FileTitle has only a getter here, so it is read-only by name. The two Show methods take no
    // arguments.
    static const runtime::MemberTable table =
        runtime::Members<CommonDialog>(Control::memberTable())
            .property("FileName", &CommonDialog::fileName, &CommonDialog::setFileName)
            .property("FileTitle", &CommonDialog::fileTitle)
            .property("Filter", &CommonDialog::filter, &CommonDialog::setFilter)
            .property("FilterIndex", &CommonDialog::filterIndex, &CommonDialog::setFilterIndex)
            .property("DialogTitle", &CommonDialog::dialogTitle, &CommonDialog::setDialogTitle)
            .property("InitDir", &CommonDialog::initDir, &CommonDialog::setInitDir)
            .property("DefaultExt", &CommonDialog::defaultExt, &CommonDialog::setDefaultExt)
            .property("CancelError", &CommonDialog::cancelError, &CommonDialog::setCancelError)
            .property("Flags", &CommonDialog::flags, &CommonDialog::setFlags)
            .method("ShowOpen", &CommonDialog::showOpen, runtime::Arity{0, 0})
            .method("ShowSave", &CommonDialog::showSave, runtime::Arity{0, 0});
    return table;
}

}  // namespace ui
