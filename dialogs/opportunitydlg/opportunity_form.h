#pragma once
// FrmQMOpportunity: "Create opportunity". The account is shown in a name picker (disabled when the
// caller gave one); the currency list offers the master list "Currency" and its "..." button the
// master data window to add to it.

#include "platform/dao/dao.h"
#include "platform/runtime/event.h"
#include "platform/ui/form.h"

#include <string>
#include <vector>

namespace ui {
class ComboBox;
class CommandButton;
class TextBox;
}  // namespace ui

namespace namectl {
class QMName;
}

namespace opportunitydlg {

class FrmQMOpportunity : public ui::Form {
public:
    FrmQMOpportunity(std::string accountName, std::string accountId, dao::DatabasePtr database);
    ~FrmQMOpportunity() override;

private:
    void opening();
    void fillCurrencies();
    void pickerLeft();
    void addCurrency();
    void save();
    void cancel();
    dao::Database& database() const;

    std::string accountName_, accountId_;
    dao::DatabasePtr database_;
    ui::TextBox& name_;
    namectl::QMName& picker_;
    ui::ComboBox& probability_;
    ui::TextBox& value_;
    ui::ComboBox& currency_;
    ui::CommandButton& currencyButton_;
    ui::TextBox& notes_;
    ui::CommandButton& okay_;
    ui::CommandButton& cancel_;
    dao::RecordsetPtr empty_;
    std::vector<runtime::Connection> connections_;
};

}  // namespace opportunitydlg
