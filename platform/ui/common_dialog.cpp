#include "platform/ui/common_dialog.h"
#include "platform/runtime/text.h"
#include "platform/runtime/convert.h"

#include "platform/ui/desktop.h"
#include "platform/ui/detail/names.h"
#include "platform/ui/errors.h"

namespace ui {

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
    if (runtime::equalsNoCase(name, "FileName")) return fileName_;
    if (runtime::equalsNoCase(name, "FileTitle")) return fileTitle_;
    if (runtime::equalsNoCase(name, "Filter")) return filter_;
    if (runtime::equalsNoCase(name, "FilterIndex")) return filterIndex_;
    if (runtime::equalsNoCase(name, "DialogTitle")) return dialogTitle_;
    if (runtime::equalsNoCase(name, "InitDir")) return initDir_;
    if (runtime::equalsNoCase(name, "DefaultExt")) return defaultExt_;
    if (runtime::equalsNoCase(name, "CancelError")) return cancelError_;
    if (runtime::equalsNoCase(name, "Flags")) return static_cast<std::int64_t>(flags_);
    return Control::getProperty(name);
}

void CommonDialog::setProperty(std::string_view name, const Variant& value) {
    if (runtime::equalsNoCase(name, "FileName")) return setFileName(runtime::toText(value));
    if (runtime::equalsNoCase(name, "Filter")) return setFilter(runtime::toText(value));
    if (runtime::equalsNoCase(name, "FilterIndex")) return setFilterIndex(static_cast<int>(runtime::toLong(value)));
    if (runtime::equalsNoCase(name, "DialogTitle")) return setDialogTitle(runtime::toText(value));
    if (runtime::equalsNoCase(name, "InitDir")) return setInitDir(runtime::toText(value));
    if (runtime::equalsNoCase(name, "DefaultExt")) return setDefaultExt(runtime::toText(value));
    if (runtime::equalsNoCase(name, "CancelError")) return setCancelError(runtime::toBoolean(value));
    if (runtime::equalsNoCase(name, "Flags")) return setFlags(runtime::toLong(value));
    Control::setProperty(name, value);
}

Variant CommonDialog::invoke(std::string_view method, std::vector<Variant>& args) {
    if (runtime::equalsNoCase(method, "ShowOpen") && args.empty()) {
        showOpen();
        return {};
    }
    if (runtime::equalsNoCase(method, "ShowSave") && args.empty()) {
        showSave();
        return {};
    }
    return Control::invoke(method, args);
}

}  // namespace ui
