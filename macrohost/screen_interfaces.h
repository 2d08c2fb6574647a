/*
 * Declares abstract interfaces, made only of pure virtual members, through which macros reach a
 * screen's menus and its channel bar; the screens implement them. The channel bar nests:
 * IChannelBarGroups holds IChannelBarItems groups, a group holds IChannelBarItem entries, and an
 * entry's PopUpItems returns an IChannelBarPopItems collection whose own entries can hold further
 * pop-up collections. Collections hand out shared_ptr, so a caller keeps an item alive for as long
 * as it holds the pointer.
 */
#pragma once
// The menus and channel bar (a side bar of grouped items) a screen hands to the macros: declared
// here, implemented by the screens that have them, as the switch list is (switch_interfaces.h).
// A collection's Item takes a key or a position from 1.

#include "platform/runtime/collection.h"
#include "platform/runtime/object.h"
#include "platform/runtime/variant.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

namespace macrohost {

// A single menu entry; each property has a getter and a setter, so a macro can both read and
// change the caption, key, visibility and enabled state.
class IMenu : public runtime::Object {
public:
    virtual std::string sCaption() const = 0;
    virtual void setSCaption(std::string caption) = 0;
    virtual runtime::Variant vKey() const = 0;
    virtual void setVKey(runtime::Variant key) = 0;
    virtual bool bVisible() const = 0;
    virtual void setBVisible(bool visible) = 0;
    virtual bool bEnabled() const = 0;
    virtual void setBEnabled(bool enabled) = 0;
};

class IMenus : public runtime::Object {
public:
    // Leaving bVisible or bEnabled as nullopt passes no choice, so the implementation's own
    // default applies rather than a forced true or false.
    virtual std::shared_ptr<IMenu> Add(const runtime::Variant& vID, const std::string& sCaption,
                                       std::optional<bool> bVisible = std::nullopt, std::optional<bool> bEnabled = std::nullopt) = 0;
    virtual std::int32_t Count() const = 0;
    virtual std::shared_ptr<IMenu> Item(const runtime::CollectionIndex& vID) const = 0;
};

// Declared ahead because IChannelBarPopItem, defined first, returns it from PopUpItems.
class IChannelBarPopItems;

class IChannelBarPopItem : public runtime::Object {
public:
    virtual std::string sCaption() const = 0;
    virtual runtime::Variant vPopItemCode() const = 0;
    virtual bool bPopUpMenus() const = 0;
    virtual std::shared_ptr<IChannelBarPopItems> PopUpItems() const = 0;   // nested, to the item's levels
    virtual runtime::Variant vID() const = 0;
};

class IChannelBarPopItems : public runtime::Object {
public:
    // Unlike the other collections, Add and Item here return a Variant rather than a typed
    // pointer, so a caller must unwrap the entry itself; a nested collection is passed in whole as
    // PopUpMenuItems.
    virtual runtime::Variant Add(const runtime::Variant& vKeyID, const std::string& sItemCaption, const runtime::Variant& vPopitmCode,
                                 bool bPopUpMenusPresent, std::shared_ptr<IChannelBarPopItems> PopUpMenuItems) = 0;
    virtual void Remove(const runtime::CollectionIndex& vKey) = 0;
    virtual runtime::Variant Item(const runtime::CollectionIndex& vKey) const = 0;
    virtual std::int32_t Count() const = 0;
};

class IChannelBarItem : public runtime::Object {
public:
    virtual std::string sToolTipText() const = 0;
    virtual std::string sCaption() const = 0;
    virtual runtime::Variant vItemCode() const = 0;
    virtual runtime::Variant vID() const = 0;
    virtual bool bPopUpMenus() const = 0;
    virtual std::shared_ptr<IChannelBarPopItems> PopUpItems() const = 0;
    virtual std::int32_t lNumofLevels() const = 0;
    virtual std::int16_t iMorePictIndex() const = 0;
    virtual std::string sCapsulatedText() const = 0;
    virtual bool bTextinCapsule() const = 0;
    virtual bool bIsPicture() const = 0;
    virtual std::string ItemPicture() const = 0;
    virtual bool bVisible() const = 0;
};

// One group of the channel bar.
class IChannelBarItems : public runtime::Object {
public:
    // A new entry's pop-up collection and its level count are supplied by the caller at Add,
    // together with bPopUpMenusPresent.
    virtual std::shared_ptr<IChannelBarItem> Add(const runtime::Variant& vKeyID, const std::string& sItemCaption,
                                                 const std::string& sToolTip, const runtime::Variant& vItmCode,
                                                 bool bPopUpMenusPresent, std::shared_ptr<IChannelBarPopItems> PopItemsObject,
                                                 std::int32_t lNumberofLevels) = 0;
    virtual void Remove(const runtime::CollectionIndex& vKey) = 0;
    virtual std::int32_t Count() const = 0;
    virtual std::shared_ptr<IChannelBarItem> Item(const runtime::CollectionIndex& vKey) const = 0;
    virtual std::string sName() const = 0;
    virtual std::int16_t iNumofItems() const = 0;
    virtual std::string sToolTipText() const = 0;
    virtual runtime::Variant vID() const = 0;
    virtual bool bVisible() const = 0;
};

class IChannelBarGroups : public runtime::Object {
public:
    // Add returns the new group itself, so a caller can add entries to it straight away.
    virtual std::shared_ptr<IChannelBarItems> Add(const runtime::Variant& vKeyID, const std::string& sCaption,
                                                  const std::string& sToolTip, std::int16_t iNum) = 0;
    virtual std::int32_t Count() const = 0;
    virtual std::shared_ptr<IChannelBarItems> Item(const runtime::CollectionIndex& vID) const = 0;
    virtual void Remove(const runtime::CollectionIndex& vID) = 0;
};

}  // namespace macrohost
