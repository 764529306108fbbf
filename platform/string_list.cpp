/*
 * TStrings builds every operation from the primitive slots a descendant overrides. TStringList
 * keeps items in a vector and fires OnChanging/OnChange around each change, except while
 * BeginUpdate's nesting count is above zero; then SetUpdateState sends one pair for the batch.
 * Bulk replacements run through Transaction, which restores the previous content on a throw. A
 * sorted TStringList inserts through the binary search Find and refuses positional edits.
 */
#include "platform/string_list.h"

#include <utility>

#include "platform/exceptions.h"
#include "platform/files.h"
#include "platform/locale.h"
#include "platform/streams.h"
#include "platform/text_file.h"

namespace {

const char kSortedListError[] = "Operation not allowed on sorted string list";
const char kDuplicateString[] = "String list does not allow duplicates";

// Restores BeginUpdate's count however the block ends.
class UpdateGuard {
public:
  explicit UpdateGuard(TStrings& list) : list_(list) { list_.BeginUpdate(); }
  // EndUpdate runs on the exception path too; a leaked count would stop TStringList's
  // notifications for good.
  ~UpdateGuard() { list_.EndUpdate(); }
  UpdateGuard(const UpdateGuard&) = delete;
  UpdateGuard& operator=(const UpdateGuard&) = delete;

private:
  TStrings& list_;
};

}  // namespace

// --- TStrings ------------------------------------------------------------------------------------

void TStrings::IndexError(int Index) {
  throw EStringListError("List index out of bounds (" + std::to_string(Index) + ")");
}

// Lists storing no objects answer nil, and the empty PutObject below drops objects given to them.
TObject* TStrings::GetObject(int) const { return nullptr; }

void TStrings::Put(int Index, const std::string& S) {
  // Read before Delete, which discards it; the guard makes Delete plus InsertObject one update.
  TObject* object = GetObject(Index);
  UpdateGuard update(*this);
  Delete(Index);
  InsertObject(Index, S, object);
}

void TStrings::PutObject(int, TObject*) {}

int TStrings::GetCapacity() const { return GetCount(); }

void TStrings::SetCapacity(int) {}

void TStrings::SetUpdateState(bool) {}

int TStrings::Add(const std::string& S) {
  int index = GetCount();
  Insert(index, S);
  return index;
}

int TStrings::AddObject(const std::string& S, TObject* AObject) {
  int index = Add(S);
  PutObject(index, AObject);
  return index;
}

void TStrings::Transaction(const std::function<void()>& change) {
  // Object pointers are copied, not the objects.
  std::vector<std::pair<std::string, TObject*>> saved;
  int count = GetCount();
  saved.reserve(count);
  for (int i = 0; i < count; ++i) saved.emplace_back(Get(i), GetObject(i));
  UpdateGuard update(*this);
  try {
    change();
  } catch (...) {
    // The rollback runs before the guard's EndUpdate, so observers see one change pair for attempt
    // and undo.
    Clear();
    for (auto& [s, object] : saved) AddObject(s, object);
    throw;
  }
}

void TStrings::AddStrings(const TStrings& Strings) {
  // Copy first: `Strings` may be this list.
  std::vector<std::pair<std::string, TObject*>> items;
  for (int i = 0; i < Strings.GetCount(); ++i) items.emplace_back(Strings.Get(i), Strings.GetObject(i));
  // If a later AddObject throws (dupError in a sorted list), Transaction removes the items already
  // added.
  Transaction([&] {
    for (auto& [s, object] : items) AddObject(s, object);
  });
}

void TStrings::Assign(const TStrings& Source) {
  // Clear would otherwise empty Source before it is copied.
  if (&Source == this) return;
  Transaction([&] {
    Clear();
    for (int i = 0; i < Source.GetCount(); ++i) AddObject(Source.Get(i), Source.GetObject(i));
  });
}

void TStrings::Exchange(int Index1, int Index2) {
  std::string s1 = Get(Index1), s2 = Get(Index2);
  TObject* o1 = GetObject(Index1);
  TObject* o2 = GetObject(Index2);
  UpdateGuard update(*this);
  // Put keeps each slot's old object, hence PutObject after each.
  Put(Index1, s2);
  PutObject(Index1, o2);
  Put(Index2, s1);
  PutObject(Index2, o1);
}

int TStrings::CompareStrings(const std::string& S1, const std::string& S2) const {
  return AnsiCompareText(S1, S2);
}

int TStrings::IndexOf(const std::string& S) const {
  for (int i = 0, n = GetCount(); i < n; ++i)
    if (CompareStrings(Get(i), S) == 0) return i;
  return -1;
}

