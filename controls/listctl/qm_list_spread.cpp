/*
 * Lists one account's or contact's opportunities, contacts, documents or audit entries in a flex
 * grid, chosen by QMOption and QMType. List clears the grid, lays out the option's headers and
 * widths, builds the query and fills one row per record, keeping a hidden key in column 0. For
 * "ALL" it also appends a section of associated documents. A click records the chosen key and
 * kind, and a double click or Enter opens that item from the mail client's default folders.
 * painting_ stops the selection handler from running while code moves the current cell, and
 * highlightedRow_ with its saved colours lets the previous row be restored.
 */
#include "controls/listctl/qm_list_spread.h"

#include "common/directories.h"
#include "common/join_lines.h"
#include "db/sql_text.h"
#include "platform/outlook/folder.h"
#include "platform/outlook/item.h"
#include "platform/outlook/items.h"
#include "platform/outlook/namespace.h"
#include "platform/outlook/session/application.h"
#include "platform/outlook/session/inspector.h"
#include "platform/runtime/convert.h"
#include "platform/runtime/error_policy.h"
#include "platform/runtime/format.h"
#include "platform/runtime/members.h"
#include "platform/runtime/registry.h"
#include "platform/runtime/skip.h"
#include "platform/runtime/text.h"
#include "platform/ui/desktop.h"
#include "platform/ui/flex_grid.h"
#include "platform/ui/message_box.h"

#include <filesystem>
#include <fstream>

