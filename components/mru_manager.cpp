/*
 * Keeps a most-recently-used list of names, each with an integer, shows it as items in a menu, and
 * saves and loads it through a storage. TRecentStrings holds the entries: a re-added name moves to
 * the front (rmInsert) or the back (rmAppend), and the list is trimmed to its capacity. Its
 * OnChange calls TMRUManager::ListChanged, which rebuilds the menu when AutoUpdate is set. The
 * manager creates its own menu items, keeps them in madeItems_ and reuses them on each rebuild; a
 * click reaches ItemClicked with the entry index carried in the item's Tag. Storage is reached
 * through TMRUStorage. A linked TFormPlacement triggers LoadFromStorage and SaveToStorage from its
 * restore and save callbacks.
 */
#include "components/mru_manager.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>

#include "components/form_placement.h"
#include "platform/gui/controls/menus.h"
#include "textcore/win_registry.h"

// Lists the published properties and events with their getters and setters.
QM_CLASS_INFO(TMRUManager, TComponent, [](TClassBuilder<TMRUManager>& b) {
  using C = TMRUManager;
  b.Enum<TAccelDelimiter>("AccelDelimiter", {"adTab", "adSpace"}, &C::AccelDelimiter, &C::SetAccelDelimiter)
      .Boolean("AutoEnable", &C::AutoEnable, &C::SetAutoEnable)
      .Boolean("AutoUpdate", &C::AutoUpdate, &C::SetAutoUpdate)
      .Integer("Capacity", &C::Capacity, &C::SetCapacity)
      .Enum<TRecentMode>("Mode", {"rmInsert", "rmAppend"}, &C::Mode, &C::SetMode)
      .Boolean("RemoveOnSelect", &C::RemoveOnSelect, &C::SetRemoveOnSelect)
      .Integer("SeparateSize", &C::SeparateSize, &C::SetSeparateSize)
      .Component<TMenuItem>("RecentMenu", &C::RecentMenu, &C::SetRecentMenu)
      .Component<TFormPlacement>("IniStorage", &C::IniStorage, &C::SetIniStorage)
      .Boolean("ShowAccelChar", &C::ShowAccelChar, &C::SetShowAccelChar)
      .Integer("StartAccel", &C::StartAccel, &C::SetStartAccel)
      .Event("OnChange", &C::OnChange)
      .Event("OnClick", &C::OnClick)
      .Event("OnReadItem", &C::OnReadItem)
      .Event("OnWriteItem", &C::OnWriteItem);
})

namespace {

// The user integer is kept in each entry's object pointer slot; Data turns it back into an int.
TObject* AsObject(int data) { return reinterpret_cast<TObject*>(intptr_t(data)); }

// "Item_%d" with 3 gives "Item_3".
std::string Numbered(const char* format, int index) {
  char buffer[32];
  std::snprintf(buffer, sizeof buffer, format, index);
  return buffer;
}

// A menu shows "&" as the accelerator mark: a file name keeps its own.
std::string MenuText(const std::string& text) {
  // Doubles each ampersand, so "R&D.txt" shows as "R&&D.txt" rather than underlining D.
  std::string out;
  for (char c : text) {
    out += c;
    if (c == '&') out += '&';
  }
  return out;
}

}  // namespace

// --- TRecentStrings ----------------------------------------------------------------------------

TRecentStrings::TRecentStrings() { SetCaseSensitive(true); }

void TRecentStrings::SetCapacity(int NewCapacity) {
  // Capacity is at least 1: 0 or a negative value becomes 1. Any surplus entries are then removed.
  capacity_ = std::max(1, NewCapacity);
  Trim();
}

void TRecentStrings::Trim() {
  if (Count() <= capacity_) return;
  BeginUpdate();
  while (Count() > capacity_) Delete(mode_ == rmInsert ? Count() - 1 : 0);
  EndUpdate();
}

int TRecentStrings::Add(const std::string& S, int Data) { return AddObject(S, AsObject(Data)); }

