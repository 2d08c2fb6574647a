/*
 * Converts form templates between the in-memory FormTemplate, a JSON document and a file, checking
 * each field as it reads. Reading runs readFormTemplate, then formTemplateFromJson,
 * formDefinitionFromJson and controlFromJson; every structural problem goes through malformed as
 * InvalidFileFormat, and readFormTemplate then puts the file's path in front of the message.
 * Writing runs formTemplateToJson and then writeFormTemplate, which writes a sibling ".partial"
 * file and renames it over the target. createItemFromTemplate builds a new item with the JSON
 * importer and attaches the pages with setFormOf; templateFromItem goes the other way with
 * itemToJson and formOf.
 */
#include "platform/outlook/session/form_template.h"

#include "platform/outlook/folder.h"
#include "platform/outlook/import/item_json.h"
#include "platform/outlook/item.h"
#include "platform/outlook/item_kind.h"
#include "platform/outlook/namespace.h"
#include "platform/outlook/session/item_form.h"
#include "platform/runtime/error.h"
#include "platform/runtime/text.h"
#include "platform/win/installation.h"

#include <algorithm>
#include <fstream>
#include <system_error>

namespace outlook {

using nlohmann::json;
using runtime::Variant;

namespace {

// The key that marks a document as a template; its value must be exactly formatVersion or
// formTemplateFromJson refuses the document.
constexpr const char* formatKey = "QuillmarkFormTemplate";
constexpr int formatVersion = 1;

// Every read-side failure comes through here with one error number, which readFormTemplate relies
// on to tell format errors from other errors before adding the file name.
[[noreturn]] void malformed(const std::string& what) {
    runtime::raise(runtime::err::InvalidFileFormat, "Not a form template: " + what + ".");
}

// Dates are kept as their serial number, so they read back as a number (Long or Double), not as a
// Date. Empty and Object values leave the switch and reach the TypeMismatch raise.
json valueToJson(const Variant& value) {
    switch (value.kind()) {
    case runtime::VariantKind::Boolean: return value.asBoolean();
    case runtime::VariantKind::Long: return value.asLong();
    case runtime::VariantKind::Double: return value.asDouble();
    case runtime::VariantKind::Date: return value.asDate().serial;
    case runtime::VariantKind::String: return value.asString();
    case runtime::VariantKind::Null: return nullptr;
    case runtime::VariantKind::Empty:
    case runtime::VariantKind::Object: break;
    }
    runtime::raise(runtime::err::TypeMismatch, "A form control's property holds a value a template cannot keep.");
}

// Integers are tested before is_number, so 3 reads back as a Long and 3.5 as a Double; an array or
// an object raises, naming the property.
Variant valueFromJson(const json& value, const std::string& name) {
    if (value.is_string()) return value.get<std::string>();
    if (value.is_boolean()) return value.get<bool>();
    if (value.is_number_integer()) return value.get<std::int64_t>();
    if (value.is_number()) return value.get<double>();
    if (value.is_null()) return runtime::Null;
    malformed("the property " + name + " holds neither text, a number nor a truth value");
}

// A missing optional key gives an empty string, the same as an empty value. A key that is present
// but not text is refused even when it is optional.
std::string textOf(const json& object, const char* key, const std::string& where, bool required) {
    if (!object.contains(key)) {
        if (required) malformed(where + " has no " + key);
        return {};
    }
    if (!object[key].is_string()) malformed(where + "'s " + key + " is not text");
    return object[key].get<std::string>();
}

// A missing number counts as 0, so a control without Width comes back with width 0.
double numberOf(const json& object, const char* key, const std::string& where) {
    if (!object.contains(key)) return 0;
    if (!object[key].is_number()) malformed(where + "'s " + key + " is not a number");
    return object[key].get<double>();
}

FormControlLayout controlFromJson(const json& object, const std::string& page) {
    if (!object.is_object()) malformed("a control of the page " + page + " is not an object");
    FormControlLayout control;
    control.name = textOf(object, "Name", "a control of the page " + page, true);
    const std::string where = "the control " + control.name;
    // The name is trimmed only for this test and kept as written; "where" already uses the raw
    // name.
    if (runtime::trim(control.name).empty()) malformed("a control of the page " + page + " has an empty name");
    control.kind = textOf(object, "Kind", where, true);
    const auto& kinds = standardControlKinds();
    // Standard kinds match without regard to case, so "textbox" passes, and the kind is kept as
    // the file spells it.
    const bool standard = std::any_of(kinds.begin(), kinds.end(), [&](std::string_view k) { return runtime::equalsNoCase(k, control.kind); });
    if (!standard && !isClassIdentifier(control.kind)) malformed(where + " is of an unknown kind " + control.kind);
    control.left = numberOf(object, "Left", where);
    control.top = numberOf(object, "Top", where);
    control.width = numberOf(object, "Width", where);
    control.height = numberOf(object, "Height", where);
    // Only the size is checked; Left and Top may be negative, placing a control off the page's
    // top-left corner.
    if (control.width < 0 || control.height < 0) malformed(where + " has a negative size");
    control.caption = textOf(object, "Caption", where, false);
    if (object.contains("Visible")) {
        if (!object["Visible"].is_boolean()) malformed(where + "'s Visible is not a truth value");
        control.visible = object["Visible"].get<bool>();
    }
    if (object.contains("Properties")) {
        if (!object["Properties"].is_object()) malformed(where + "'s Properties is not an object");
        // Each property is appended in the order items() yields it, and is later set on the
        // control in that order.
        for (const auto& [name, value] : object["Properties"].items()) control.properties.emplace_back(name, valueFromJson(value, name));
    }
    return control;
}

// Pairwise and case-insensitive, so "Notes" and "NOTES" clash and the message names the second of
// the two; it serves both page and control layouts through their name member.
template <class Named>
void requireUniqueNames(const std::vector<Named>& all, const std::string& what) {
    for (std::size_t i = 0; i < all.size(); ++i) {
        for (std::size_t j = i + 1; j < all.size(); ++j) {
            if (runtime::equalsNoCase(all[i].name, all[j].name)) malformed("two " + what + " are named " + all[j].name);
        }
    }
}

}  // namespace

// A function-local static built on the first call; the views point at string literals and so stay
// valid for the whole run.
const std::vector<std::string_view>& standardControlKinds() {
    static const std::vector<std::string_view> kinds{"Label",    "TextBox", "CommandButton", "CheckBox",   "OptionButton",
                                                     "Frame",    "ComboBox", "ListBox",      "PictureBox", "Image"};
    return kinds;
}

// Needs a dot with at least one character on each side: "Forms.TextBox.1" and "A.B" pass, while
// "TextBox", ".B" and "A." do not.
bool isClassIdentifier(std::string_view kind) {
    const auto dot = kind.find('.');
    return dot != std::string_view::npos && dot > 0 && dot + 1 < kind.size();
}

// Position and size are always written. Caption, Visible and Properties are written only when they
// differ from the defaults that controlFromJson assumes for a missing key (empty, true, none). The
// result is the bare page list, not a whole template.
json formDefinitionToJson(const FormDefinition& form) {
    json pages = json::array();
    for (const auto& page : form.pages) {
        json controls = json::array();
        for (const auto& control : page.controls) {
            json entry{{"Name", control.name},   {"Kind", control.kind},     {"Left", control.left},
                       {"Top", control.top},     {"Width", control.width},   {"Height", control.height}};
            if (!control.caption.empty()) entry["Caption"] = control.caption;
            if (!control.visible) entry["Visible"] = false;
            if (!control.properties.empty()) {
                json properties = json::object();
                for (const auto& [name, value] : control.properties) properties[name] = valueToJson(value);
                entry["Properties"] = properties;
            }
            controls.push_back(entry);
        }
        pages.push_back(json{{"Name", page.name}, {"Controls", controls}});
    }
    return pages;
}

// A page without Controls is read as an empty page. Duplicate control names are checked page by
// page, and duplicate page names once every page has been read.
FormDefinition formDefinitionFromJson(const json& pages) {
    if (!pages.is_array()) malformed("its Pages are not a list");
    FormDefinition form;
    for (const auto& object : pages) {
        if (!object.is_object()) malformed("a page is not an object");
        FormPageLayout page;
        page.name = textOf(object, "Name", "a page", true);
        if (runtime::trim(page.name).empty()) malformed("a page has an empty name");
        if (object.contains("Controls")) {
            if (!object["Controls"].is_array()) malformed("the Controls of the page " + page.name + " are not a list");
            for (const auto& control : object["Controls"]) page.controls.push_back(controlFromJson(control, page.name));
        }
        requireUniqueNames(page.controls, "controls of the page " + page.name);
        form.pages.push_back(std::move(page));
    }
    requireUniqueNames(form.pages, "pages");
    return form;
}

// MessageClass comes from the struct and overrides any MessageClass left in item; an item that is
// not an object is replaced by an empty one.
json formTemplateToJson(const FormTemplate& formTemplate) {
    json item = formTemplate.item.is_object() ? formTemplate.item : json::object();
    item["MessageClass"] = formTemplate.messageClass;
    return json{{formatKey, formatVersion}, {"Item", item}, {"Pages", formDefinitionToJson(formTemplate.form)}};
}

// Checked in order: the marker key, then the version as an integer (1.0 is refused because it is
// not an integer), an Item object, and a non-blank MessageClass. MessageClass and EntryID are then
// removed, so the stored item holds only default values; a missing Pages gives an empty form.
FormTemplate formTemplateFromJson(const json& document) {
    if (!document.is_object() || !document.contains(formatKey)) malformed("it does not say it is one");
    if (!document[formatKey].is_number_integer() || document[formatKey].get<int>() != formatVersion) {
        malformed("it is of a version this program does not read");
    }
    FormTemplate result;
    if (!document.contains("Item") || !document["Item"].is_object()) malformed("it has no Item");
    result.item = document["Item"];
    result.messageClass = textOf(result.item, "MessageClass", "its Item", true);
    if (runtime::trim(result.messageClass).empty()) malformed("its message class is empty");
    result.item.erase("MessageClass");
    result.item.erase("EntryID");
    if (document.contains("Pages")) result.form = formDefinitionFromJson(document["Pages"]);
    return result;
}

// Three outcomes: a file that cannot be opened raises FileNotFound; text that is not JSON raises
// InvalidFileFormat naming the file; a format error from formTemplateFromJson is raised again as
// "path: description". Errors with any other number pass through unchanged.
FormTemplate readFormTemplate(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) runtime::raise(runtime::err::FileNotFound, "Cannot open the form template " + file.string() + ".");
    json document;
    try {
        document = json::parse(in);
    } catch (const json::exception&) {
        runtime::raise(runtime::err::InvalidFileFormat, "Not a form template: " + file.string() + " is not readable JSON.");
    }
    try {
        return formTemplateFromJson(document);
    } catch (const runtime::RuntimeError& e) {
        if (e.number() != runtime::err::InvalidFileFormat) throw;
        runtime::raise(e.number(), file.string() + ": " + e.description());
    }
}

