#pragma once
// Form templates (.OFT files): a message class, the item's default values and the custom pages
// of the form with their controls. The file is our own readable JSON:
//
//   {"QuillmarkFormTemplate": 1,
//    "Item": {"MessageClass": "IPM.Contact", "Categories": "Accounts", "UserProperties": {...}},
//    "Pages": [{"Name": "General", "Controls": [
//        {"Name": "CompanyLabel", "Kind": "Label", "Left": 8, "Top": 42, "Width": 60, "Height": 12,
//         "Caption": "Company :"},
//        {"Name": "QMOUTLContEntry1", "Kind": "QMOutlookContactEntry.QMOUTLContEntry", "Left": 4, ...,
//         "Properties": {"Enabled": false}}]}]}
//
// "Item" is an item as the JSON importer reads it (item_json.h). A control's kind is one of the
// standard kinds (standardControlKinds) or a class identifier ("Library.Class"), created through
// the runtime registry when a page is shown.

#include "platform/outlook/forward.h"
#include "platform/runtime/variant.h"

#include <nlohmann/json.hpp>

#include <filesystem>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace outlook {

struct FormControlLayout {
    std::string name;
    std::string kind;  // "Label", "TextBox", ... or a class identifier
    double left = 0, top = 0, width = 0, height = 0;
    std::string caption;
    bool visible = true;
    // Further properties set on the control after it is made, in order.
    std::vector<std::pair<std::string, runtime::Variant>> properties;
};

struct FormPageLayout {
    std::string name;
    std::vector<FormControlLayout> controls;
};

// The custom pages of an item's form.
struct FormDefinition {
    std::vector<FormPageLayout> pages;
    bool empty() const { return pages.empty(); }
};

struct FormTemplate {
    std::string messageClass;
    // Default values: the item's properties as item_json.h writes them, without "MessageClass".
    nlohmann::json item = nlohmann::json::object();
    FormDefinition form;
};

// The kinds a template names without a class identifier.
const std::vector<std::string_view>& standardControlKinds();
bool isClassIdentifier(std::string_view kind);

// A missing file raises 53; a file that is not a template raises err::InvalidFileFormat naming it.
FormTemplate readFormTemplate(const std::filesystem::path& file);
// Writes the file whole, replacing one that is there; the folder must exist (76 otherwise).
void writeFormTemplate(const std::filesystem::path& file, const FormTemplate& formTemplate);
nlohmann::json formTemplateToJson(const FormTemplate& formTemplate);
FormTemplate formTemplateFromJson(const nlohmann::json& document);
nlohmann::json formDefinitionToJson(const FormDefinition& form);
FormDefinition formDefinitionFromJson(const nlohmann::json& pages);

// An unsaved item made from the template: its message class, its default values and its pages
// (formOf gives them; they are stored with the item when it is saved). Without a folder the item
// goes to the default folder of its kind.
ItemPtr createItemFromTemplate(const Namespace& ns, const FormTemplate& formTemplate, const FolderPtr& folder = nullptr);
// The same from a Windows-style path of the installation ("D:\Templates\ORVKACCT.OFT").
ItemPtr createItemFromTemplateFile(const Namespace& ns, std::string_view windowsPath, const FolderPtr& folder = nullptr);
// The item as a template: its message class, every property it holds and its pages.
FormTemplate templateFromItem(const Item& item);

}  // namespace outlook
