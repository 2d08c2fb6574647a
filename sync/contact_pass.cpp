/*
 * Copies each contact of the default contacts folder into the qmContact table, and gives each
 * contact's company an account row and an item in an accounts folder beside it. A pass first
 * teaches both folders their user fields, then records the contacts' entry ids and walks that list
 * through BatchedWrites, so that rows and saves commit in batches. A contact the table does not
 * know is replaced by a new item made from the system's contact form, carrying a newly drawn code,
 * and its row records the new item's entry id. A known contact only has its row refreshed and,
 * when it has a company, its account fields set. step sorts errors into those that pass over a
 * step, conflicts that are counted for each contact, and those that end the pass.
 */
#include "sync/contact_pass.h"

#include "common/code_generator.h"
#include "common/form_names.h"
#include "common/directories.h"
#include "db/sql_text.h"
#include "platform/outlook/actions.h"
#include "platform/dao/dao.h"
#include "platform/outlook/folder.h"
#include "platform/outlook/item.h"
#include "platform/outlook/items.h"
#include "platform/outlook/links.h"
#include "platform/outlook/namespace.h"
#include "platform/outlook/property_catalog.h"
#include "platform/outlook/session/application.h"
#include "platform/outlook/session/form_template.h"
#include "platform/outlook/user_properties.h"
#include "platform/runtime/convert.h"
#include "platform/runtime/skip.h"
#include "platform/runtime/text.h"
#include "platform/ui/desktop.h"
#include "platform/ui/message_box.h"
#include "sync/batched_writes.h"
#include "sync/sync_window.h"

#include <optional>
#include <set>
#include <vector>

