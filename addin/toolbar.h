#pragma once
// The add-in's commands in the main window: four temporary menu entries and the toolbar
// "Quillmark", whose buttons are found again by tag so that they never pile up.

#include "platform/outlook/session/command_bars.h"

#include <string>
#include <string_view>

namespace addin {

inline constexpr std::string_view ToolbarName = "Quillmark";

struct MenuEntries {
    outlook::CommandBarControlPtr synchronize, associateDocument, help, about;
};

struct ToolbarButtons {
    outlook::CommandBarControlPtr showTaskOnCal, createAccount, createContact, createAppointment, callNewMail;
};

// The button of the bar whose tag is the given one, else a new one set up as given. Errors of
// each step are passed over, so the result may be nullptr or only partly set up.
outlook::CommandBarControlPtr CreateAddInCommandBarButton(const std::string& progId, const outlook::CommandBarPtr& bar,
                                                          const std::string& caption, const std::string& tag,
                                                          const std::string& toolTip, int faceId, bool beginGroup,
                                                          outlook::ButtonStyle style);

MenuEntries addMenuEntries(outlook::CommandBars& bars, const std::string& productTitle);
// An existing toolbar is emptied and refilled.
ToolbarButtons Create_ToolBar(outlook::CommandBars& bars, const std::string& progId);
// The toolbar deleted and the File-menu entries hidden.
void removeCommands(outlook::CommandBars& bars, const MenuEntries& entries);

}  // namespace addin
