/*
 * Holds the pages of an item's form and the controls on them, as scripts reach them.
 * ModifiedFormPages::create turns a FormDefinition into pages, adding each control layout to its
 * page and skipping any control that fails. PageControls makes standard kinds from a fixed table
 * and all other kinds through the runtime registry. It keeps an owning list and a separate tab
 * order of raw pointers. Each PageControl wraps the made object: its own member table (name,
 * geometry, visibility, tab index, Object) is tried first, and every other property and every
 * method goes to the wrapped object. Each control points back to its PageControls; the pointer is
 * cleared on detach or when the collection is destroyed.
 */
#include "platform/outlook/session/form_pages.h"

#include "platform/outlook/item.h"
#include "platform/outlook/session/item_form.h"
#include "platform/runtime/convert.h"
#include "platform/runtime/error.h"
#include "platform/runtime/members.h"
#include "platform/runtime/registry.h"
#include "platform/runtime/skip.h"
#include "platform/runtime/text.h"
#include "platform/ui/buttons.h"
#include "platform/ui/control.h"
#include "platform/ui/list_controls.h"
#include "platform/ui/static_controls.h"
#include "platform/ui/text_box.h"

#include <algorithm>
#include <functional>
#include <map>

namespace outlook {

using runtime::Variant;

namespace {

using Maker = std::function<runtime::ObjectPtr()>;

template <class T>
Maker maker() {
    return [] { return std::make_shared<T>(); };
}

// The standard kind a name stands for, as a template writes it or as the forms class names it.
std::string standardKindOf(std::string_view kind) {
    std::string_view bare = kind;
    // Strips a "Forms." prefix in any case and drops whatever follows the next dot, so
    // "Forms.TextBox.1" becomes "TextBox". The match is case-insensitive and returns the standard
    // spelling, so "textbox" gives "TextBox". A kind that is not standard gives an empty string.
    if (runtime::equalsNoCase(bare.substr(0, std::min<std::size_t>(6, bare.size())), "Forms.")) {
        bare.remove_prefix(6);
        if (const auto dot = bare.find('.'); dot != std::string_view::npos) bare = bare.substr(0, dot);
    }
    for (std::string_view standard : standardControlKinds()) {
        if (runtime::equalsNoCase(standard, bare)) return std::string(standard);
    }
    return {};
}

runtime::ObjectPtr makeStandard(const std::string& kind) {
    static const std::map<std::string, Maker> makers{
        {"Label", maker<ui::Label>()},       {"TextBox", maker<ui::TextBox>()},         {"CommandButton", maker<ui::CommandButton>()},
        {"CheckBox", maker<ui::CheckBox>()}, {"OptionButton", maker<ui::OptionButton>()}, {"Frame", maker<ui::Frame>()},
        {"ComboBox", maker<ui::ComboBox>()}, {"ListBox", maker<ui::ListBox>()},           {"PictureBox", maker<ui::PictureBox>()},
        {"Image", maker<ui::Image>()},
    };
    // map::at throws for a name missing from the table; the only caller passes a name that
    // standardKindOf returned.
    return makers.at(kind)();
}

// "QMName_Proj.QMName" is called QMName1, QMName2, ...; "Forms.TextBox.1" TextBox1.
std::string baseNameOf(std::string_view kind) {
    if (std::string standard = standardKindOf(kind); !standard.empty()) return standard;
    // A kind that is not standard and has no dot is used whole as the base name.
    const auto dot = kind.rfind('.');
    return std::string(dot == std::string_view::npos ? kind : kind.substr(dot + 1));
}

}  // namespace

// --- PageControl ---

PageControl::PageControl(std::string name, std::string kind, runtime::ObjectPtr object)
    : name_(std::move(name)), kind_(std::move(kind)), object_(std::move(object)),
      control_(dynamic_cast<ui::Control*>(object_.get())) {}

std::string PageControl::typeName() const { return object_->typeName(); }

ui::Control* PageControl::control() const { return control_; }

// When the object is not a ui::Control, the geometry lives only in the fields that move keeps.
double PageControl::left() const { return control_ ? control_->left() : left_; }
double PageControl::top() const { return control_ ? control_->top() : top_; }
double PageControl::width() const { return control_ ? control_->width() : width_; }
double PageControl::height() const { return control_ ? control_->height() : height_; }

// Every setter goes through move, so the check for a negative size covers each of them.
void PageControl::setLeft(double value) { move(value, top(), width(), height()); }
void PageControl::setTop(double value) { move(left(), value, width(), height()); }
void PageControl::setWidth(double value) { move(left(), top(), value, height()); }
void PageControl::setHeight(double value) { move(left(), top(), width(), value); }

void PageControl::move(double left, double top, double width, double height) {
    if (width < 0 || height < 0) runtime::raise(runtime::err::InvalidCall, "A control's size cannot be negative.");
    if (control_) control_->move(left, top, width, height);
    // The fields are updated even when a control exists, so they still hold the last geometry if
    // the control is ever absent.
    left_ = left;
    top_ = top;
    width_ = width;
    height_ = height;
}

bool PageControl::visible() const { return control_ ? control_->visible() : visible_; }

void PageControl::setVisible(bool visible) {
    if (control_) control_->setVisible(visible);
    visible_ = visible;
}

int PageControl::tabIndex() const {
    // The tab index is the control's position in its owner's tab order; a detached control reports
    // 0.
    if (!owner_) return 0;
    const auto& order = owner_->tabOrder_;
    return static_cast<int>(std::find(order.begin(), order.end(), this) - order.begin());
}

void PageControl::setTabIndex(int index) {
    if (index < 0) runtime::raise(runtime::err::InvalidCall, "A tab index cannot be negative.");
    if (!owner_) return;
    auto& order = owner_->tabOrder_;
    std::erase(order, this);
    // An index past the end puts the control last: in an order of three, index 10 leaves two
    // others after the erase and inserts at 2.
    const auto at = std::min(static_cast<std::size_t>(index), order.size());
    order.insert(order.begin() + static_cast<std::ptrdiff_t>(at), this);
}

void PageControl::rename(std::string name) {
    if (runtime::trim(name).empty()) runtime::raise(runtime::err::InvalidCall, "A control needs a name.");
    // A new name differing from the old one only in case skips the duplicate check; a name held by
    // another control, in any case, raises DuplicateKey.
    if (owner_ && !runtime::equalsNoCase(name, name_) && owner_->find(name)) runtime::raise(runtime::err::DuplicateKey);
    name_ = std::move(name);
}

Variant PageControl::getProperty(std::string_view name) {
    if (auto value = memberTable().tryGet(*this, name)) return std::move(*value);
    // Names this table does not know fall through to the wrapped object, so the object's own
    // properties read as if they were the control's.
    return object_->getProperty(name);
}

void PageControl::setProperty(std::string_view name, const Variant& value) {
    if (!memberTable().trySet(*this, name, value)) object_->setProperty(name, value);
}

Variant PageControl::invoke(std::string_view method, std::vector<Variant>& args) { return object_->invoke(method, args); }

const runtime::MemberTable& PageControl::memberTable() const {
    static const runtime::MemberTable table =
        runtime::Members<PageControl>()
            .property("Name", &PageControl::name, &PageControl::rename)
            .property("Left", &PageControl::left, &PageControl::setLeft)
            .property("Top", &PageControl::top, &PageControl::setTop)
            .property("Width", &PageControl::width, &PageControl::setWidth)
            .property("Height", &PageControl::height, &PageControl::setHeight)
            .property("Visible", &PageControl::visible, &PageControl::setVisible)
            .property("TabIndex", &PageControl::tabIndex, &PageControl::setTabIndex)
            .property("Object", &PageControl::object);
    return table;
}

// --- PageControls ---

PageControls::~PageControls() {
    // Controls a script still holds must not point at a destroyed collection; once detached this
    // way, TabIndex reads 0 and setting it does nothing.
    for (auto& control : controls_) control->owner_ = nullptr;
}

PageControlPtr PageControls::item(std::size_t index) const {
    // Positions in this collection start at 0, unlike the pages, which start at 1.
    if (index >= controls_.size()) runtime::raise(runtime::err::SubscriptOutOfRange);
    return controls_[index];
}

PageControlPtr PageControls::item(std::string_view name) const { return controls_[indexOf(name)]; }

PageControlPtr PageControls::find(std::string_view name) const {
    for (const auto& control : controls_) {
        if (runtime::equalsNoCase(control->name(), name)) return control;
    }
    return nullptr;
}

std::size_t PageControls::indexOf(std::string_view name) const {
    for (std::size_t i = 0; i < controls_.size(); ++i) {
        if (runtime::equalsNoCase(controls_[i]->name(), name)) return i;
    }
    // An unknown name raises rather than returning a position, so remove by name fails the same
    // way.
    runtime::raise(runtime::err::InvalidCall, "There is no control " + std::string(name) + " on the page.");
}

std::string PageControls::freeNameFor(std::string_view kind) const {
    const std::string base = baseNameOf(kind);
    // Takes the lowest free number from 1: with TextBox1 and TextBox3 on the page, the next is
    // TextBox2. The lookup ignores case.
    for (int number = 1;; ++number) {
        std::string candidate = base + std::to_string(number);
        if (!find(candidate)) return candidate;
    }
}

PageControlPtr PageControls::add(std::string_view kind, std::string name, bool visible) {
    // A duplicate explicit name raises before any object is made; an empty name is replaced by a
    // generated one after the object exists.
    if (!name.empty() && find(name)) runtime::raise(runtime::err::DuplicateKey);
    const std::string standard = standardKindOf(kind);
    runtime::ObjectPtr object = standard.empty() ? runtime::registry().createObject(kind) : makeStandard(standard);
    if (name.empty()) name = freeNameFor(kind);
    // A standard kind is stored in its standard spelling, and any other kind as given.
    auto control = std::make_shared<PageControl>(std::move(name), standard.empty() ? std::string(kind) : standard, std::move(object));
    control->owner_ = this;
    control->setVisible(visible);
    controls_.push_back(control);
    tabOrder_.push_back(control.get());
    return control;
}

PageControlPtr PageControls::add(const FormControlLayout& layout) {
    PageControlPtr control = add(layout.kind, layout.name, layout.visible);
    control->move(layout.left, layout.top, layout.width, layout.height);
    // A kind without a caption (a text box) has nothing to show it on.
    if (!layout.caption.empty()) runtime::skipErrors({runtime::err::NotSupported}, [&] { control->setProperty("Caption", layout.caption); });
    for (const auto& [name, value] : layout.properties) {
        // Every other error from a layout property is skipped, so one bad value leaves the rest of
        // the layout applied.
        runtime::skipErrors([&, &name = name, &value = value] { control->setProperty(name, value); });
    }
    return control;
}

void PageControls::detach(std::size_t index) {
    PageControl* control = controls_[index].get();
    // The raw pointer leaves the tab order first, while it is still valid; erasing from controls_
    // can drop the last owning reference.
    std::erase(tabOrder_, control);
    control->owner_ = nullptr;
    controls_.erase(controls_.begin() + static_cast<std::ptrdiff_t>(index));
}

void PageControls::remove(std::string_view name) { detach(indexOf(name)); }

void PageControls::remove(std::size_t index) {
    if (index >= controls_.size()) runtime::raise(runtime::err::SubscriptOutOfRange);
    detach(index);
}

const runtime::MemberTable& PageControls::memberTable() const {
    static const runtime::MemberTable table =
        runtime::Members<PageControls>()
            .property("Count", &PageControls::count)
            .method("Item",
                    [](PageControls& controls, runtime::Arguments& args) {
                        // A text argument is taken as a control name, and anything else as a
                        // position from 0.
                        if (args.isText(0)) return controls.item(args[0].asString());
                        return controls.item(args.required<std::size_t>(0));
                    })
            .method("Add",
                    [](PageControls& controls, runtime::Arguments& args) {
                        // Add(kind, [name], [visible]) takes an empty name by default, which add
                        // replaces with a generated one.
                        const std::string name = args.optional<std::string>(1, {});
                        const bool visible = args.optional<bool>(2, true);
                        return controls.add(args.required<std::string>(0), name, visible);
                    })
            .method("Remove", [](PageControls& controls, runtime::Arguments& args) {
                if (args.isText(0)) return controls.remove(args[0].asString());
                controls.remove(args.required<std::size_t>(0));
            });
    return table;
}

// --- FormPage ---

FormPage::FormPage(std::string name) : name_(std::move(name)), controls_(std::make_shared<PageControls>()) {}

bool FormPage::visible() const { return visible_; }

void FormPage::setVisible(bool visible) { visible_ = visible; }

const runtime::MemberTable& FormPage::memberTable() const {
    static const runtime::MemberTable table = runtime::Members<FormPage>()
                                                  .property("Name", &FormPage::name)
                                                  .property("Caption", &FormPage::name)
                                                  .property("Controls", &FormPage::controls)
                                                  .property("Visible", &FormPage::visible, &FormPage::setVisible);
    return table;
}

// --- ModifiedFormPages ---

ModifiedFormPagesPtr ModifiedFormPages::create(const FormDefinition& form) {
    auto pages = std::make_shared<ModifiedFormPages>();
    // Pages follow the template order. A duplicate page name in the template raises out of create,
    // while a failing control is only skipped.
    for (const auto& layout : form.pages) {
        FormPagePtr page = pages->add(layout.name);
        for (const auto& control : layout.controls) {
            runtime::skipErrors([&] { page->controls()->add(control); });
        }
    }
    return pages;
}

ModifiedFormPagesPtr ModifiedFormPages::of(const Item& item) { return create(formOf(item)); }

FormPagePtr ModifiedFormPages::item(const runtime::CollectionIndex& at) const {
    if (!at.isKey()) {
        // Positions start at 1, so Item(1) is pages_[0]; a key is matched ignoring case.
        if (at.position() < 1 || at.position() > pages_.size()) runtime::raise(runtime::err::SubscriptOutOfRange);
        return pages_[at.position() - 1];
    }
    if (FormPagePtr page = find(at.key())) return page;
    runtime::raise(runtime::err::InvalidCall, "The form has no page " + at.key() + ".");
}

FormPagePtr ModifiedFormPages::find(std::string_view name) const {
    for (const auto& page : pages_) {
        if (runtime::equalsNoCase(page->name(), name)) return page;
    }
    return nullptr;
}

FormPagePtr ModifiedFormPages::add(std::string name) {
    // Page names are compared ignoring case, so "General" and "general" cannot both exist.
    if (find(name)) runtime::raise(runtime::err::DuplicateKey);
    auto page = std::make_shared<FormPage>(std::move(name));
    pages_.push_back(page);
    return page;
}

void ModifiedFormPages::remove(const runtime::CollectionIndex& at) {
    // Goes through item, so a bad position or name raises just as Item does.
    FormPagePtr page = item(at);
    std::erase(pages_, page);
}

const runtime::MemberTable& ModifiedFormPages::memberTable() const {
    static const runtime::MemberTable table = runtime::Members<ModifiedFormPages>()
                                                  .property("Count", &ModifiedFormPages::count)
                                                  .method("Item", &ModifiedFormPages::item)
                                                  .method("Add", &ModifiedFormPages::add)
                                                  .method("Remove", &ModifiedFormPages::remove);
    return table;
}

}  // namespace outlook
