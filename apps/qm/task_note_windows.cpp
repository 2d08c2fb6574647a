/*
 * Fills two add-in windows on the person's behalf. The task window gets its start day, its time
 * and a duration in minutes. The notes window gets an owner type and a name. Any other window goes
 * to the inherited picker's actIn.
 */
#include "apps/qm/task_note_windows.h"

#include "controls/namectl/qm_name.h"
#include "platform/runtime/convert.h"
#include "platform/ui/buttons.h"
#include "platform/ui/date_picker.h"
#include "platform/ui/form.h"
#include "platform/ui/list_controls.h"
#include "platform/ui/text_box.h"

namespace qm {

void AtTheTaskWindow::actIn(ui::Form& window) {
    if (window.name() != "ExTaskForm") return NamedRowPicker::actIn(window);
    if (times_.day) window.get<ui::DTPicker>("Stdt__Pkr").pick(*times_.day);
    if (times_.time) window.get<ui::DTPicker>("Sttm__Pkr").pick(*times_.time);
    auto& duration = window.get<ui::TextBox>("Dura__Txt");
    duration.setText("");
    duration.setFocus();
    // The box is emptied and focused first, so the typed minutes replace whatever it held.
    duration.type(std::to_string(times_.minutes));
    window.get<ui::ComboBox>("Unit__Com").choose("minutes");
    window.get<ui::CommandButton>("Okay__Cmd").click();
}

void AtTheNotesWindow::actIn(ui::Form& window) {
    if (window.name() != "Notesassociation") return NamedRowPicker::actIn(window);
    window.get<ui::ComboBox>("Type__Com").choose(owner_.contact ? "Contact" : "Account");
    auto& picker = window.get<namectl::QMName>("Srch__Txt");
    picker.nameBox().setFocus();
    picker.nameBox().type(owner_.name);
    window.pressTab();
    // Tabbing out lets the picker look up the typed name. An empty QMId means no match was found,
    // so nothing is taken.
    if (!runtime::textOrEmpty(picker.QMId).empty()) {
        taken_ = picker.qmName();
        window.get<ui::CommandButton>("Okay__Cmd").click();
        // If the window is still open after OK, the attachment did not go through and attached_
        // stays false.
        attached_ = !window.visible();
    }
    // On every path, a window still open at this point is left through Dnat__Cmd.
    if (window.visible()) window.get<ui::CommandButton>("Dnat__Cmd").click();
}

}  // namespace qm
