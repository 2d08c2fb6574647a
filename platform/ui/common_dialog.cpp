#include "platform/ui/common_dialog.h"

#include "platform/ui/desktop.h"
#include "platform/ui/detail/names.h"
#include "platform/ui/detail/variant_values.h"
#include "platform/ui/errors.h"

namespace ui {

using detail::sameName;
using runtime::Variant;

CommonDialog::CommonDialog() : Control("CommonDialog") { setVisible(false); }

void CommonDialog::showOpen() {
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
        if (cancelError_) err::raise(err::DialogCancelled);
        return;
    }
    fileName_ = *chosen;
    auto slash = fileName_.find_last_of("\\/");
    fileTitle_ = slash == std::string::npos ? fileName_ : fileName_.substr(slash + 1);
}

Variant CommonDialog::getProperty(std::string_view name) {
    if (sameName(name, "FileName")) return fileName_;
    if (sameName(name, "FileTitle")) return fileTitle_;
    if (sameName(name, "Filter")) return filter_;
    if (sameName(name, "FilterIndex")) return filterIndex_;
    if (sameName(name, "DialogTitle")) return dialogTitle_;
    if (sameName(name, "InitDir")) return initDir_;
    if (sameName(name, "DefaultExt")) return defaultExt_;
    if (sameName(name, "CancelError")) return cancelError_;
    if (sameName(name, "Flags")) return static_cast<std::int64_t>(flags_);
    return Control::getProperty(name);
}

void CommonDialog::setProperty(std::string_view name, const Variant& value) {
    if (sameName(name, "FileName")) return setFileName(detail::textOf(value));
    if (sameName(name, "Filter")) return setFilter(detail::textOf(value));
    if (sameName(name, "FilterIndex")) return setFilterIndex(static_cast<int>(detail::longOf(value)));
    if (sameName(name, "DialogTitle")) return setDialogTitle(detail::textOf(value));
    if (sameName(name, "InitDir")) return setInitDir(detail::textOf(value));
    if (sameName(name, "DefaultExt")) return setDefaultExt(detail::textOf(value));
    if (sameName(name, "CancelError")) return setCancelError(detail::boolOf(value));
    if (sameName(name, "Flags")) return setFlags(detail::longOf(value));
    Control::setProperty(name, value);
}

Variant CommonDialog::invoke(std::string_view method, std::vector<Variant>& args) {
    if (sameName(method, "ShowOpen") && args.empty()) {
        showOpen();
        return {};
    }
    if (sameName(method, "ShowSave") && args.empty()) {
        showSave();
        return {};
    }
    return Control::invoke(method, args);
}

}  // namespace ui