namespace mailsync {

namespace {

namespace err = runtime::err;

// Shown once at the end of a pass that met at least one conflict.
constexpr const char* ConflictMessage =
    "One or more items in the folder you synchronised do not match. To resolve the conflicts, open the items, and "
    "then try this operation again.";
constexpr const char* ContactAction = "Activities on Contact";
constexpr const char* AccountAction = "Activities on Account";

// Row column and contact property of the same name, each cut to 255 characters.
constexpr const char* SameNamed[] = {
    "AssistantName", "AssistantTelephoneNumber", "Business2TelephoneNumber", "BusinessAddress",
    "BusinessAddressCity", "BusinessAddressCountry", "BusinessAddressPostalCode", "BusinessAddressPostOfficeBox",
    "BusinessAddressState", "BusinessAddressStreet", "BusinessFaxNumber", "BusinessTelephoneNumber",
    "CallbackTelephoneNumber", "CarTelephoneNumber", "CompanyMainTelephoneNumber", "ComputerNetworkName",
    "Department", "FTPSite", "Home2TelephoneNumber", "HomeAddress", "HomeAddressCity", "HomeAddressCountry",
    "HomeAddressPostalCode", "HomeAddressPostOfficeBox", "HomeAddressState", "HomeFaxNumber", "HomeTelephoneNumber",
    "Initials", "ISDNNumber", "JobTitle", "MailingAddress", "ManagerName", "MobileTelephoneNumber", "NickName",
    "OfficeLocation", "OtherFaxNumber", "OtherTelephoneNumber", "PagerNumber", "PersonalHomePage",
    "PrimaryTelephoneNumber", "RadioTelephoneNumber", "ReferredBy", "Title", "WebPage",
};

// The row columns take at most 255 characters by default; the account name from an item is cut to
// 50.
std::string cut(std::string_view text, std::size_t length = 255) { return runtime::left(text, length); }

// Entry ids are stored in the rows with every single and double quote removed.
std::string withoutQuotes(std::string text) {
    std::erase(text, '\'');
    std::erase(text, '"');
    return text;
}

// Each part is trimmed and the non-empty ones are joined by single spaces: " Ann ", "", "Lee"
// gives "Ann Lee".
std::string displayName(const std::string& first, const std::string& middle, const std::string& last) {
    std::string name;
    for (const auto* part : {&first, &middle, &last}) {
        const std::string trimmed = runtime::trim(*part);
        if (trimmed.empty()) continue;
        if (!name.empty()) name += " ";
        name += trimmed;
    }
    return name;
}

// upperName must already be in upper case, because only the property names are upper-cased; the
// first match wins, and a missing property gives "".
std::string userText(const outlook::Item& item, std::string_view upperName) {
    for (const auto& property : item.userProperties()->list()) {
        if (runtime::ucase(property->name()) == upperName) return runtime::textOrEmpty(property->value());
    }
    return {};
}

void setUserText(const outlook::Item& item, std::string_view name, const std::string& value) {
    item.userProperties()->add(name, outlook::UserPropertyType::Text, true)->setValue(value);
}

void addAction(const outlook::Item& item, std::string_view name) {
    auto action = item.actions()->add();
    action->name = std::string(name);
    action->showOn = outlook::ActionShowOn::Menu;
}

// The names are compared without regard to case, so an action is not added twice under different
// spellings.
bool hasAction(const outlook::Item& item, std::string_view name) {
    for (const auto& action : item.actions()->list()) {
        if (runtime::ucase(action->name) == runtime::ucase(name)) return true;
    }
    return false;
}

// Searches the sibling folders of the contacts folder, the children of its parent, counted from 1,
// for the one whose trimmed upper-case name matches; the result is none without a parent or a
// match.
outlook::FolderPtr accountsFolder(const outlook::Folder& contacts) {
    const auto root = contacts.parent();
    if (!root) return nullptr;
    const auto folders = root->folders();
    for (std::size_t i = 1; i <= folders->count(); ++i) {
        auto folder = folders->item(i);
        if (runtime::ucase(runtime::trim(folder->name())) == "QUILLMARK ACCOUNTS") return folder;
    }
    return nullptr;
}

// The folder learns its user fields from an item that carries them; the item goes at once.
void teachFields(SyncWindow& window, const outlook::Folder& folder, std::string_view code,
                 std::initializer_list<std::string_view> fields, std::string_view what) {
    // A restriction on the field succeeds only when the folder already knows it; its result is not
    // needed.
    try {
        folder.items()->restrict("[" + std::string(code) + "] = \"0\"");
        return;
    } catch (const runtime::RuntimeError&) {
    }
    window.log("Procedure : Outlook_Access : Syncronisation tool : creating " + std::string(what) + " property");
    auto scratch = folder.items()->add();
    for (auto field : fields) scratch->userProperties()->add(field, outlook::UserPropertyType::Text, true);
    scratch->save();
    // Gone for good: the folder keeps the fields, Deleted Items no scratch item (unless whoever
    // watches Deleted Items took it already).
    scratch->remove();
    // The first remove moves the item to Deleted Items; the second deletes it from there, and any
    // error from that second call is ignored.
    runtime::skipErrors([&] { scratch->remove(); });
    window.log("Procedure : Outlook_Access : Syncronisation tool : created " + std::string(what) + " property");
}

class ContactPass {
public:
    explicit ContactPass(SyncWindow& window) : window_(window) {}
    void run();

private:
    void prepare();
    void walk();
    void contact(const std::string& id, std::size_t position, std::size_t count);
    // The item while it is still in the folder; nullptr once it has gone.
    outlook::ItemPtr itemIn(const std::string& entryId, const outlook::Folder& folder) const;
    // The rules of the pass's steps; false when an error passed the step over.
    bool step(const std::function<void()>& body);
    // The contact replaced by an item of the system's form, saved once; entryId becomes its own.
    void replace(const outlook::ItemPtr& old, std::string& entryId, const std::string& company, const std::string& code,
                 const std::string& accountCode);
    // The code of the company's account, made (row and item) or revived when needed; none when
    // its row is neither synchronised nor unsynchronised.
    std::optional<std::string> accountFor(const std::string& company);
    outlook::ItemPtr newAccountItem(const std::string& code, const std::string& company);
    // Whether the item of an account row is in the accounts folder; each is looked up once a pass.
    bool hasAccountItem(const std::string& entryId);
    outlook::ItemPtr fromTemplate(std::optional<outlook::FormTemplate>& form, const std::string& path,
                                  const outlook::FolderPtr& folder);
    dao::Database& database() const;
    void log(std::string_view line) const { window_.log(line); }