namespace listctl {

using runtime::skipErrors;
using runtime::Variant;

namespace {

constexpr int StartRows = 50;
constexpr int StartCols = 6;
constexpr const char* Moved = "This item has been moved or deleted.";
constexpr const char* Amount = "##,###.00";

// A width of 1 hides a column, and fitLastColumn leaves such columns out of its total.
struct Layout {
    std::vector<std::string> headers;  // from column 1
    std::vector<int> widths;           // from column 0; -1 keeps the column's width
};

// For example, "OPPR" outside the all-opportunities mode gives an empty first header and width 1,
// hiding the account column. "ACTY", "ALL" and any unknown option fall to the last, five-header
// layout, and MAIL's -1 leaves column 3 at its current width.
Layout layoutOf(const std::string& option, bool allOpportunities) {
    if (option == "OPPR") {
        return {{allOpportunities ? "Account Name" : "", "Opportunity", "Status", "ExpectedDate", "Probability", "Value"},
                {1, allOpportunities ? 1600 : 1, 1875, 1500, 1600, 1200, 1200}};
    }
    if (option == "CONT") {
        return {{"First Name", "Last Name", "Business Address", "City", "Country"}, {1, 1875, 1875, 4500, 1600, 1200}};
    }
    if (option == "DOCU") return {{"Date", "Type", "Document Name", "Size (Bytes)"}, {1, 1005, 1500, 4700, 700}};
    if (option == "NOTE" || option == "TASK") return {{"Date", "Type", "Summary"}, {1, 1005, 1245, 2445}};
    if (option == "MAIL") return {{"Date", "Type", "Summary", "Contact"}, {1, 1005, 1245, -1, 2000}};
    return {{"Date", "Type", "Summary", "Contact", "Opportunity"}, {1, 1005, 1245, 2445, 1500, 1995}};
}

std::string text(dao::Recordset& rows, std::string_view field) {
    return runtime::textOrEmpty(rows.Fields().Item(field).Value());
}

// Null and Empty give an empty cell; anything else gets thousands separators and two decimals, so
// 1234.5 shows as "1,234.50".
std::string amount(const Variant& value) {
    return value.isNull() || value.isEmpty() ? std::string() : runtime::format(value, Amount);
}

// The lines of a summary on one line, a blank between them.
std::string joinedSummary(const std::string& summary) {
    // joinAddressLines puts ", " between lines, and every ", " is then turned into a blank,
    // including any that was already in the summary.
    return runtime::replaceAll(common::joinAddressLines(Variant(summary)), ", ", " ");
}

// Puts the default pointer back on every exit from its scope.
struct Hourglass {
    Hourglass() { ui::desktop().setMousePointer(ui::vbHourglass); }
    ~Hourglass() { ui::desktop().setMousePointer(ui::vbDefault); }
};

// Errors 13, 91 and 94 pass over their step; any other ends the listing where it stands, without
// a word.
const runtime::ErrorPolicy ListPolicy{.silent = {runtime::err::TypeMismatch, runtime::err::ObjectNotSet,
                                                 runtime::err::InvalidUseOfNull}};
// Wraps List's whole listing, so an error that is not silenced stops the rest of that block, while
// the row trimming and highlighting after it in List still run.
const runtime::ErrorPolicy ListingEnds{.silent = ListPolicy.silent, .others = runtime::Unnamed::Stop};

}  // namespace

QMListSpread::QMListSpread() : ui::UserControl("QMListSpread"), grid_(add<ui::MSFlexGrid>("List__Grd")) {
    grid_.setRows(StartRows);
    grid_.setCols(StartCols);
    grid_.setFixedRows(1);
    grid_.setFixedCols(1);
    grid_.move(120, 120, 9000, 3000);
    skipErrors([this] { layHeaders("OPPR"); });
    Control::move(0, 0, 9400, 3300);
    // Every event handler runs through skipErrors, so an error inside one is dropped instead of
    // escaping the handler.
    auto guarded = [](const std::function<void()>& step) { return [step] { skipErrors(step); }; };
    connections_.push_back(onResize.connect(guarded([this] { resized(); })));
    connections_.push_back(grid_.onClick.connect(guarded([this] { clickRow(); })));
    // Moving the current cell from code also fires this handler, so painting_ is set around those
    // moves to keep highlight from being re-entered.
    connections_.push_back(grid_.onSelChange.connect(guarded([this] {
        currentRow_ = grid_.row();
        if (!painting_) highlight();
    })));
    connections_.push_back(grid_.onDblClick.connect(guarded([this] { openChosen(); })));
    // Enter acts as a click followed by a double click, and each is guarded on its own, so opening
    // is still tried when the click step fails.
    connections_.push_back(grid_.onKeyPress.connect([this](int& key) {
        if (key != ui::vbKeyReturn) return;
        skipErrors([this] { clickRow(); });
        skipErrors([this] { openChosen(); });
    }));
}

QMListSpread::~QMListSpread() = default;

void QMListSpread::setDaoDatabase(dao::DatabasePtr database) {
    database_.setIsDbPassed(true);
    database_.setDaoDatabase(std::move(database));
}

void QMListSpread::layHeaders(const std::string& option) {
    const Layout layout = layoutOf(option, QMType == AllOpportunities);
    // There is one more column than there are headers, because column 0 holds the hidden key;
    // "DOCU", for example, gives 5 columns.
    grid_.setCols(static_cast<int>(layout.widths.size()));
    grid_.setTextMatrix(0, 0, "");
    for (std::size_t col = 0; col < layout.headers.size(); ++col) {
        grid_.setTextMatrix(0, static_cast<int>(col) + 1, layout.headers[col]);
    }
    for (std::size_t col = 0; col < layout.widths.size(); ++col) {
        if (layout.widths[col] >= 0) grid_.setColWidth(static_cast<int>(col), layout.widths[col]);
    }
}

// The visible columns fill the grid's width less room for the vertical scroll bar.
void QMListSpread::fitLastColumn() {
    // For example, with "OPPR" on a 9000-wide grid, available is 8660 and the width-1 columns are
    // skipped, giving a total of 7375. The last column then grows from 1200 to 2485, and a result
    // below zero is clamped to 0.
    const int available = static_cast<int>(grid_.width()) - 340;
    int total = 0;
    for (int col = 0; col < grid_.cols(); ++col) {
        if (grid_.colWidth(col) != 1) total += grid_.colWidth(col);
    }
    const int last = grid_.cols() - 1;
    grid_.setColWidth(last, std::max(0, grid_.colWidth(last) + available - total));
}

void QMListSpread::resized() {
    skipErrors([this] {
        // The grid keeps a margin of 400 in width and 150 in height, never going below 0. The
        // refit is guarded separately so it still runs when the move fails.
        grid_.move(grid_.left(), grid_.top(), std::max(0.0, width() - 400), std::max(0.0, height() - 150));
    });
    skipErrors([this] { fitLastColumn(); });
}

void QMListSpread::clearGrid() {
    // The header row is kept. Every other cell loses its text and goes back to the window colours,
    // which needs the current cell moved onto it first.
    for (int row = 1; row < grid_.rows(); ++row) {
        for (int col = 0; col < grid_.cols(); ++col) {
            grid_.setTextMatrix(row, col, "");
            grid_.setRow(row);
            grid_.setCol(col);
            grid_.setCellBackColor(ui::vbWindowBackground);
            grid_.setCellForeColor(ui::vbWindowText);
        }
    }
    // Forgetting the highlighted row keeps highlight from painting saved colours back onto a
    // cleared row.
    highlightedRow_ = 0;
}

std::string QMListSpread::query(const std::string& option) const {
    // In the all-opportunities mode only "OPPR" lists anything, and it runs QMGetSql as given.
    // Contacts are listed only for an Account.
    const bool all = QMType == AllOpportunities;
    if (all) return option == "OPPR" ? QMGetSql : std::string();
    if (option == "CONT" && QMType != Account) return {};
    std::string sql;
    if (option == "ACTY") sql = "Select * from QMAudit where Type = 'ACTIVITY' and ";
    else if (option == "MAIL") sql = "Select * from QMAudit where Type = 'MAIL'  and ";
    else if (option == "NOTE") sql = "Select * from QMAudit where Type = 'NOTE' and ";
    else if (option == "TASK") sql = "Select * from QMAudit where Type = 'TASK' and ";
    else if (option == "ALL") sql = "Select * from QMAudit where type <> 'Document' and ";
    else if (option == "DOCU") sql = "select * from qmattachment,qmaudit where";
    else if (option == "CONT") sql = "Select * from QMContact where IsSynchronised = '1' and";
    else if (option == "OPPR") sql = "Select * from QMOpportunity where ";
    else return {};
    // For an Account the query keys on AccountID, narrowed by OpportunityID for audit and document
    // options when one is set. Otherwise QMAccountid is matched as a ContactID.
    if (QMType == Account) {
        sql += " AccountID = " + db::sqlText(QMAccountid);
        if (option != "OPPR" && option != "CONT" && !QMOpportunityID.empty()) {
            sql += " and OpportunityID = " + db::sqlText(QMOpportunityID);
        }
    } else {
        sql += " ContactID = " + db::sqlText(QMAccountid);
    }
    // For example, an Account with "NOTE" and no opportunity ends as "... Type = 'NOTE' and
    // AccountID = <quoted id> order by date desc". An unknown option has already returned empty,
    // which List treats as nothing to list.
    if (option == "DOCU") {
        sql += " and ((qmaudit.type ='MAIL' and qmaudit.Callortype ='O') or qmaudit.Type='Document') and "
               "qmattachment.entryid=qmaudit.entryid order by Createdon desc";
    } else if (option == "CONT") {
        sql += " order by firstname";
    } else if (option == "OPPR") {
        sql += " order by Expecteddate desc";
    } else {
        sql += " order by date desc";
    }
    return sql;
}

void QMListSpread::ensureRow(int row) {
    if (row >= grid_.rows()) grid_.setRows(row + 1);
}

void QMListSpread::fillRow(int row, dao::Recordset& rows, const std::string& option) {
    auto set = [&](int col, const std::string& value) { grid_.setTextMatrix(row, col, value); };
    // Each cell is its own step, so a Null or mistyped field leaves only that cell blank and the
    // rest of the row is still filled.
    auto step = [&](const std::function<void()>& work) { runtime::runStep(ListPolicy, work); };
    if (option == "OPPR") {
        step([&] { set(0, text(rows, "Notes")); });
        if (QMType == AllOpportunities) step([&] { set(1, text(rows, "Account")); });
        step([&] { set(2, text(rows, "Opportunity")); });
        step([&] { set(3, text(rows, "Status")); });
        step([&] { set(4, text(rows, "ExpectedDate")); });
        step([&] { set(5, text(rows, "Probability")); });
        step([&] {
            set(6, amount(rows.Fields().Item("Value").Value()));
            grid_.setColAlignment(6, ui::flexAlignLeftCenter);
        });
    } else if (option == "CONT") {
        step([&] { set(0, text(rows, "EntryID")); });
        step([&] { set(1, text(rows, "FirstName")); });
        step([&] { set(2, text(rows, "LastName")); });
        step([&] { set(3, common::joinAddressLines(rows.Fields().Item("BusinessAddress").Value())); });
        step([&] { set(4, text(rows, "BusinessAddressCity")); });
        step([&] { set(5, text(rows, "BusinessAddressCountry")); });
    } else if (option == "DOCU") {
        // Document rows put nothing in column 0, so clicking one chooses nothing.
        step([&] { set(1, text(rows, "Createdon")); });
        step([&] { set(2, text(rows, "Type")); });
        step([&] { set(3, text(rows, "OldFileName")); });
        step([&] {
            set(4, amount(rows.Fields().Item("FileSize").Value()));
            grid_.setColAlignment(4, ui::flexAlignLeftCenter);
        });
    } else {
        const std::string type = text(rows, "Type");
        step([&] { set(0, text(rows, "Entryid")); });
        step([&] { set(1, text(rows, "Date")); });
        step([&] {
            std::string shown;
            if (type == "ACTIVITY") {
                shown = "Activity";
            } else if (type == "MAIL") {
                set(0, text(rows, "MailiD"));
                const std::string direction = text(rows, "Callortype");
                shown = direction == "I" ? "In-coming Mail" : direction == "O" ? "Out-going Mail" : "";
            } else if (type == "NOTE") {
                shown = "Note";
                // Once this is set, every later summary in the listing is joined onto one line,
                // not only notes; List resets it at the start.
                noteSeen_ = true;
            } else if (type == "TASK") {
                shown = "Task";
            } else if (type == "Document") {
                shown = "Document";
            }
            set(2, shown);
        });
        step([&] {
            const std::string summary = text(rows, "Summary");
            set(3, noteSeen_ ? joinedSummary(summary) : summary);
        });
        // Contact and opportunity are filled only where the layout has those columns: MAIL has
        // Contact, and ACTY and ALL use the default layout, which has both.
        if (option == "ACTY" || option == "ALL" || option == "MAIL") step([&] { set(4, text(rows, "contact")); });
        if (option == "ACTY" || option == "ALL") step([&] { set(5, text(rows, "Opportunity")); });
    }
}

void QMListSpread::List() {
    // The counters are reset before anything can fail, so the row trimming below never uses a
    // previous listing's counts.
    noteSeen_ = false;
    listedRows_ = documentsFrom_ = documentRows_ = 0;
    setBackColor(bFromHtm ? ui::vbWhite : ui::vbButtonFace);
    runtime::runStep(ListingEnds, [this] {
        runtime::runStep(ListPolicy, [this] { database_.load(); });
        clearGrid();
        layHeaders(QMOption);
        fitLastColumn();
        lastQuery_ = query(QMOption);
        int row = 0;
        if (!lastQuery_.empty()) {
            // Without a database this raise leaves the listing block, so no rows are listed and
            // the counts stay at zero.
            if (!quill_.database()) runtime::raise(runtime::err::ObjectNotSet);
            auto rows = quill_.database()->CreateSnapshot(lastQuery_);
            for (; !rows->Eof(); rows->MoveNext()) {
                ensureRow(++row);
                fillRow(row, *rows, QMOption);
            }
            rows->Close();
        }
        listedRows_ = row;
        // listed_ is never cleared here, so once any listing has shown rows, highlight keeps
        // working for later listings.
        if (row > 0) listed_ = true;
        if (QMOption == "ALL" && QMType != AllOpportunities) runtime::runStep(ListPolicy, [this] { documentsSection(); });
    });
    // Only this listing's rows stay: an earlier, longer one leaves no blank rows behind.
    const int used = documentRows_ > 0 ? documentsFrom_ + documentRows_ : listedRows_ + 1;
    skipErrors([&] { grid_.setRows(std::max(used, 2)); });
    skipErrors([this] {
        // painting_ stops onSelChange from highlighting during setRow; currentRow_ is then set and
        // highlight is called once directly.
        painting_ = true;
        grid_.setRow(1);
        painting_ = false;
        currentRow_ = 1;
        highlight();
        grid_.setTopRow(1);
    });
}

void QMListSpread::documentsSection() {
    // Unlike the "DOCU" option, this section lists the oldest documents first and never filters by
    // opportunity.
    auto rows = quill_.database()->CreateSnapshot(
        "select * from qmattachment,qmaudit where" + std::string(QMType == Account ? " AccountID = " : " ContactID = ") +
        db::sqlText(QMAccountid) +
        " and ((qmaudit.type ='MAIL' and qmaudit.Callortype ='O') or qmaudit.Type='Document') and "
        "qmattachment.entryid=qmaudit.entryid order by Createdon");
    // With no documents nothing is added and documentsFrom_ stays 0, which List's row count
    // depends on.
    if (rows->Eof()) return rows->Close();
    // For example, after 3 listed rows, row 5 gets the title, row 6 the headers, and documents
    // start at row 7, leaving row 4 blank.
    const int start = listedRows_ + 4;
    ensureRow(start - 1);
    grid_.setTextMatrix(start - 2, 3, "Associated Documents");
    const char* headers[] = {"Date", "Type", "Document Name", "Size"};
    for (int col = 1; col <= 4; ++col) grid_.setTextMatrix(start - 1, col, headers[col - 1]);
    documentsFrom_ = start;
    int row = start;
    for (; !rows->Eof(); rows->MoveNext(), ++row) {
        ensureRow(row);
        runtime::runStep(ListPolicy, [&] { grid_.setTextMatrix(row, 1, text(*rows, "Createdon")); });
        runtime::runStep(ListPolicy, [&] { grid_.setTextMatrix(row, 2, text(*rows, "Type")); });
        runtime::runStep(ListPolicy, [&] { grid_.setTextMatrix(row, 3, text(*rows, "OldFileName")); });
        runtime::runStep(ListPolicy, [&] {
            const std::string size = amount(rows->Fields().Item("FileSize").Value());
            grid_.setTextMatrix(row, 4, runtime::trim(size).empty() ? size : size + " Bytes");
            grid_.setColAlignment(4, ui::flexAlignLeftCenter);
        });
        ++documentRows_;
    }
    rows->Close();
}

void QMListSpread::clickRow() {
    if (grid_.row() < 1) return;
    currentRow_ = grid_.row();
    chosen_.id = grid_.textMatrix(currentRow_, 0);
    // The key is stored even when it is empty, so a later open finds nothing; only rows with a key
    // are painted.
    if (chosen_.id.empty()) return;
    painting_ = true;
    // The whole row is painted, the key column included, while painting_ keeps onSelChange from
    // repainting it.
    for (int col = 0; col < grid_.cols(); ++col) {
        grid_.setRow(currentRow_);
        grid_.setCol(col);
        grid_.setCellBackColor(ui::vbHighlight);
        grid_.setCellForeColor(ui::vbHighlightText);
    }
    painting_ = false;
    if (QMOption == "CONT") {
        chosen_.kind = "Contact";
        return;
    }
    // Audit rows take their kind from the type text in column 2. Mail also keeps its direction,
    // "I" or "O", which picks the folder to search.
    const std::string shown = runtime::trim(grid_.textMatrix(currentRow_, 2));
    if (shown == "Activity" || shown == "Task" || shown == "Note") {
        chosen_.kind = shown;
    } else if (shown == "In-coming Mail" || shown == "Out-going Mail") {
        chosen_.kind = "Mail";
        chosen_.direction = shown == "In-coming Mail" ? "I" : "O";
    }
}

// The current row in the highlight colours; the one before gets its own back. Nothing is
// highlighted before a listing has shown a row.
void QMListSpread::highlight() {
    if (!listed_) return;
    painting_ = true;
    // Done clears painting_ on every exit, so an error while painting cannot leave the selection
    // handler switched off.
    struct Done {
        bool& flag;
        ~Done() { flag = false; }
    } done{painting_};
    auto paint = [&](int row, ui::Color back, ui::Color fore) {
        for (int col = 1; col < grid_.cols(); ++col) {
            grid_.setRow(row);
            grid_.setCol(col);
            grid_.setCellBackColor(back);
            grid_.setCellForeColor(fore);
        }
    };
    const int current = currentRow_;
    // The earlier row gets its saved colours back only if it still exists after the grid was cut
    // down.
    if (highlightedRow_ > 0 && highlightedRow_ < grid_.rows()) paint(highlightedRow_, savedBack_, savedFore_);
    // Colours are read from column 2 before painting, so the row's own colours are the ones
    // restored later.
    savedBack_ = grid_.backColorAt(current, 2);
    savedFore_ = grid_.foreColorAt(current, 2);
    // A row with no text in column 1 is left unpainted but is still recorded as highlighted.
    if (!grid_.textMatrix(current, 1).empty()) paint(current, ui::vbHighlight, ui::vbHighlightText);
    highlightedRow_ = current;
    grid_.setRow(current);
}

void QMListSpread::openChosen() {
    bool shown = false;
    {
        Hourglass hourglass;
        skipErrors([&] {
            // Kinds are compared in upper case, so the "Note" set by clickRow matches "NOTE".
            const std::string kind = runtime::ucase(runtime::trim(chosen_.kind));
            const std::string id = runtime::trim(chosen_.id);
            runtime::ObjectPtr running;
            // When fetching a running application raises, a new one is created instead.
            if (skipErrors([&] { running = runtime::registry().getObject(outlook::ApplicationClassId); })) {
                running = runtime::registry().createObject(outlook::ApplicationClassId);
            }
            const auto application = std::dynamic_pointer_cast<outlook::Application>(running);
            if (!application) return;
            const auto session = application->getNamespace("MAPI");
            std::optional<outlook::DefaultFolder> folder;
            if (kind == "ACTIVITY") folder = outlook::DefaultFolder::Calendar;
            else if (kind == "NOTE") folder = outlook::DefaultFolder::Notes;
            else if (kind == "TASK") folder = outlook::DefaultFolder::Tasks;
            else if (kind == "CONTACT") folder = outlook::DefaultFolder::Contacts;
            if (folder) {
                const auto items = session->getDefaultFolder(*folder)->items();
                // Items are numbered from 1, and the scan stops at the first one whose trimmed
                // entry id matches.
                for (std::size_t i = 1; i <= items->count() && !shown; ++i) {
                    const auto item = items->item(i);
                    if (runtime::trim(item->entryId()) != id) continue;
                    if (kind == "CONTACT") {
                        skipErrors([&] {
                            // For a contact, the marker file on the data drive is removed and made
                            // again, empty, before the item is shown. Failures here are skipped
                            // and the item still opens.
                            const auto marker = common::hostPath(quill_.dataDrive() + "\\CallContact.txt");
                            std::error_code ignored;
                            std::filesystem::remove(marker, ignored);
                            std::ofstream{marker};
                        });
                    }
                    outlook::display(item);
                    shown = true;
                }
            } else if (kind == "MAIL") {
                const auto box = session->getDefaultFolder(chosen_.direction == "I" ? outlook::DefaultFolder::Inbox
                                                                                    : outlook::DefaultFolder::SentItems);
                const auto found =
                    box->items()->restrict("[ZIVAZIZAVIZ] = \"" + runtime::replaceAll(id, "\"", "\"\"") + "\"");
                if (found->count() > 0) {
                    outlook::display(found->item(1));
                    shown = true;
                }
            }
        });
    }
    // The box comes after the hourglass scope has closed, so the pointer is already back to
    // normal. It shows when nothing matched, when the kind is unknown, or when any step raised.
    if (!shown) ui::msgBox(Moved, ui::vbInformation, "Quillmark");
}

const runtime::MemberTable& QMListSpread::memberTable() const {
    using Self = QMListSpread;
    auto text = [](std::string Self::*field) {
        return [field](Self& s, const Variant& v) { s.*field = runtime::textOrEmpty(v); };
    };
    // The table is built once, on first use, on top of UserControl's members. Text properties go
    // through textOrEmpty and QMType through toLong.
    static const runtime::MemberTable table =
        runtime::Members<Self>(UserControl::memberTable())
            .property("QMType", &Self::QMType, [](Self& s, const Variant& v) { s.QMType = static_cast<int>(runtime::toLong(v)); })
            .property("bFromHtm", &Self::bFromHtm, [](Self& s, const Variant& v) { s.bFromHtm = runtime::toBoolean(v); })
            .property("QMName", &Self::QMName, text(&Self::QMName))
            .property("QMGetSql", &Self::QMGetSql, text(&Self::QMGetSql))
            .property("QMAccountid", &Self::QMAccountid, text(&Self::QMAccountid))
            .property("QMOpportunityID", &Self::QMOpportunityID, text(&Self::QMOpportunityID))
            .property("QMOption", &Self::QMOption, text(&Self::QMOption))
            .method("List", &Self::List)
            .property("DaoDatabase", [](Self& s) { return runtime::ObjectPtr(s.quill_.database()); },
                      [](Self& s, const Variant& v) { s.setDaoDatabase(std::dynamic_pointer_cast<dao::Database>(v.asObject())); })
            .property("IsDbPassed", [](Self& s) { return s.database_.isDbPassed(); },
                      [](Self& s, const Variant& v) { s.setIsDbPassed(runtime::toBoolean(v)); });
    return table;
}

void registerListSpreadClass() {
    runtime::registry().registerClass(ListSpreadClassId, [] { return std::make_shared<QMListSpread>(); });
}

}  // namespace listctl
