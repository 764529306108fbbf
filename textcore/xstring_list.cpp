/*
 * Implements the locale-aware list over a vector of Items, each holding a string, an object
 * pointer and, while sorted, a collation key for a long string. Sorted insertion and lookup go
 * through FindKeyed, which binary-searches with CompareKeyed and a Probe that builds its own key
 * at most once. Sort fills the keys with UpdateKeys and runs PartitionSort under a SortingFlag
 * guard, and the setters that alter the collation refresh the keys to match. Content changes are
 * bracketed by Changing and Changed.
 */
#include "textcore/xstring_list.h"

#include <utility>

#include "platform/exceptions.h"
#include "textcore/interface_hooks.h"
#include "textcore/locale_text.h"
#include "textcore/partition_sort.h"

namespace {

const char kSortedListError[] = "Operation not allowed on sorted string list";
const char kDuplicateString[] = "String list does not allow duplicates";
const char kChangeWhileSorting[] = "String list cannot be changed while it is being sorted";

// Items longer than this keep a collation key while the list is sorted.
constexpr size_t kKeyedLength = 32;

// A string has capitals when it differs from its system lower case, whatever the list's locale.
bool HasCapitals(const std::string& s) { return AnsiLowerCase(s) != s; }

// Marks the list as sorting for the lifetime of the guard, also when the sort is left early.
class SortingFlag {
public:
  explicit SortingFlag(bool& flag) : flag_(flag) { flag_ = true; }
  ~SortingFlag() { flag_ = false; }
  SortingFlag(const SortingFlag&) = delete;
  SortingFlag& operator=(const SortingFlag&) = delete;

private:
  bool& flag_;
};

}  // namespace

TXStringList::TXStringList() = default;

void TXStringList::Changed() {}
void TXStringList::Changing() {}

void TXStringList::CheckIndex(int Index) const {
  if (Index < 0 || Index >= GetCount()) IndexError(Index);
}

void TXStringList::CheckNotSorting() const {
  if (FSorting) throw EInvalidOperation(kChangeWhileSorting);
}

int TXStringList::Compare(const std::string& A, const std::string& B) const {
  // A shorter string orders first whatever its text: "zz" comes before "aaa".
  if (FLengthSensitive && A.size() != B.size()) return B.size() < A.size() ? 1 : -1;
  return FCaseSensitive ? CompareLocale(A, B, FLocale) : CompareLocaleText(A, B, FLocale);
}

std::string TXStringList::KeyOf(const std::string& S) const { return LocaleSortKey(FLocale, !FCaseSensitive, S); }

std::string TXStringList::ItemKey(const Probe& S) const {
  // Strings of kKeyedLength bytes or fewer keep no key; CompareKeyed collates them directly.
  if (S.String.size() <= kKeyedLength) return {};
  return S.Keyed ? S.Key : KeyOf(S.String);
}

int TXStringList::CompareKeyed(const Item& A, const Probe& B) const {
  if (FLengthSensitive && A.String.size() != B.String.size()) return B.String.size() < A.String.size() ? 1 : -1;
  // Two short strings are collated exactly as Compare does, so no key is built for them.
  if (A.String.size() <= kKeyedLength && B.String.size() <= kKeyedLength)
    return FCaseSensitive ? CompareLocale(A.String, B.String, FLocale) : CompareLocaleText(A.String, B.String, FLocale);
  // The probe builds its key lazily through its mutable members and reuses it for every later item
  // of the same search or partition.
  if (!B.Keyed) {
    B.Key = KeyOf(B.String);
    B.Keyed = true;
  }
  // A long item's stored key is used; a short item stores none, so its key is computed on the
  // spot. The byte comparison of keys is reduced to its sign: any positive result becomes 1.
  const int order = (A.String.size() > kKeyedLength ? A.Key : KeyOf(A.String)).compare(B.Key);
  return (order > 0) - (order < 0);
}

void TXStringList::UpdateKeys(bool Keyed) {
  for (Item& item : FList) item.Key = Keyed && item.String.size() > kKeyedLength ? KeyOf(item.String) : std::string();
}

std::string TXStringList::Get(int Index) const {
  CheckIndex(Index);
  return FList[Index].String;
}

int TXStringList::GetCount() const { return static_cast<int>(FList.size()); }

TObject* TXStringList::GetObject(int Index) const {
  CheckIndex(Index);
  return FList[Index].Object;
}

void TXStringList::Put(int Index, const std::string& S) {
  CheckNotSorting();
  if (FSorted) throw EStringListError(kSortedListError);
  CheckIndex(Index);
  Changing();
  FList[Index].String = S;
  Changed();
}