int TRecentStrings::AddObject(const std::string& S, TObject* AObject) {
  // The delete, insert and trim are bracketed as one update.
  BeginUpdate();
  const int present = IndexOf(S);
  // A name already present is moved rather than duplicated. The match is case-sensitive, as set in
  // the constructor.
  if (present >= 0) Delete(present);
  int index = mode_ == rmInsert ? 0 : Count();
  InsertObject(index, S, AObject);
  Trim();
  // In append mode, trimming from the front shifts the new entry, so its index is read again as
  // the last one.
  if (mode_ == rmAppend) index = Count() - 1;
  EndUpdate();
  return index;
}

int TRecentStrings::Data(int Index) const { return int(reinterpret_cast<intptr_t>(Objects(Index))); }

// --- TMRURegistryStorage -----------------------------------------------------------------------

TMRURegistryStorage::TMRURegistryStorage(std::string keyPath, std::string rootSection)
    : key_(std::move(keyPath)), root_(std::move(rootSection)) {}

std::string TMRURegistryStorage::ReadString(const std::string& section, const std::string& ident,
                                            const std::string& def) {
  // Each call opens its own registry object on key_.
  return TWinRegistry(key_).ReadString(section, ident, def);
}

int TMRURegistryStorage::ReadInteger(const std::string& section, const std::string& ident, int def) {
  return TWinRegistry(key_).ReadInteger(section, ident, def);
}

void TMRURegistryStorage::WriteString(const std::string& section, const std::string& ident, const std::string& value) {
  TWinRegistry(key_).WriteString(section, ident, value);
}

void TMRURegistryStorage::WriteInteger(const std::string& section, const std::string& ident, int value) {
  TWinRegistry(key_).WriteInteger(section, ident, value);
}

void TMRURegistryStorage::EraseSection(const std::string& section) {
  // Builds a rooted path to the subkey: key "Software\App" with section "Main.MRU" gives
  // "\Software\App\Main.MRU".
  TWinRegistry(key_).DeleteKey("\\" + key_ + "\\" + section);
}

// --- TMRUManager -------------------------------------------------------------------------------

TMRUManager::TMRUManager(TComponent* owner) : TComponent(owner) {
  // Every list change runs through ListChanged.
  strings_.OnChange = [this](TObject*) { ListChanged(); };
}

TMRUManager::~TMRUManager() {
  // The handler is cleared first so that detaching the storage and menu below cannot call back
  // into ListChanged.
  strings_.OnChange = nullptr;
  SetIniStorage(nullptr);
  SetRecentMenu(nullptr);
}

void TMRUManager::SetAccelDelimiter(TAccelDelimiter v) {
  accelDelimiter_ = v;
  UpdateRecentMenu();
}

void TMRUManager::SetAutoEnable(bool v) {
  autoEnable_ = v;
  UpdateEnabled();
}

void TMRUManager::SetSeparateSize(int v) {
  // Negative values become 0, which means no separators.
  separateSize_ = std::max(0, v);
  UpdateRecentMenu();
}

void TMRUManager::SetShowAccelChar(bool v) {
  showAccelChar_ = v;
  UpdateRecentMenu();
}

void TMRUManager::SetStartAccel(int v) {
  startAccel_ = v;
  UpdateRecentMenu();
}

void TMRUManager::SetRecentMenu(TMenuItem* menu) {
  if (menu == recentMenu_) return;
  // The manager's items are deleted from the old menu before the new one is linked.
  ClearMenuItems();
  if (recentMenu_) recentMenu_->RemoveFreeNotification(this);
  recentMenu_ = menu;
  if (recentMenu_) recentMenu_->FreeNotification(this);
  UpdateRecentMenu();
}

void TMRUManager::Notification(TComponent* component, TOperation operation) {
  TComponent::Notification(component, operation);
  if (operation != TOperation::opRemove) return;
  if (component == recentMenu_) {
    recentMenu_ = nullptr;
  } else {
    // An item freed elsewhere leaves madeItems_, so it is neither reused nor deleted twice.
    auto made = std::find(madeItems_.begin(), madeItems_.end(), component);
    if (made != madeItems_.end()) madeItems_.erase(made);
  }
}

void TMRUManager::Loaded() {
  TComponent::Loaded();
  if (iniStorage_) SetStorage(iniStorage_);  // the section once every name is read
  UpdateRecentMenu();
}

void TMRUManager::Add(const std::string& item, int userData) { strings_.Add(item, userData); }

void TMRUManager::ListChanged() {
  if (autoUpdate_) UpdateRecentMenu();
  if (OnChange) OnChange(this);
}