void writeFormTemplate(const std::filesystem::path& file, const FormTemplate& formTemplate) {
    // dump(2) indents by two spaces; the trailing newline ends the file.
    const std::string text = formTemplateToJson(formTemplate).dump(2) + "\n";
    std::error_code error;
    // The error_code form turns a missing or unreadable folder into PathNotFound instead of a
    // filesystem exception.
    if (!std::filesystem::is_directory(file.parent_path(), error)) {
        runtime::raise(runtime::err::PathNotFound, "There is no folder " + file.parent_path().string() + ".");
    }
    // Written beside and then put in place, so a reader never meets half a template.
    std::filesystem::path partial = file;
    partial += ".partial";
    {
        std::ofstream out(partial, std::ios::binary | std::ios::trunc);
        out << text;
        // The flush pushes the text out before the state check, so a failed write raises here; the
        // stream closes at the brace, before the rename.
        out.flush();
        if (!out) runtime::raise(runtime::err::PathFileAccess, "Cannot write the form template " + file.string() + ".");
    }
    // If the rename fails, the partial file is removed (that removal's own error is ignored) and
    // the target keeps its old content.
    std::filesystem::rename(partial, file, error);
    if (error) {
        std::filesystem::remove(partial, error);
        runtime::raise(runtime::err::PathFileAccess, "Cannot write the form template " + file.string() + ".");
    }
}