void TXStringList::PutObject(int Index, TObject* AObject) {
  CheckNotSorting();
  CheckIndex(Index);
  Changing();
  FList[Index].Object = AObject;
  Changed();
}

int TXStringList::GetCapacity() const { return FCapacity; }

void TXStringList::SetCapacity(int NewCapacity) {
  CheckNotSorting();
  if (NewCapacity < GetCount()) {
    throw EStringListError("List capacity out of bounds (" + std::to_string(NewCapacity) + ")");
  }
  // Growing only reserves; shrinking moves the items into a vector reserved to exactly
  // NewCapacity, since reserve never shrinks a vector.
  if (NewCapacity > static_cast<int>(FList.capacity())) {
    FList.reserve(NewCapacity);
  } else if (NewCapacity < static_cast<int>(FList.capacity())) {
    std::vector<Item> resized;
    resized.reserve(NewCapacity);
    for (Item& item : FList) resized.push_back(std::move(item));
    FList.swap(resized);
  }
  FCapacity = NewCapacity;
}

void TXStringList::SetUpdateState(bool Updating) {
  if (Updating) {
    Changing();
  } else {
    Changed();
  }
}

void TXStringList::InsertItem(int Index, const std::string& S, std::string Key) {
  if (GetCount() == FCapacity) {
    // From a capacity of 0 the steps are 4, 8, 12, then +16 to 28, 44, 60 and 76, then a quarter,
    // so 76 becomes 95.
    const int delta = FCapacity > 64 ? FCapacity / 4 : FCapacity > 8 ? 16 : 4;
    SetCapacity(FCapacity + delta);
  }
  Changing();
  FList.insert(FList.begin() + Index, Item{S, nullptr, std::move(Key)});
  Changed();
}

void TXStringList::DeleteItem(int Index) {
  Changing();
  FList.erase(FList.begin() + Index);
  Changed();
}

int TXStringList::Add(const std::string& S) {
  CheckNotSorting();
  if (!FSorted) {
    const int index = GetCount();
    InsertItem(index, S);
    return index;
  }
  int index = 0;
  const Probe probe{S};
  if (!FindKeyed(probe, index)) {
    InsertItem(index, S, ItemKey(probe));
    return index;
  }
  switch (FDuplicates) {
    case dupAccept:
      InsertItem(index, S, ItemKey(probe));
      break;
    case dupError:
      throw EStringListError(kDuplicateString);
    case dupIgnore:
      // This only applies when the comparison ignores case. Under dupIgnore the small spelling
      // wins: adding "word" when "Word" is present puts it in at the same index, while adding
      // "Word" over "word" changes nothing.
      if (HasCapitals(FList[index].String) && !HasCapitals(S)) {
        DeleteItem(index);
        InsertItem(index, S, ItemKey(probe));
      }
      break;
  }
  return index;
}

void TXStringList::Clear() {
  CheckNotSorting();
  if (FList.empty()) return;
  Changing();
  std::vector<Item>().swap(FList);
  FCapacity = 0;
  Changed();
}

void TXStringList::Delete(int Index) {
  CheckNotSorting();
  CheckIndex(Index);
  DeleteItem(Index);
}

void TXStringList::Exchange(int Index1, int Index2) {
  CheckNotSorting();
  CheckIndex(Index1);
  CheckIndex(Index2);
  Changing();
  std::swap(FList[Index1], FList[Index2]);
  Changed();
}

int TXStringList::IndexOf(const std::string& S) const {
  if (!FSorted) return TStrings::IndexOf(S);
  int index = 0;
  return Find(S, index) ? index : -1;
}

void TXStringList::Insert(int Index, const std::string& S) {
  CheckNotSorting();
  if (FSorted) throw EStringListError(kSortedListError);
  if (Index < 0 || Index > GetCount()) IndexError(Index);
  InsertItem(Index, S);
}

void TXStringList::Move(int CurIndex, int NewIndex) {
  // Checked before anything changes: the generic move deletes first and would lose the item
  // when the insertion is then refused.
  CheckNotSorting();
  if (FSorted) throw EStringListError(kSortedListError);
  CheckIndex(CurIndex);
  CheckIndex(NewIndex);
  if (CurIndex == NewIndex) return;
  Changing();
  Item item = std::move(FList[CurIndex]);
  FList.erase(FList.begin() + CurIndex);
  // After the erase, NewIndex is the final place directly: moving 0 to 2 in [a,b,c] yields
  // [b,c,a].
  FList.insert(FList.begin() + NewIndex, std::move(item));
  Changed();
}