std::string TMRUManager::ItemCaption(int index) const {
  const std::string text = MenuText(strings_[index]);
  if (!showAccelChar_) return text;
  const std::string delimiter = accelDelimiter_ == adTab ? "\t" : " ";
  const int n = index + startAccel_;
  std::string caption;
  // Accelerators are digits below 10 and letters from 10 up (char code n+55). With StartAccel 1,
  // index 0 shows "&1" then the delimiter then the name; n 12 gives "&C".
  if (n < 10) caption = {'&', char('0' + n)};
  else if (n <= 100) caption = {'&', char(n + 55)};
  else caption = " ";
  caption += delimiter;
  caption += text;
  return caption;
}

void TMRUManager::ClearMenuItems() {
  std::vector<TMenuItem*> made;
  // The vector is emptied before deleting, so the free notifications during the loop find nothing
  // to erase.
  made.swap(madeItems_);
  for (TMenuItem* item : made) delete item;
}

void TMRUManager::UpdateRecentMenu() {
  // Nothing is built while loading; Loaded calls this again afterwards.
  if (!recentMenu_ || (ComponentState() & csLoading)) return;
  // What the menu should show after its own items: -1 a separator, else the entry's index.
  std::vector<int> shown;
  const int count = strings_.Count();
  for (int i = 0; i < count; ++i) {
    // A leading separator appears only when the menu has items other than the manager's own.
    if (i == 0 && recentMenu_->Count() > int(madeItems_.size())) shown.push_back(-1);
    shown.push_back(i);
    // A separator follows every separateSize_ entries except after the last. With 5 entries and
    // size 2, shown is 0,1,-1,2,3,-1,4.
    if (separateSize_ > 0 && (i + 1) % separateSize_ == 0 && i + 1 < count) shown.push_back(-1);
  }
  // The manager's items are reused rather than freed, so that rebuilding the menu from the
  // click of one of them (opening a file adds it to the list) never frees the clicked item.
  while (madeItems_.size() < shown.size()) {
    // Items are owned by the manager and added to the end of the recent menu.
    auto* item = new TMenuItem(this);
    item->OnClick = [this](TObject* sender) { ItemClicked(static_cast<TMenuItem*>(sender)->Tag()); };
    recentMenu_->Add(item);
    madeItems_.push_back(item);
  }
  for (size_t k = 0; k < madeItems_.size(); ++k) {
    TMenuItem* item = madeItems_[k];
    const bool used = k < shown.size();
    // Surplus items are hidden rather than freed, so they can be reused later.
    item->SetVisible(used);
    if (!used) continue;
    // The Tag carries the entry index, or -1 for a separator.
    item->SetTag(shown[k]);
    item->SetCaption(shown[k] < 0 ? "-" : ItemCaption(shown[k]));
  }
  UpdateEnabled();
}

void TMRUManager::UpdateEnabled() {
  // With AutoEnable, the menu is enabled only while the list has entries; otherwise its enablement
  // is left alone.
  if (recentMenu_ && autoEnable_) recentMenu_->SetEnabled(strings_.Count() > 0);
}

void TMRUManager::ItemClicked(int index) {
  // Separators (-1) and indexes the list no longer has are ignored.
  if (index < 0 || index >= strings_.Count()) return;
  // Name, caption and data are copied before OnClick, which may change the list (for example, by
  // adding the opened name).
  const std::string name = strings_[index];
  const std::string caption = ItemCaption(index);
  const int data = strings_.Data(index);
  if (OnClick) OnClick(this, name, caption, data);
  if (removeOnSelect_) {
    // The entry is looked up again by name because OnClick may have moved or removed it.
    const int at = strings_.IndexOf(name);
    if (at >= 0) strings_.Delete(at);
  }
}

void TMRUManager::SetStorage(TMRUStorage* storage) {
  storage_ = storage;
  const std::string root = storage_ ? storage_->RootSection() : std::string();
  // With owner class "TMainForm", name "MRU" and root "Software", section_ is
  // "Software\TMainForm.MRU"; an empty root leaves "TMainForm.MRU".
  const std::string own = (Owner() ? Owner()->ClassName() + "." : std::string()) + Name();
  section_ = root.empty() ? own : root + "\\" + own;
}

