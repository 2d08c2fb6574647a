#pragma once
// The custom pages of an item shown in an inspector (ModifiedFormPages) and the controls on each
// page. Pages are made from the item's form when the inspector opens it: the standard kinds as
// window-toolkit controls, the others created by class identifier through the runtime registry.
// What a caller adds or removes lives while the inspector shows the item and is not stored.
//
// A page's Controls count from 0, as the forms package counts them; the pages count from 1.
// Standard kinds are named as in a template ("TextBox") or by their forms class ("Forms.TextBox.1").

#include "platform/outlook/forward.h"
#include "platform/outlook/session/form_template.h"
#include "platform/runtime/collection.h"
#include "platform/runtime/object.h"
#include "platform/runtime/variant.h"

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace ui {
class Control;
}

namespace outlook {

class FormPage;
class PageControl;
class PageControls;
class ModifiedFormPages;
using PageControlPtr = std::shared_ptr<PageControl>;
using FormPagePtr = std::shared_ptr<FormPage>;
using ModifiedFormPagesPtr = std::shared_ptr<ModifiedFormPages>;

// The page's hold on one control: its name, place, visibility and tab order belong to the page;
// every other member is the control's own (object()).
class PageControl : public runtime::Object {
public:
    PageControl(std::string name, std::string kind, runtime::ObjectPtr object);

    std::string typeName() const override;
    const std::string& name() const { return name_; }
    // A blank name raises 5, one another control of the page has 457.
    void rename(std::string name);
    // The standard kind or the class identifier it was made from.
    const std::string& kind() const { return kind_; }
    const runtime::ObjectPtr& object() const { return object_; }
    // The window-toolkit control, for the standard kinds and classes built on the toolkit.
    ui::Control* control() const;

    double left() const;
    double top() const;
    double width() const;
    double height() const;
    void setLeft(double value);
    void setTop(double value);
    void setWidth(double value);
    void setHeight(double value);
    void move(double left, double top, double width, double height);
    bool visible() const;
    void setVisible(bool visible);
    int tabIndex() const;
    void setTabIndex(int index);

    // Name, Left, Top, Width, Height, Visible, TabIndex and Object here; the rest reach the control.
    runtime::Variant getProperty(std::string_view name) override;
    void setProperty(std::string_view name, const runtime::Variant& value) override;
    runtime::Variant invoke(std::string_view method, std::vector<runtime::Variant>& args) override;

protected:
    const runtime::MemberTable& memberTable() const override;

private:
    friend class PageControls;
    std::string name_;
    std::string kind_;
    runtime::ObjectPtr object_;
    ui::Control* control_;  // object_ as a toolkit control, if it is one
    double left_ = 0, top_ = 0, width_ = 0, height_ = 0;
    bool visible_ = true;
    PageControls* owner_ = nullptr;  // none once removed
};

class PageControls : public runtime::Object {
public:
    PageControls() = default;
    ~PageControls() override;

    std::string typeName() const override { return "Controls"; }
    std::size_t count() const { return controls_.size(); }
    // By 0-based position (out of range raises 9) or by name, any case (none raises 5).
    PageControlPtr item(std::size_t index) const;
    PageControlPtr item(std::string_view name) const;
    PageControlPtr find(std::string_view name) const;
    // A control of a standard kind or a class identifier (an unknown class raises 429). Without a
    // name it is called after its class and the first free number ("QMName1"); a name taken
    // raises 457.
    PageControlPtr add(std::string_view kind, std::string name = {}, bool visible = true);
    // A control as a template places it; one whose class cannot be created raises as add does.
    PageControlPtr add(const FormControlLayout& layout);
    void remove(std::string_view name);
    void remove(std::size_t index);
    const std::vector<PageControlPtr>& list() const { return controls_; }

protected:
    const runtime::MemberTable& memberTable() const override;

private:
    friend class PageControl;
    std::string freeNameFor(std::string_view kind) const;
    std::size_t indexOf(std::string_view name) const;
    void detach(std::size_t index);

    std::vector<PageControlPtr> controls_;
    std::vector<PageControl*> tabOrder_;
};

class FormPage : public runtime::Object {
public:
    explicit FormPage(std::string name);

    std::string typeName() const override { return "Page"; }
    const std::string& name() const { return name_; }
    // Whether the inspector shows the page (ShowFormPage, HideFormPage).
    bool visible() const;
    void setVisible(bool visible);
    const std::shared_ptr<PageControls>& controls() const { return controls_; }

protected:
    const runtime::MemberTable& memberTable() const override;

private:
    std::string name_;
    bool visible_ = true;
    std::shared_ptr<PageControls> controls_;
};

class ModifiedFormPages : public runtime::Object {
public:
    // The pages of the form, with the controls each page holds; a control whose class cannot be
    // created is left out, as the forms package leaves out what it cannot load.
    static ModifiedFormPagesPtr create(const FormDefinition& form);
    // The pages of the item's own form (item_form.h).
    static ModifiedFormPagesPtr of(const Item& item);

    std::string typeName() const override { return "Pages"; }
    std::size_t count() const { return pages_.size(); }
    // By 1-based position (9 when out of range) or by name, any case (5 when none).
    FormPagePtr item(const runtime::CollectionIndex& at) const;
    FormPagePtr find(std::string_view name) const;
    // A new empty page at the end; a name taken raises 457.
    FormPagePtr add(std::string name);
    void remove(const runtime::CollectionIndex& at);
    const std::vector<FormPagePtr>& list() const { return pages_; }

protected:
    const runtime::MemberTable& memberTable() const override;

private:
    std::vector<FormPagePtr> pages_;
};

}  // namespace outlook
