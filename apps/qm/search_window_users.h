#pragma once
// People who act in the search window in a way of their own (questions and any other window go to
// the person at the terminal), and an account found as a person finds it with the name picker.

#include "apps/qm/options.h"
#include "dialogs/searchdlg/search_form.h"
#include "platform/ui/user.h"

#include <optional>
#include <string>

namespace qm {

class AtTheSearchWindow : public ui::User {
public:
    explicit AtTheSearchWindow(ui::User& person) : person_(person) {}

    int answer(const ui::MessageBox& box) override { return person_.answer(box); }
    std::optional<std::string> chooseFile(const ui::FileRequest& request) override { return person_.chooseFile(request); }
    void seeProgress(const ui::Progress& progress) override { person_.seeProgress(progress); }
    void actIn(ui::Form& window) override;

protected:
    virtual void actInSearch(searchdlg::SearchFrm& window) = 0;
    ui::User& person_;
};

// The person who typed a whole name into the name picker: in the search window it opens for
// several accounts, the one row of exactly that name is theirs; any other pick is the terminal's.
class NamedRowPicker : public AtTheSearchWindow {
public:
    NamedRowPicker(ui::User& person, std::string name) : AtTheSearchWindow(person), name_(std::move(name)) {}

private:
    void actInSearch(searchdlg::SearchFrm& window) override;
    std::string name_;
};

struct FoundAccount {
    std::string id, name;
};

// The account, found as a person finds it: typed into the name picker, which takes a unique
// prefix at once and otherwise asks for a pick in the search window. None is a UserError.
FoundAccount accountOf(const std::string& typed);
inline std::string accountIdOf(const std::string& name) { return accountOf(name).id; }
// The same for a contact, typed into a contact name picker.
FoundAccount contactOf(const std::string& typed);

}  // namespace qm