int TStrings::IndexOfName(const std::string& Name) const {
  for (int i = 0, n = GetCount(); i < n; ++i) {
    std::string s = Get(i);
    // The name is the text before the first '=': "Key=a=b" matches "Key", and a line without '='
    // never matches.
    auto eq = s.find('=');
    if (eq != std::string::npos && CompareStrings(s.substr(0, eq), Name) == 0) return i;
  }
  return -1;
}

int TStrings::IndexOfObject(const TObject* AObject) const {
  for (int i = 0, n = GetCount(); i < n; ++i)
    if (GetObject(i) == AObject) return i;
  return -1;
}

void TStrings::InsertObject(int Index, const std::string& S, TObject* AObject) {
  Insert(Index, S);
  PutObject(Index, AObject);
}

void TStrings::Move(int CurIndex, int NewIndex) {
  if (CurIndex == NewIndex) return;
  int count = GetCount();
  // Checked before Delete: afterwards Count-1 items remain, so only NewIndex below the old Count
  // fits, and a bad index throws with the item still in place.
  if (NewIndex < 0 || NewIndex >= count) IndexError(NewIndex);
  std::string s = Get(CurIndex);
  TObject* object = GetObject(CurIndex);
  UpdateGuard update(*this);
  Delete(CurIndex);
  InsertObject(NewIndex, s, object);
}

void TStrings::BeginUpdate() {
  // SetUpdateState(true) runs while the count is still 0, so that it can announce the change.
  if (FUpdateCount == 0) SetUpdateState(true);
  ++FUpdateCount;
}

void TStrings::EndUpdate() {
  // Decrementing first lets TStringList's Changed see 0 and fire OnChange once for the batch.
  if (--FUpdateCount == 0) SetUpdateState(false);
}

std::string TStrings::GetTextStr() const {
  std::string text;
  // The last line ends in CR LF too: {"a", "b"} gives "a\r\nb\r\n".
  for (int i = 0, n = GetCount(); i < n; ++i) {
    text += Get(i);
    text += "\r\n";
  }
  return text;
}

void TStrings::SetTextStr(const std::string& Value) {
  // Transaction restores the old lines if an Add throws, as a sorted dupError list given a line
  // twice would.
  Transaction([&] {
    Clear();
    for (const std::string& line : SplitLines(Value)) Add(line);
  });
}

// Reading and conversion finish before the list is touched, so a read failure leaves it unchanged.
void TStrings::LoadFromFile(const std::string& FileName) { SetTextStr(TextFileToAnsi(ReadFileBytes(FileName))); }

void TStrings::LoadFromStream(TStream& Stream) {
  // A position at or past the end reads nothing and clears the list; the bytes skip
  // TextFileToAnsi, unlike LoadFromFile.
  int64_t size = Stream.Size() - Stream.Position();
  std::string data(static_cast<size_t>(size > 0 ? size : 0), '\0');
  if (!data.empty()) Stream.ReadBuffer(data.data(), static_cast<int>(data.size()));
  SetTextStr(data);
}

void TStrings::SaveToFile(const std::string& FileName) const { WriteFileAtomic(FileName, GetTextStr()); }

void TStrings::SaveToStream(TStream& Stream) const {
  std::string text = GetTextStr();
  Stream.WriteBuffer(text.data(), static_cast<int>(text.size()));
}

std::string TStrings::Names(int Index) const {
  std::string s = Get(Index);
  auto eq = s.find('=');
  return eq == std::string::npos ? std::string() : s.substr(0, eq);
}

std::string TStrings::Values(const std::string& Name) const {
  int index = IndexOfName(Name);
  return index < 0 ? std::string() : ValueFromIndex(index);
}

void TStrings::SetValues(const std::string& Name, const std::string& Value) {
  int index = IndexOfName(Name);
  // An empty value deletes instead of storing "Name="; a replaced line takes Name as passed, so
  // "key", "2" on "KEY=1" leaves "key=2".
  if (Value.empty()) {
    if (index >= 0) Delete(index);
  } else if (index < 0) {
    Add(Name + "=" + Value);
  } else {
    Put(index, Name + "=" + Value);
  }
}

std::string TStrings::ValueFromIndex(int Index) const {
  std::string s = Get(Index);
  auto eq = s.find('=');
  return eq == std::string::npos ? std::string() : s.substr(eq + 1);
}

// --- TStringList ---------------------------------------------------------------------------------

