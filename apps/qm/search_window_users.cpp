/*
 * Gives the search window to a handler of its own, while every other window, question, file
 * request and progress report goes to the terminal person. Also finds an account or contact by
 * typing its name into the name picker.
 */
#include "apps/qm/search_window_users.h"

#include "common/form_names.h"
#include "controls/namectl/qm_name.h"
#include "platform/runtime/convert.h"
#include "platform/runtime/registry.h"
#include "platform/runtime/text.h"
#include "platform/ui/flex_grid.h"
#include "platform/ui/text_box.h"

#include <vector>

namespace qm {

void AtTheSearchWindow::actIn(ui::Form& window) {
    auto* search = dynamic_cast<searchdlg::SearchFrm*>(&window);
    if (search) actInSearch(*search);
    else person_.actIn(window);
}

void NamedRowPicker::actInSearch(searchdlg::SearchFrm& window) {
    std::vector<searchdlg::ShownRecord> named;
    for (const auto& record : window.shownRecords()) {
        // Both names are trimmed and compared without case, so " Acme " matches "ACME"; when no
        // row or several rows match, the window goes to the person.
        if (runtime::equalsNoCase(runtime::trim(record.name), runtime::trim(name_))) named.push_back(record);
    }
    if (named.size() != 1) return person_.actIn(window);
    window.get<ui::MSFlexGrid>("Sear__Grd").doubleClickCell(named.front().row, 2);
}

namespace {

FoundAccount recordOf(const std::string& name, int type) {
    auto picker = std::dynamic_pointer_cast<namectl::QMName>(
        runtime::registry().createObject(common::form::NamePickerClassId));
    picker->QMType = type;
    picker->Load();
    picker->nameBox().setText(name);
    picker->GetRecords();
    FoundAccount found{.id = runtime::textOrEmpty(picker->QMId), .name = picker->qmName()};
    picker->unloadForms();
    // An empty identifier after GetRecords means no record was found or none was picked.
    if (found.id.empty()) {
        throw UserError("no " + std::string(type == searchdlg::Account ? "account" : "contact") + " \"" + name +
                        "\" was found or chosen");
    }
    return found;
}

}  // namespace

FoundAccount accountOf(const std::string& name) { return recordOf(name, searchdlg::Account); }
FoundAccount contactOf(const std::string& name) { return recordOf(name, searchdlg::Contact); }

}  // namespace qm