ItemPtr createItemFromTemplate(const Namespace& ns, const FormTemplate& formTemplate, const FolderPtr& folder) {
    FolderPtr into = folder;
    // Without a folder, an item of the template's kind is made only so its parent gives the
    // default folder of that kind.
    if (!into) into = ns.createItem(itemTypeOf(kindOfMessageClass(formTemplate.messageClass)))->parent();
    json item = formTemplate.item.is_object() ? formTemplate.item : json::object();
    item["MessageClass"] = formTemplate.messageClass;
    // EntryID is removed again because a FormTemplate built in code may still carry one; pages are
    // attached only when the form has any.
    item.erase("EntryID");
    ItemPtr made = itemFromJson(item, into);
    if (!formTemplate.form.empty()) setFormOf(made, formTemplate.form);
    return made;
}

ItemPtr createItemFromTemplateFile(const Namespace& ns, std::string_view windowsPath, const FolderPtr& folder) {
    // The Windows-style path is turned into a real path by the installation before reading.
    return createItemFromTemplate(ns, readFormTemplate(win::installation().resolve(windowsPath)), folder);
}

FormTemplate templateFromItem(const Item& item) {
    FormTemplate result;
    result.messageClass = item.messageClass();
    // attachmentContent makes the attachments' content part of the template. Both keys are then
    // removed, leaving the same shape that formTemplateFromJson produces.
    result.item = itemToJson(item, JsonOptions{.attachmentContent = true});
    result.item.erase("EntryID");
    result.item.erase("MessageClass");
    result.form = formOf(item);
    return result;
}

}  // namespace outlook