void TMRUManager::SetIniStorage(TFormPlacement* placement) {
  if (placement == iniStorage_) return;
  if (iniStorage_) {
    iniStorage_->RemoveLink(this);
    // The storage is cleared only when it was this placement.
    if (storage_ == iniStorage_) SetStorage(nullptr);
  }
  iniStorage_ = placement;
  if (iniStorage_) {
    iniStorage_->AddLink(this);
    SetStorage(iniStorage_);
  }
}

void TMRUManager::PlacementRestored(TFormPlacement&) { LoadFromStorage(); }

void TMRUManager::PlacementSaved(TFormPlacement&) { SaveToStorage(); }

void TMRUManager::PlacementGone(TFormPlacement& placement) {
  if (&placement != iniStorage_) return;
  // Both pointers are dropped without RemoveLink, since the placement itself is going away.
  if (storage_ == iniStorage_) storage_ = nullptr;
  iniStorage_ = nullptr;
}

void TMRUManager::SaveToStorage() {
  if (!storage_) return;
  const std::string section = StorageSection();
  // Items another running copy stored meanwhile are kept behind this copy's own.
  std::vector<std::pair<std::string, int>> items;
  for (int i = 0; i < strings_.Count(); ++i) items.emplace_back(strings_[i], strings_.Data(i));
  for (auto& stored : StoredItems()) {
    std::string& name = stored.first;
    // A stored name counts as known if this copy last loaded or saved it, or already lists it. So
    // names this copy removed stay removed, and only new names from elsewhere are kept.
    const bool known = std::find(loaded_.begin(), loaded_.end(), name) != loaded_.end() ||
                       std::any_of(items.begin(), items.end(), [&](const auto& item) { return item.first == name; });
    // Outside names fill only the room left up to Capacity.
    if (!known && int(items.size()) < Capacity()) items.emplace_back(std::move(name), stored.second);
  }
  // The section is erased before rewriting, so higher-numbered entries from a longer old list do
  // not remain.
  storage_->EraseSection(section);
  for (size_t i = 0; i < items.size(); ++i) {
    if (OnWriteItem) {
      OnWriteItem(this, *storage_, section, int(i), items[i].first, items[i].second);
    } else {
      // The default format numbers Item_ and Data_ from 0, in list order.
      storage_->WriteString(section, Numbered("Item_%d", int(i)), items[i].first);
      storage_->WriteInteger(section, Numbered("Data_%d", int(i)), items[i].second);
    }
  }
  // loaded_ now records exactly what storage holds.
  loaded_.clear();
  for (const auto& item : items) loaded_.push_back(item.first);
}

std::vector<std::pair<std::string, int>> TMRUManager::StoredItems() {
  const std::string section = StorageSection();
  std::vector<std::pair<std::string, int>> items;
  // Reads up to Capacity slots; storage beyond that is ignored.
  for (int i = 0; i < Capacity(); ++i) {
    std::string name;
    int data = 0;
    try {
      if (OnReadItem) {
        OnReadItem(this, *storage_, section, i, name, data);
      } else {
        name = storage_->ReadString(section, Numbered("Item_%d", i), "");
        data = storage_->ReadInteger(section, Numbered("Data_%d", i), 0);
      }
    } catch (const std::exception&) {
      continue;  // a damaged value loses only its own item
    }
    // Empty names are skipped, so gaps in the stored numbering do not create entries.
    if (!name.empty()) items.emplace_back(std::move(name), data);
  }
  return items;
}

void TMRUManager::LoadFromStorage() {
  if (!storage_) return;
  const std::vector<std::pair<std::string, int>> items = StoredItems();
  loaded_.clear();
  // Records what was read, for SaveToStorage's later merge.
  for (const auto& item : items) loaded_.push_back(item.first);
  strings_.BeginUpdate();
  strings_.Clear();
  // Each item added goes to the new end of the list, so reading starts at the other end of the
  // stored order (the last item for rmInsert, the first for rmAppend) to keep that order.
  if (Mode() == rmInsert)
    for (auto it = items.rbegin(); it != items.rend(); ++it) strings_.Add(it->first, it->second);
  else
    for (const auto& [name, data] : items) strings_.Add(name, data);
  // Ending the update lets the list's change event fire, which rebuilds the menu.
  strings_.EndUpdate();
}