    // The window supplies the namespace, the database, progress display, counts and the stopped
    // flag that the pass reads throughout.
    SyncWindow& window_;
    outlook::FolderPtr contacts_;
    outlook::FolderPtr accounts_;
    // Taken only when the accounts folder exists; run ends with it reset.
    outlook::ItemsPtr items_;
    // Read once for the pass.
    std::optional<outlook::FormTemplate> contactTemplate_;
    std::optional<outlook::FormTemplate> accountTemplate_;
    std::string contactTemplatePath_;
    std::string accountTemplatePath_;
    // The FileAs text of the contact in hand, for the conflict log line; it is cleared for each
    // contact.
    std::string currentName_;
    // Set when the server went away or the window stopped; walk ends at the next item, and run
    // then skips its closing steps.
    bool ended_ = false;
    // Entry ids of account items already confirmed or made in this pass, so that each is looked up
    // in the folder at most once.
    std::set<std::string> accountItemsFound_;
    // What a replaced contact held, read before it went.
    std::string fileAs_;
    // The SameNamed values, in the same order as SameNamed, taken from a replaced contact before
    // its item was removed.
    std::vector<std::string> copied_;
    std::string copiedTty_;
};

dao::Database& ContactPass::database() const {
    const auto& database = window_.quill().database();
    // Raises ObjectNotSet when the window has no database, which step passes over quietly and
    // which otherwise ends the pass in run.
    if (!database) runtime::raise(err::ObjectNotSet);
    return *database;
}

// Runs body under the pass's error rules. Four error numbers pass over the step quietly, and
// NotSupported passes it over with a log line. A conflict goes on to walk, which counts it. A lost
// server, or an invalid object after a stop, marks the pass ended and goes on. Any other error is
// logged, clears mailInProgress, and passes over the step.
bool ContactPass::step(const std::function<void()>& body) {
    try {
        body();
        return true;
    } catch (const runtime::RuntimeError& error) {
        const int number = error.number();
        if (number == err::NoCurrentRecord || number == err::InvalidUseOfNull || number == err::ObjectNotSet ||
            number == err::AutomationTypeMismatch)
            return false;
        if (number == err::NotSupported) {
            log("Event: Outlook_Access Error Description " + error.description() + " Error " + std::to_string(number));
            return false;
        }
        if (number == err::ItemInConflict) throw;
        if (number == err::ServerUnavailable) {
            window_.outlookClosed("Timer1_Timer");
            ended_ = true;
            throw;
        }
        if (number == err::ObjectInvalid && window_.stopped) {
            log("Procedure : Outlook_Access(Outlook sync) : Exiting");
            ended_ = true;
            throw;
        }
        window_.mailInProgress = false;
        log("Event: Outlook_Access : Error Description " + error.description() + " Error " + std::to_string(number));
        return false;
    }
}

void ContactPass::run() {
    // Conflicts are counted afresh for each pass and added to the tally at its end.
    window_.conflicts = 0;
    log("Start : Procedure : Outlook_Access : Syncronisation tool");
    window_.progress(0);
    window_.phase("Synchronising Contacts from Outlook to " + window_.title() + " database...");
    try {
        prepare();
        if (!ended_ && window_.usable()) walk();
    } catch (const runtime::RuntimeError& error) {
        // An error after ended_ was set has already been handled by step, so it is not logged
        // again.
        if (!ended_) {
            window_.mailInProgress = false;
            log("Event: Outlook_Access : Error Description " + error.description() + " Error " +
                std::to_string(error.number()));
        }
    }
    // A pass that ended or was stopped skips the final progress, the conflict message and the
    // pointer reset.
    if (ended_ || window_.stopped) return;
    window_.progress(100);
    log("End : Procedure : Outlook_Access : Syncronisation tool");
    window_.itemCounter("");
    items_.reset();
    // The conflicts are reported once, moved into the tally, and reset.
    if (window_.conflicts > 0) {
        window_.ask(ConflictMessage, ui::vbInformation);
        window_.tally.conflicts += window_.conflicts;
        window_.conflicts = 0;
    }
    ui::desktop().setMousePointer(ui::vbDefault);
}

void ContactPass::prepare() {
    contacts_ = window_.defaultFolder(10);
    const std::string drive = window_.quill().dataDrive();
    // Only the paths are built here; fromTemplate reads the forms when an item is first made.
    contactTemplatePath_ = drive + std::string(common::form::ContactTemplate);
    accountTemplatePath_ = drive + std::string(common::form::AccountTemplate);
    // Run as a step, so that a failure to teach the fields is logged and the pass still goes on.
    step([&] {
        teachFields(window_, *contacts_, "Contact Code",
                    {"Contact Code", "Account Code", "Account Name", "Delete Me", "Orvak Contact"}, "Contact Code");
    });
    accounts_ = accountsFolder(*contacts_);
    // Without the accounts folder the window is marked unusable, and run then skips the walk.
    if (!accounts_) {
        log("Error : Procedure : Outlook_Access : Syncronisation tool : QUILLMARK ACCOUNTS folder not found ");
        window_.setUsable(false);
        return;
    }
    log("Procedure : Outlook_Access : Syncronisation tool : QUILLMARK ACCOUNTS folder found ");
    step([&] { teachFields(window_, *accounts_, "Account Code", {"Account Code", "Account Name"}, "Account Code"); });
    // The contacts' items are taken only once the accounts folder is known.
    items_ = contacts_->items();
}

outlook::ItemPtr ContactPass::itemIn(const std::string& entryId, const outlook::Folder& folder) const {
    // Without a namespace no item can be looked up, which reads as gone.
    if (!window_.nameSpace) return nullptr;
    outlook::ItemPtr item;
    try {
        item = window_.nameSpace->getItemFromId(entryId);
    } catch (const runtime::RuntimeError& error) {
        // Conflicts and a lost server go on to the caller; any other lookup error means the item
        // is gone.
        if (error.number() == err::ItemInConflict || error.number() == err::ServerUnavailable) throw;
        return nullptr;
    }
    const auto parent = item->parent();
    // An item that has moved to another folder counts as gone from this one.
    return parent && parent->id() == folder.id() ? item : nullptr;
}

// Every contact the folder held when the walk began, once: a contact replaced by the system's form
// moves to the end of the folder, so positions would skip the one after it and meet the new item.
void ContactPass::walk() {
    std::vector<std::string> ids;
    // The entry ids are read in full before anything is written, so replaced contacts, which move
    // to the end of the folder, are neither skipped nor met again.
    items_->forEach([&](const outlook::ItemPtr& item) { ids.push_back(item->entryId()); });
    const std::size_t total = ids.size();
    BatchedWrites writes(window_, window_.quill().database(), *contacts_);
    bool left = false;
    std::size_t i = 0;
    writes.repeat([&] {
        // i counts from 1; with no contacts the first call already returns false.
        if (++i > total) return false;
        window_.mailInProgress = false;
        // The percentage of contacts reached, for example item 1 of 4 gives 25.
        window_.progress(static_cast<int>(runtime::toLong(100.0 * static_cast<double>(i) / static_cast<double>(total))));
        // Lets the window handle its events, so that a stop pressed meanwhile is seen on the next
        // line.
        window_.yield();
        if (window_.stopped || ended_) {
            left = true;
            return false;
        }
        try {
            contact(ids[i - 1], i, total);
        } catch (const runtime::RuntimeError& error) {
            // An error after step set ended_ stops the walk without raising; left makes walk skip
            // finish.
            if (ended_) {
                left = true;
                return false;
            }
            // Errors other than a conflict leave the step: repeat ends the batch after committing
            // what earlier contacts wrote, and run logs the error.
            if (error.number() != err::ItemInConflict) throw;
            // A conflict is counted and the walk goes on with the next contact.
            ++window_.conflicts;
            if (!error.description().empty())
                log("ERROR : Procedure : Outlook_Access(Outlook Sync):" + currentName_ + " : ErrNo(" +
                    std::to_string(error.number()) + ") : + ErrDesc(" + error.description() + ")");
        }
        return true;
    });
    // After a stop, finish is not called; the destructor of writes still puts what was committed
    // on the disk.
    if (left) return;
    window_.mailInProgress = false;
    // Raises when a commit did not reach the disk.
    writes.finish();
}

void ContactPass::contact(const std::string& id, std::size_t position, std::size_t count) {
    outlook::ItemPtr item;
    std::optional<outlook::ObjectClass> objectClass;
    currentName_.clear();
    try {
        item = itemIn(id, *contacts_);
        if (!item) return;
        objectClass = item->objectClass();
    } catch (const runtime::RuntimeError& error) {
        // Conflicts go on to walk; any other error while finding the item skips the contact and
        // counts it as skipped.
        if (error.number() == err::ItemInConflict) throw;
        log("Skipped : as not ContactItems__  could  be generating 4095 error  because of conflict");
        ++window_.tally.contactsSkipped;
        return;
    }
    // Only contact items are copied; any other class in the folder is skipped and counted.
    if (*objectClass != outlook::ObjectClass::Contact) {
        log("Skipped one Contact : as class : " + std::to_string(static_cast<int>(*objectClass)));
        ++window_.tally.contactsSkipped;
        return;
    }
    currentName_ = item->text("FileAs");
    std::string formerCode, accountName;
    // Read as a step, so that an item whose user fields cannot be read keeps both values empty.
    step([&] {
        formerCode = userText(*item, "CONTACT CODE");
        accountName = userText(*item, "ACCOUNT NAME");
    });
    const std::string first = cut(cleaned(item->text("FirstName")));
    const std::string middle = cut(cleaned(item->text("MiddleName")));
    const std::string last = cut(cleaned(item->text("LastName")));
    std::string entryId = cut(cleaned(item->entryId()));
    // A contact whose three name parts are all blank after cleaning is skipped and counted.
    if (runtime::trim(first + middle + last).empty()) {
        log("One Contact was not transferred - Name Validation failed for the entry id " + entryId);
        ++window_.tally.contactsSkipped;
        return;
    }
    const std::string name = displayName(first, middle, last);
    log("Current contact being processed : " + name);
    const std::string fullName = cut(cleaned(item->text("FullName")));
    std::string company = cut(cleaned(item->text("CompanyName")));
    window_.phase("Updating " + name + " in Contacts list");
    window_.itemCounter("Item#: " + std::to_string(position) + "/" + std::to_string(count));
    window_.yield();

    std::string emails[3];
    std::string types[3];
    for (int n = 0; n < 3; ++n) {
        const std::string prefix = "Email" + std::to_string(n + 1);
        // Each address is read as its own step, so one failure leaves only that slot empty; SMTP
        // addresses take the address itself, any other type its display name.
        step([&] {
            types[n] = item->text(prefix + "AddressType");
            emails[n] = runtime::ucase(runtime::trim(types[n])) == "SMTP" ? cut(cleaned(item->text(prefix + "Address")))
                                                                         : cut(cleaned(item->text(prefix + "DisplayName")));
        });
    }
    log("Email1AddressType : " + types[0]);
    log("E-Mail : " + emails[0] + " : E-mail2 : " + emails[1] + " : E-Mail3 : " + emails[2]);

    auto& db = database();
    // Marks writes in progress; it is cleared after the row's update, by step's general error
    // path, and before each walk step.
    window_.mailInProgress = true;
    dao::RecordsetPtr row;
    // The lookup, the account, the item saves and the column writes run as one indivisible unit
    // within the batch in hand.
    db.RunIndivisibly([&] {
        row = db.CreateDynaset("Select * from qmContact  where EntryID = " + db::sqlText(entryId));
        // A row found by the current entry id means the contact has already been replaced by the
        // system's form.
        const bool known = !row->Eof();
        std::string code;
        if (!known) {
            log("Current Contact not found in DB : " + name + " based on EntryID");
            // When the item carries both a former code and an account name, that account name,
            // cleaned and cut to 50 characters, replaces the company name if it is not empty.
            if (!runtime::trim(formerCode).empty() && !runtime::trim(accountName).empty()) {
                const std::string fromItem = cut(cleaned(accountName), 50);
                if (!fromItem.empty()) company = fromItem;
            }
            code = window_.quill().newUniqueCode();
            log("Contact Code : " + formerCode);
            // A code that fails common::isCode stops this contact with ObjectNotSet before
            // anything is written for it.
            if (!common::isCode(code)) runtime::raise(err::ObjectNotSet, "No contact code could be drawn");
        } else {
            log("Current Contact found in DB : " + name + " based on EntryID");
        }
        // The account first, so that each item is saved once, with its account's code.
        std::optional<std::string> accountCode;
        // accountFor may make the account's row and item; it gives none when the row's
        // IsSynchronised holds neither "0" nor "1".
        if (!runtime::trim(company).empty()) accountCode = accountFor(company);
        if (!known) {
            // replace sets entryId to the new item's id, so the row records the item that stays.
            replace(item, entryId, company, code, accountCode.value_or(company));
            row->AddNew();
            (*row)["ContactID"] = code;
            (*row)["Contact"] = name;
            (*row)["Fullname"] = fullName;
            (*row)["EntryID"] = entryId;
            ++window_.tally.contactsAdded;
        } else {
            row->Edit();
            ++window_.tally.contactsUpdated;
            // A known contact is saved only when it has an account; the action is added once, and
            // the account fields are written each pass.
            if (accountCode) {
                if (!hasAction(*item, ContactAction)) addAction(*item, ContactAction);
                setUserText(*item, "Account Code", *accountCode);
                setUserText(*item, "Account Name", company);
                item->save();
            }
        }
        // Used for columns that a table may lack; the ContactID, EntryID and Account columns are
        // assigned directly, so their errors go on.
        const auto column = [&](const char* field, const runtime::Variant& value) {
            // A column the table lacks is passed over.
            runtime::skipErrors([&] { (*row)[field] = value; });
        };
        column("Contact", name);
        column("Fullname", fullName);
        column("E-mail", emails[0]);
        column("E-mail2", emails[1]);
        column("E-mail3", emails[2]);
        column("FirstName", first);
        column("MiddleName", middle);
        column("LastName", last);
        // A known contact is read from its item, each property as a step; a new one uses the
        // values that replace copied, because its old item is gone.
        if (known) {
            step([&] { column("FileAs", cut(cleaned(item->text("FileAs")))); });
            for (const char* property : SameNamed) step([&] { column(property, cut(item->text(property))); });
            step([&] { column("TTY/TDDTelephoneNumber", cut(item->text("TTYTDDTelephoneNumber"))); });
        } else {
            column("FileAs", cut(cleaned(fileAs_)));
            for (std::size_t n = 0; n < std::size(SameNamed); ++n) column(SameNamed[n], copied_[n]);
            column("TTY/TDDTelephoneNumber", copiedTty_);
        }
        // The account columns are written only when accountFor gave a code, which also marks the
        // row as synchronised.
        if (accountCode) {
            (*row)["Account"] = company;
            (*row)["AccountID"] = *accountCode;
            (*row)["IsSynchronised"] = std::string("1");
        }
    });
    // The row, the contact's last write, goes after its step: one statement is undone whole
    // without a savepoint, which would copy every page of the row's many indexes.
    row->Update();
    // Closed after the update, so that the next contact opens a fresh recordset.
    row->Close();
    // Cleared only after the row has been written, so that the flag covers the whole write.
    window_.mailInProgress = false;
}

void ContactPass::replace(const outlook::ItemPtr& old, std::string& entryId, const std::string& company,
                          const std::string& code, const std::string& accountCode) {
    // The old item's values, read before it goes.
    fileAs_ = old->text("FileAs");
    // Cleared first, because copied_ is indexed in step with SameNamed.
    copied_.clear();
    for (const char* property : SameNamed) copied_.push_back(cut(old->text(property)));
    copiedTty_ = cut(old->text("TTYTDDTelephoneNumber"));

    auto fresh = fromTemplate(contactTemplate_, contactTemplatePath_, contacts_);
    // Only standard properties that are writable and set on the old item are copied; a value the
    // new item refuses is passed over.
    for (const auto* property : outlook::standardProperties(old->kind())) {
        if (property->readOnly || !old->isSet(property->name)) continue;
        runtime::skipErrors([&] { fresh->set(property->name, old->get(property->name)); });
    }
    for (const auto& link : old->links()->list()) {
        // Each link is copied separately, so one that fails does not stop the others.
        runtime::skipErrors([&] { fresh->links()->add(link->item()); });
    }
    setUserText(*fresh, "Contact Code", code);
    setUserText(*fresh, "Account Name", company);
    setUserText(*fresh, "Account Code", accountCode);
    addAction(*fresh, ContactAction);
    fresh->save();
    // The old item is removed only after the new one has saved; if that save raises, the old
    // contact stays in the folder.
    old->remove();
    entryId = withoutQuotes(fresh->entryId());
}

outlook::ItemPtr ContactPass::fromTemplate(std::optional<outlook::FormTemplate>& form, const std::string& path,
                                           const outlook::FolderPtr& folder) {
    // The form is read from the host path once, then cached in the optional for later items of the
    // same kind.
    if (!form) form = outlook::readFormTemplate(common::hostPath(path));
    // Without a namespace no item can be made; ObjectNotSet lets step pass the contact over.
    if (!window_.nameSpace) runtime::raise(err::ObjectNotSet);
    return outlook::createItemFromTemplate(*window_.nameSpace, *form, folder);
}

outlook::ItemPtr ContactPass::newAccountItem(const std::string& code, const std::string& company) {
    auto account = fromTemplate(accountTemplate_, accountTemplatePath_, accounts_);
    setUserText(*account, "Account Code", code);
    setUserText(*account, "Account Name", company);
    account->set("FileAs", runtime::trim(company));
    addAction(*account, AccountAction);
    account->save();
    // The new item counts as found, so that hasAccountItem never looks it up again during this
    // pass.
    accountItemsFound_.insert(withoutQuotes(account->entryId()));
    return account;
}

bool ContactPass::hasAccountItem(const std::string& entryId) {
    if (accountItemsFound_.contains(entryId)) return true;
    // A blank id, or an item that is not in the accounts folder, gives false; such an id is not
    // cached, so it is checked again when it next appears.
    if (runtime::trim(entryId).empty() || !itemIn(entryId, *accounts_)) return false;
    accountItemsFound_.insert(entryId);
    return true;
}

std::optional<std::string> ContactPass::accountFor(const std::string& company) {
    auto& db = database();
    // Accounts are matched on the trimmed, upper-cased company name, so "Acme " and "ACME" share
    // one row.
    auto account = db.CreateDynaset("select * from qmAccount where UCase(Trim(Account)) = " +
                                    db::sqlText(runtime::ucase(runtime::trim(company))));
    std::string accountCode;
    // No row: a new code, an account item and a row marked synchronised are made together.
    if (account->Eof()) {
        log("New contact with new customer : " + company);
        accountCode = window_.quill().newUniqueCode();
        if (!common::isCode(accountCode)) runtime::raise(err::ObjectNotSet, "No account code could be drawn");
        const auto item = newAccountItem(accountCode, company);
        account->AddNew();
        account->Fields()["AccountID"] = accountCode;
        account->Fields()["Account"] = company;
        account->Fields()["IsSynchronised"] = std::string("1");
        account->Fields()["EntryID"] = withoutQuotes(item->entryId());
        account->Update();
        ++window_.tally.accountsCreated;
    } else {
        // IsSynchronised is compared as trimmed text; a null reads as "", which leads to the final
        // branch.
        std::string synchronised = runtime::trim(runtime::textOrEmpty(account->Fields()["IsSynchronised"].Value()));
        accountCode = runtime::trim(runtime::textOrEmpty(account->Fields()["AccountID"].Value()));
        // A first start after a run that was killed clears the accounts folder; the rows that run
        // wrote still say their items are there. Such a row gets its item back like an
        // unsynchronised one.
        if (synchronised == "1" && !hasAccountItem(runtime::textOrEmpty(account->Fields()["EntryID"].Value())))
            synchronised = "0";
        // An unsynchronised row, or one whose item has gone, gets a new item, and its row records
        // that item's id.
        if (synchronised == "0") {
            const auto item = newAccountItem(accountCode, company);
            account->Edit();
            account->Fields()["IsSynchronised"] = std::string("1");
            account->Fields()["EntryID"] = withoutQuotes(item->entryId());
            account->Update();
            ++window_.tally.accountsCreated;
        } else if (synchronised == "1") {
            log("New or existing contact with existing customer : " + company);
            account->Edit();
            account->Fields()["IsSynchronised"] = std::string("1");
            account->Update();
        } else {
            account->Close();
            return std::nullopt;
        }
    }
    account->Close();
    return accountCode;
}

}  // namespace

// Removes single and double quotes, asterisks, pipes, semicolons and tildes, then trims: " O'Neil;
// " gives "ONeil".
std::string cleaned(std::string_view text) {
    std::string result;
    result.reserve(text.size());
    for (const char c : text) {
        if (c == '\'' || c == '*' || c == '|' || c == ';' || c == '~' || c == '"') continue;
        result += c;
    }
    return runtime::trim(result);
}

// Each call runs a new pass, so the templates, the account cache and the copied values start out
// empty every time.
void synchroniseContacts(SyncWindow& window) { ContactPass(window).run(); }

}  // namespace mailsync
