#pragma once
// Associate: "Associate file to". The user picks a file with the file chooser, an account or a
// contact with the name picker (or the search window) and whether the file is copied or moved
// into the attachment store; OK stores it with its rows and closes the window.

#include "dialogs/associate/file_store.h"
#include "platform/dao/dao.h"
#include "platform/runtime/event.h"
#include "platform/ui/form.h"

#include <optional>
#include <string>
#include <vector>

namespace ui {
class ComboBox;
class CommandButton;
class CommonDialog;
class Label;
class OptionButton;
class TextBox;
}  // namespace ui

namespace namectl {
class QMName;
}

namespace associate {

class Associate : public ui::Form {
public:
    Associate(std::string dataDrive, dao::DatabasePtr database);
    ~Associate() override;

    // The file stored by OK, when one was.
    const std::optional<StoredFile>& stored() const { return stored_; }
    // Why the last OK stored nothing, when storing failed (the window shows no message then).
    const std::string& failure() const { return failure_; }

private:
    void opening();
    void chooseFile();
    void typeChanged();
    void pickerLeft();
    void advancedSearch();
    void associateChosen();
    void refuseFile(const char* message);
    void close();
    bool contactChosen() const;

    std::string dataDrive_;
    dao::DatabasePtr database_;
    std::string path_, title_;
    std::uintmax_t length_ = 0;
    std::optional<StoredFile> stored_;
    std::string failure_;
    ui::TextBox& file_;
    ui::CommandButton& chooser_;
    ui::CommonDialog& dialog_;
    ui::Label& date_;
    ui::Label& size_;
    ui::Label& unit_;
    ui::ComboBox& type_;
    namectl::QMName& picker_;
    ui::CommandButton& search_;
    ui::OptionButton& copy_;
    ui::OptionButton& move_;
    ui::CommandButton& okay_;
    ui::CommandButton& close_;
    std::vector<runtime::Connection> connections_;
};

}  // namespace associate
