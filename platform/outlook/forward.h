#pragma once
// The objects of the message store, named ahead of their headers.

#include <memory>

namespace outlook {

class Action;
class Actions;
class AddressEntries;
class AddressEntry;
class AddressList;
class AddressLists;
class Attachment;
class Attachments;
class Folder;
class Folders;
class Item;
class Items;
class Link;
class Links;
class Namespace;
class Recipient;
class Recipients;
class UserProperties;
class UserProperty;

using ItemPtr = std::shared_ptr<Item>;
using FolderPtr = std::shared_ptr<Folder>;
using ItemsPtr = std::shared_ptr<Items>;

namespace detail {
class StoreState;
struct StoredRows;
using StatePtr = std::shared_ptr<StoreState>;
}  // namespace detail

}  // namespace outlook