template <class Order>
bool TXStringList::Search(const Order& OrderOf, int& Index) const {
  bool found = false;
  int low = 0, high = GetCount() - 1;
  while (low <= high) {
    const int middle = low + (high - low) / 2;
    const int order = OrderOf(FList[middle]);
    if (order < 0) {
      low = middle + 1;
    } else {
      high = middle - 1;
      // Without dupAccept, setting low to middle ends the loop at the first match met. With
      // dupAccept the search keeps narrowing left, so Index ends at the leftmost item not ordered
      // before the target, which is the first of several equal items.
      if (order == 0) {
        found = true;
        if (FDuplicates != dupAccept) low = middle;
      }
    }
  }
  Index = low;
  return found;
}

bool TXStringList::Find(const std::string& S, int& Index) const {
  if (FSorted) return FindKeyed(Probe{S}, Index);
  return Search([&](const Item& item) { return Compare(item.String, S); }, Index);
}

bool TXStringList::FindKeyed(const Probe& S, int& Index) const {
  return Search([&](const Item& item) { return CompareKeyed(item, S); }, Index);
}

void TXStringList::Sort() {
  CheckNotSorting();
  if (FSorted || GetCount() < 2) return;
  SortingFlag sorting(FSorting);
  Changing();
  // Keys are filled before partitioning so the comparator reads each long item's stored key; the
  // pivot probe copies that key and is marked keyed.
  UpdateKeys(true);
  PartitionSort(
      FList, 0, GetCount() - 1,
      [](const Item& item) { return Probe{item.String, item.Key, item.String.size() > kKeyedLength}; },
      [this](const Item& item, const Probe& pivot) { return CompareKeyed(item, pivot); },
      [] { ProcessMessages(); });
  Changed();
}

void TXStringList::SetSorted(bool Value) {
  CheckNotSorting();
  if (FSorted == Value) return;
  if (Value) {
    Sort();
    if (GetCount() < 2) UpdateKeys(true);  // Sort leaves such a list as it is
  } else {
    UpdateKeys(false);
  }
  FSorted = Value;
}

void TXStringList::SetDuplicates(TDuplicates Value) {
  CheckNotSorting();
  FDuplicates = Value;
}

void TXStringList::SetCaseSensitive(bool Value) {
  CheckNotSorting();
  FCaseSensitive = Value;
  // Keys depend on case sensitivity through KeyOf, so a sorted list's keys are rebuilt for the new
  // setting.
  UpdateKeys(FSorted);
}

void TXStringList::SetLengthSensitive(bool Value) {
  CheckNotSorting();
  FLengthSensitive = Value;
}

void TXStringList::SetLocale(LCID Value) {
  CheckNotSorting();
  FLocale = Value & 0xFFFF;
  UpdateKeys(FSorted);
}

// Pairs of neighbours are judged from the end of the list towards its start, each item against
// the nearest one after it that stays. One pass keeps the survivors (last first) and the list
// is rebuilt once, so a list of many repeats costs linear time; what goes is reported as it is
// judged, before the list changes.
void TXStringList::RemoveDuplicates(TStrings* Removed) {
  CheckNotSorting();
  if (Removed == this) throw EInvalidOperation("A string list cannot collect its own duplicates");
  if (GetCount() < 2) return;
  // kept holds survivor indices from the end backwards; its last entry is always the nearest
  // surviving item after i.
  std::vector<int> kept{GetCount() - 1};
  for (int i = GetCount() - 2; i >= 0; --i) {
    const std::string &a = FList[i].String, &b = FList[kept.back()].String;
    if (Compare(a, b) != 0) {
      kept.push_back(i);
    } else if (HasCapitals(b) || (!HasCapitals(a) && a == b)) {
      if (Removed) Removed->Add(b);
      kept.back() = i;
    } else if (!HasCapitals(a)) {
      if (Removed) Removed->Add("* " + a + " " + b);
      kept.push_back(i);
    } else if (Removed) {
      Removed->Add(a);
    }
  }
  if (kept.size() == FList.size()) return;
  Changing();
  std::vector<Item> survivors;
  survivors.reserve(kept.size());
  // kept is in descending index order, so walking it backwards restores the survivors' original
  // order.
  for (auto it = kept.rbegin(); it != kept.rend(); ++it) survivors.push_back(std::move(FList[*it]));
  FList = std::move(survivors);
  Changed();
}
