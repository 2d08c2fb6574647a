#pragma once
// The switches of a bar, in the order added and keyed by their code. A bar keeps two lists: its
// own and the one it hands the macros (the macro host's IOrvakSwitches); a switch added through
// one is seen only through that one. The two differ in the order Add takes the action name and
// the tool tip. A code that is already present, or that cannot be a key (not text, or empty),
// leaves the list unchanged and gives no switch.

#include "macrohost/switch_interfaces.h"
#include "platform/runtime/collection.h"
#include "platform/runtime/variant.h"

#include <memory>
#include <optional>
#include <string>

namespace switchbar {

class OrvakSwitch : public macrohost::IOrvakSwitch {
public:
    std::string typeName() const override { return "OrvakSwitch"; }
    std::string sCaption() const override { return caption_; }
    void setSCaption(std::string caption) override { caption_ = std::move(caption); }
    runtime::Variant vID() const override { return id_; }
    void setVID(runtime::Variant id) override { id_ = std::move(id); }
    std::string sAction() const override { return action_; }
    void setSAction(std::string action) override { action_ = std::move(action); }
    std::string sToolTipText() const override { return toolTip_; }
    void setSToolTipText(std::string text) override { toolTip_ = std::move(text); }
    bool bEnabled = true;

protected:
    const runtime::MemberTable& memberTable() const override;

private:
    std::string caption_;
    runtime::Variant id_;
    std::string action_;
    std::string toolTip_;
};

class OrvakSwitches : public macrohost::IOrvakSwitches {
public:
    // The macro host's list takes the action name before the tool tip; the bar's own, after.
    explicit OrvakSwitches(bool macroHostOrder) : macroHostOrder_(macroHostOrder) {}
    std::string typeName() const override { return "OrvakSwitches"; }

    std::shared_ptr<macrohost::IOrvakSwitch> Add(const runtime::Variant& vCode, const std::string& sSwitchCaption,
                                                 const std::string& sActionName, const std::string& sTooltiptxt) override;
    // The bar's own Add: "Adds a Switch to the Switches collection".
    std::shared_ptr<macrohost::IOrvakSwitch> addSwitch(const runtime::Variant& vCode, const std::string& caption,
                                                       std::optional<std::string> toolTip = std::nullopt,
                                                       std::optional<std::string> action = std::nullopt) {
        return Add(vCode, caption, action.value_or(""), toolTip.value_or(""));
    }
    void Remove(const runtime::CollectionIndex& vID) override { switches_.remove(vID); }
    std::shared_ptr<macrohost::IOrvakSwitch> Item(const runtime::CollectionIndex& vID) const override {
        return switches_.item(vID);
    }
    std::int32_t Count() const override { return static_cast<std::int32_t>(switches_.count()); }

    auto begin() const { return switches_.begin(); }
    auto end() const { return switches_.end(); }

protected:
    const runtime::MemberTable& memberTable() const override;

private:
    bool macroHostOrder_;
    runtime::Collection<std::shared_ptr<macrohost::IOrvakSwitch>> switches_;
};

}  // namespace switchbar
