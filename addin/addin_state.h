#pragma once
// What the add-in's handlers share across the process: the flags that make handlers stand aside
// while a modal window pumps events, and the values start-up settles. One per process.

#include "addin/mail_pass_tally.h"

#include <functional>
#include <string>

namespace addin {

// Which new-mail pass runs: the one after NewMail (and at start-up) or the toolbar's.
enum class MailPass { Arrival, Command };

struct AddInState {
    std::string productTitle = "Quillmark";
    std::string progId;
    std::string profileUser;
    std::string salespersonCode;
    std::string salespersonName;
    std::string dateFormat;
    std::string startupCode;

    bool synchronisingNow = false;
    bool newMailRunning = false;
    // While a mail is being sent no new-mail pass starts.
    bool sending = false;
    // Set as a pass or a send starts; the conflict message shows only while it stays set.
    bool conflictMessageAllowed = false;
    // Items met in conflict during the pass.
    int conflictCount = 0;
    bool statusWindowLoaded = false;
    bool statusMayClose = false;
    // After start-up every arrival pass only marks new mail for later.
    bool deferArrivals = false;
    bool explorerOnNonFolder = false;
    bool mailRunFromButton = false;
    bool taskFromToolbar = false;
    bool createAccountMark = false;
    bool createContactMark = false;
    bool createActivityMark = false;
    // What the last new-mail pass did, by outcome, for whoever pressed Process Mails.
    MailPassTally lastPass;
};

AddInState& addInState();

}  // namespace addin
