#pragma once
// The common file dialog: ShowOpen and ShowSave ask the user at the desktop for a file. A choice
// sets FileName (the full path) and FileTitle (the name alone); a cancel leaves them and, with
// CancelError on, raises 32755.

#include "platform/ui/control.h"

#include <string>

namespace ui {

struct FileRequest;

class CommonDialog : public Control {
public:
    CommonDialog();

    const std::string& fileName() const { return fileName_; }
    void setFileName(std::string name) { fileName_ = std::move(name); }
    const std::string& fileTitle() const { return fileTitle_; }
    const std::string& filter() const { return filter_; }
    void setFilter(std::string filter) { filter_ = std::move(filter); }
    int filterIndex() const { return filterIndex_; }
    void setFilterIndex(int index) { filterIndex_ = index; }
    const std::string& dialogTitle() const { return dialogTitle_; }
    void setDialogTitle(std::string title) { dialogTitle_ = std::move(title); }
    const std::string& initDir() const { return initDir_; }
    void setInitDir(std::string dir) { initDir_ = std::move(dir); }
    const std::string& defaultExt() const { return defaultExt_; }
    void setDefaultExt(std::string ext) { defaultExt_ = std::move(ext); }
    bool cancelError() const { return cancelError_; }
    void setCancelError(bool on) { cancelError_ = on; }
    long flags() const { return flags_; }
    void setFlags(long flags) { flags_ = flags; }

    void showOpen();
    void showSave();

protected:
    const runtime::MemberTable& memberTable() const override;

private:
    void ask(const FileRequest& request);

    std::string fileName_;
    std::string fileTitle_;
    std::string filter_;
    int filterIndex_ = 1;
    std::string dialogTitle_;
    std::string initDir_;
    std::string defaultExt_;
    bool cancelError_ = false;
    long flags_ = 0;
};

}  // namespace ui