void TStringList::CheckIndex(int Index, int Count) const {
  if (Index < 0 || Index >= Count) IndexError(Index);
}

std::string TStringList::Get(int Index) const {
  CheckIndex(Index, GetCount());
  return FList[Index].String;
}

int TStringList::GetCount() const { return static_cast<int>(FList.size()); }

TObject* TStringList::GetObject(int Index) const {
  CheckIndex(Index, GetCount());
  return FList[Index].Object;
}

void TStringList::Put(int Index, const std::string& S) {
  // A new string could break a sorted list's order.
  if (FSorted) throw EStringListError(kSortedListError);
  CheckIndex(Index, GetCount());
  Changing();
  FList[Index].String = S;
  Changed();
}

void TStringList::PutObject(int Index, TObject* AObject) {
  CheckIndex(Index, GetCount());
  Changing();
  FList[Index].Object = AObject;
  Changed();
}

int TStringList::GetCapacity() const { return static_cast<int>(FList.capacity()); }

void TStringList::SetCapacity(int NewCapacity) {
  if (NewCapacity < GetCount())
    throw EStringListError("List capacity out of bounds (" + std::to_string(NewCapacity) + ")");
  if (NewCapacity > GetCapacity()) {
    FList.reserve(NewCapacity);
  } else {
    // reserve never shrinks, so the items are copied into a vector reserved for NewCapacity and
    // swapped in.
    std::vector<Item> resized;
    resized.reserve(NewCapacity);
    resized.assign(FList.begin(), FList.end());
    FList.swap(resized);
  }
}

void TStringList::SetUpdateState(bool Updating) {
  // Called at count 0 by the outermost BeginUpdate and EndUpdate, this brackets a batch with one
  // OnChanging and one OnChange.
  if (Updating)
    Changing();
  else
    Changed();
}

void TStringList::Changing() {
  if (UpdateCount() == 0 && OnChanging) OnChanging(this);
}

void TStringList::Changed() {
  if (UpdateCount() == 0 && OnChange) OnChange(this);
}

int TStringList::Add(const std::string& S) { return AddObject(S, nullptr); }

int TStringList::AddObject(const std::string& S, TObject* AObject) {
  int index = GetCount();
  // Sorted: Find gives the first equal item or the insertion point, so "b" joins {"a", "c"} at 1;
  // dupIgnore answers the existing index, dupError throws, dupAccept inserts before the equal one.
  if (FSorted && Find(S, index)) {
    if (FDuplicates == dupIgnore) return index;
    if (FDuplicates == dupError) throw EStringListError(kDuplicateString);
  }
  InsertItem(index, S, AObject);
  return index;
}

void TStringList::InsertItem(int Index, const std::string& S, TObject* AObject) {
  Changing();
  FList.insert(FList.begin() + Index, Item{S, AObject});
  Changed();
}

void TStringList::Clear() {
  // An empty list sends no notifications; shrink_to_fit asks the vector to release its storage.
  if (FList.empty()) return;
  Changing();
  FList.clear();
  FList.shrink_to_fit();
  Changed();
}

void TStringList::Delete(int Index) {
  CheckIndex(Index, GetCount());
  Changing();
  FList.erase(FList.begin() + Index);
  Changed();
}

void TStringList::Exchange(int Index1, int Index2) {
  CheckIndex(Index1, GetCount());
  CheckIndex(Index2, GetCount());
  // One notification pair, instead of the base class's four Put/PutObject calls.
  Changing();
  std::swap(FList[Index1], FList[Index2]);
  Changed();
}

int TStringList::IndexOf(const std::string& S) const {
  if (!FSorted) return TStrings::IndexOf(S);
  // Find keeps searching left after a match, so this is the first of equal strings.
  int index;
  return Find(S, index) ? index : -1;
}

void TStringList::Insert(int Index, const std::string& S) { InsertObject(Index, S, nullptr); }

void TStringList::InsertObject(int Index, const std::string& S, TObject* AObject) {
  if (FSorted) throw EStringListError(kSortedListError);
  if (Index < 0 || Index > GetCount()) IndexError(Index);
  InsertItem(Index, S, AObject);
}

void TStringList::Move(int CurIndex, int NewIndex) {
  if (CurIndex == NewIndex) return;
  if (FSorted) throw EStringListError(kSortedListError);
  // Both indices must be existing items: {a, b, c} with Move(0, 2) becomes {b, c, a}.
  CheckIndex(CurIndex, GetCount());
  CheckIndex(NewIndex, GetCount());
  Changing();
  Item item = std::move(FList[CurIndex]);
  FList.erase(FList.begin() + CurIndex);
  FList.insert(FList.begin() + NewIndex, std::move(item));
  Changed();
}

int TStringList::CompareStrings(const std::string& S1, const std::string& S2) const {
  return FCaseSensitive ? AnsiCompareStr(S1, S2) : AnsiCompareText(S1, S2);
}

bool TStringList::Find(const std::string& S, int& Index) const {
  // Lower-bound search. In {"a", "b", "b", "c"}, "b" tests index 1 (equal, high = 0), then 0 (low
  // = 1): Index 1; "d" ends at low = 4, the append position.
  int low = 0, high = GetCount() - 1;
  bool found = false;
  while (low <= high) {
    int middle = (low + high) / 2;
    int c = CompareStrings(FList[middle].String, S);
    if (c < 0) {
      low = middle + 1;
    } else {
      high = middle - 1;
      if (c == 0) found = true;
    }
  }
  Index = low;
  return found;
}

void TStringList::QuickSort(int L, int R, const TCompare& Compare) {
  // Hoare partition over indices, as the compare function works on positions of this list.
  while (L < R) {
    int i = L, j = R, p = (L + R) / 2;
    do {
      // Bounded scans: a comparison that contradicts itself (one that never answers 0, say)
      // cannot lead them out of the range.
      while (i <= R && Compare(*this, i, p) < 0) ++i;
      while (j >= L && Compare(*this, j, p) > 0) --j;
      if (i <= j) {
        if (i != j) std::swap(FList[i], FList[j]);
        // The pivot is tracked by position, so when a swap moves it p follows; otherwise later
        // comparisons would use whatever item took its slot.
        if (p == i)
          p = j;
        else if (p == j)
          p = i;
        ++i;
        --j;
      }
    } while (i <= j);
    // With a consistent comparison both parts are smaller than L..R already; these bounds keep
    // an inconsistent one from partitioning the whole range again forever.
    if (j >= R) j = R - 1;
    if (i <= L) i = L + 1;
    // Recurse into the smaller part so that the depth stays logarithmic.
    if (j - L < R - i) {
      QuickSort(L, j, Compare);
      L = i;
    } else {
      QuickSort(i, R, Compare);
      R = j;
    }
  }
}

void TStringList::SortBy(const TCompare& Compare) {
  // Fewer than 2 items: nothing to order, no notifications.
  if (GetCount() < 2) return;
  Changing();
  QuickSort(0, GetCount() - 1, Compare);
  Changed();
}

void TStringList::Sort() {
  if (FSorted) return;
  // Through CompareStrings, so CaseSensitive decides the order.
  SortBy([](TStringList& list, int i, int j) {
    return list.CompareStrings(list.FList[i].String, list.FList[j].String);
  });
}

void TStringList::CustomSort(const TCompare& Compare) {
  if (FSorted) throw EStringListError(kSortedListError);
  SortBy(Compare);
}

void TStringList::SetSorted(bool Value) {
  if (Value == FSorted) return;
  // Sort runs before FSorted is set, as Sort does nothing to a list already marked sorted.
  if (Value) Sort();
  FSorted = Value;
}

void TStringList::SetCaseSensitive(bool Value) {
  if (Value == FCaseSensitive) return;
  FCaseSensitive = Value;
  if (FSorted) {
    // Cleared for the call, since Sort returns at once on a sorted list; the list is reordered by
    // the new comparison Find will use.
    FSorted = false;
    Sort();
    FSorted = true;
  }
}

void AssignStrings(TStrings& Strings, const std::vector<std::string>& Lines) {
  // A temporary unsorted list keeps lines in order, duplicates included, and Assign applies them
  // as one transaction.
  TStringList list;
  for (const std::string& line : Lines) list.Add(line);
  Strings.Assign(list);
}

std::vector<std::string> LinesOfStrings(const TStrings& Strings) {
  std::vector<std::string> lines;
  lines.reserve(size_t(Strings.Count()));
  for (int i = 0; i < Strings.Count(); ++i) lines.push_back(Strings[i]);
  return lines;
}

std::vector<std::string> SplitAt(std::string_view Text, char Separator) {
  std::vector<std::string> parts;
  // Each separator ends one part and starts the next: "a|" gives "a" and "", an empty text one
  // empty part.
  for (size_t start = 0;;) {
    const size_t at = Text.find(Separator, start);
    parts.emplace_back(Text.substr(start, at == std::string_view::npos ? std::string_view::npos : at - start));
    if (at == std::string_view::npos) return parts;
    start = at + 1;
  }
}
