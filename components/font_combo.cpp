/*
 * Builds font-family lists for a flat combo box and a list box. A family source is filtered by
 * font type and by the OnValidateFont event into a sorted list of names with no repeats. The combo
 * box puts the recent fonts that are still installed, read from the registry, and a "-" separator
 * above that list. Picking an item, pressing Enter, or leaving after typing an installed name runs
 * Choose, which moves the name to the front of the stored list and refills the items. The filling_
 * flag and lastIndex_ keep the Change notifications caused by a refill from counting as choices.
 */
#include "components/font_combo.h"

#include <algorithm>

#include "platform/gui/controls/combo_style.h"
#include "textcore/win_registry.h"

QM_CLASS_INFO(TFlatFontComboBox, TCustomFlatComboBox, [](TClassBuilder<TFlatFontComboBox>& b) {
  using C = TFlatFontComboBox;
  // The getter and setter pairs make the setters below run when properties are streamed in, which
  // is why they check csLoading.
  b.String("FontName", &C::FontName, &C::SetFontName)
      .Integer("RecentFonts", &C::RecentFonts, &C::SetRecentFonts)
      .String("RootKey", &C::RootKey, &C::SetRootKey)
      .Set<TFilterOptions>("FilterOptions", {"ShowTrueType", "ShowPostScript", "ShowRaster"}, &C::FilterOptions,
                           &C::SetFilterOptions)
      .Integer("DroppedWidth", &C::DroppedWidth, &C::SetDroppedWidth)
      .Event("OnValidateFont", &C::OnValidateFont);
})

QM_CLASS_INFO(TFontListBox, TListBox, [](TClassBuilder<TFontListBox>& b) {
  using C = TFontListBox;
  b.Set<TFilterOptions>("FilterOptions", {"ShowTrueType", "ShowPostScript", "ShowRaster"}, &C::FilterOptions,
                        &C::SetFilterOptions)
      .String("FontName", &C::FontName, &C::SetFontName)
      .Event("OnValidateFont", &C::OnValidateFont);
})

namespace {

const char* const kRecentSection = "RecentFonts";

// Any type other than TrueType or PostScript counts as raster, so a filter without ShowRaster
// hides every other kind of family as well.
bool Passes(const TFontFamily& f, TFilterOptions filter) {
  switch (f.Type) {
    case ftTrueType: return filter & ShowTrueType;
    case ftPostScript: return filter & ShowPostScript;
    default: return filter & ShowRaster;
  }
}

}  // namespace

std::vector<std::string> FilteredFontNames(const TFontSource& source, TFilterOptions filter,
                                           const EValidateFont& validate, TObject* sender) {
  std::vector<std::string> names;
  // The source is called again on every fill, so a changed font set shows up at the next refill.
  for (const TFontFamily& f : source()) {
    if (!Passes(f, filter)) continue;
    // accept starts true, so without a handler every family that passes the filter is kept, and a
    // handler can only reject names.
    bool accept = true;
    if (validate) validate(sender, f.Name, accept);
    if (accept) names.push_back(f.Name);
  }
  // Sorting and then unique removes names reported twice, and the sorted order is what the
  // binary_search calls in FontListLayout and IsInstalled depend on.
  std::sort(names.begin(), names.end());
  names.erase(std::unique(names.begin(), names.end()), names.end());
  return names;
}

std::vector<std::string> FontListLayout(const std::vector<std::string>& recent, const std::vector<std::string>& families) {
  std::vector<std::string> items;
  // Recent names missing from families are dropped and a repeated name appears once: recent
  // {"Arial","Gone","Arial"} with families {"Arial","Times"} gives {"Arial","-","Arial","Times"}.
  for (const std::string& name : recent)
    if (std::binary_search(families.begin(), families.end(), name) &&
        std::find(items.begin(), items.end(), name) == items.end())
      items.push_back(name);
  // The separator appears only when at least one recent font survives, so RecentFonts 0 or an
  // empty store gives the families alone.
  if (!items.empty()) items.push_back("-");
  items.insert(items.end(), families.begin(), families.end());
  return items;
}

std::vector<std::string> PushRecentFont(std::vector<std::string> recent, const std::string& name, int capacity) {
  // Removing before inserting moves an existing entry instead of duplicating it: {"A","B","C"}
  // with "B" and capacity 3 gives {"B","A","C"}, and with "D" gives {"D","A","B"}.
  recent.erase(std::remove(recent.begin(), recent.end(), name), recent.end());
  recent.insert(recent.begin(), name);
  // A negative capacity counts as 0 and empties the list.
  if (int(recent.size()) > std::max(0, capacity)) recent.resize(size_t(std::max(0, capacity)));
  return recent;
}

// --- TFlatFontComboBox -------------------------------------------------------------------------

TFlatFontComboBox::TFlatFontComboBox(TComponent* owner) : TCustomFlatComboBox(owner) {
  SetDropDownCount(24);
}

void TFlatFontComboBox::InitWidget() {
  TCustomFlatComboBox::InitWidget();
  // SetDroppedWidth applies the width only once the widget exists, so a width set earlier takes
  // effect here.
  SetComboListStyle(*this, droppedWidth_);
}

void TFlatFontComboBox::SetDroppedWidth(int v) {
  droppedWidth_ = v;
  if (WidgetCreated()) SetComboListStyle(*this, v);
}

void TFlatFontComboBox::Loaded() {
  TCustomFlatComboBox::Loaded();
  // The setters skip refilling while csLoading is set, so the list is filled once here, after
  // RootKey, RecentFonts and FilterOptions have all been streamed in.
  LoadRecentFonts();
}

void TFlatFontComboBox::SetRecentFonts(int v) {
  // Negative counts become 0, which turns off both reading and writing of recent fonts.
  recentFonts_ = std::max(0, v);
  if (!(ComponentState() & csLoading)) LoadRecentFonts();
}

void TFlatFontComboBox::SetRootKey(const std::string& v) {
  rootKey_ = v;
  if (!(ComponentState() & csLoading)) LoadRecentFonts();
}

void TFlatFontComboBox::SetFilterOptions(TFilterOptions v) {
  filter_ = v;
  if (!(ComponentState() & csLoading)) LoadRecentFonts();
}

void TFlatFontComboBox::SetFontSource(TFontSource source) {
  source_ = std::move(source);
  // Unlike the other setters, this refills even during loading.
  LoadRecentFonts();
}

std::vector<std::string> TFlatFontComboBox::StoredRecentFonts() const {
  std::vector<std::string> recent;
  TWinRegistry reg(rootKey_);
  // Values named "0", "1" and so on are read newest first. Empty or missing values are skipped, so
  // the result can be shorter than recentFonts_.
  for (int i = 0; i < recentFonts_; ++i) {
    try {
      const std::string name = reg.ReadString(kRecentSection, std::to_string(i), "");
      if (!name.empty()) recent.push_back(name);
    } catch (const std::exception&) {
      // A value of another type is no font name.
    }
  }
  return recent;
}

bool TFlatFontComboBox::IsInstalled(const std::string& name) const {
  // This relies on families_ being sorted. Before the first LoadRecentFonts, families_ is empty
  // and no name counts as installed.
  return std::binary_search(families_.begin(), families_.end(), name);
}

void TFlatFontComboBox::LoadRecentFonts() {
  families_ = FilteredFontNames(source_, filter_, OnValidateFont, this);
  // The current text is kept across Clear, so the same entry is selected again, or the text is put
  // back when it is not in the new list.
  const std::string text = Text();
  filling_ = true;
  Items()->BeginUpdate();
  Items()->Clear();
  for (const std::string& item : FontListLayout(StoredRecentFonts(), families_)) Items()->Add(item);
  Items()->EndUpdate();
  // IndexOf returns the first match, so a recent font is selected in the recent part above the
  // separator rather than in the full list.
  SetItemIndex(Items()->IndexOf(text));
  if (ItemIndex() < 0 && !text.empty()) SetText(text);
  // The next Change counts as a pick only when it moves away from this index.
  lastIndex_ = ItemIndex();
  filling_ = false;
}

void TFlatFontComboBox::SaveRecentFonts(const std::string& name) {
  if (recentFonts_ > 0) {
    // The stored list is read again rather than taken from the items, so names that are now
    // filtered out or uninstalled stay stored.
    const std::vector<std::string> recent = PushRecentFont(StoredRecentFonts(), name, recentFonts_);
    TWinRegistry reg(rootKey_);
    for (int i = 0; i < recentFonts_; ++i) {
      if (size_t(i) < recent.size()) reg.WriteString(kRecentSection, std::to_string(i), recent[size_t(i)]);
      else reg.DeleteValue(kRecentSection, std::to_string(i));  // no stale name behind the list
    }
  }
  // The text is set before the refill so that LoadRecentFonts selects the new name, which is now
  // the first item.
  SetText(name);
  LoadRecentFonts();
}

void TFlatFontComboBox::SetFontName(const std::string& wanted) {
  // A name that is not installed is replaced by UsedFontFamily's result; an empty name is passed
  // through unchanged.
  const std::string name = IsInstalled(wanted) || wanted.empty() ? wanted : UsedFontFamily(wanted);
  const int index = Items()->IndexOf(name);
  if (index >= 0) SetItemIndex(index);
  else SetText(name);
  // A selection made in code is thereby neither taken as a pick in Change nor committed as typed
  // text in DoExit.
  lastIndex_ = ItemIndex();
  typed_ = false;
}

void TFlatFontComboBox::Choose() {
  typed_ = false;
  const std::string name = Text();
  // Only installed names reach the registry, so the separator and partly typed text are never
  // stored.
  if (name == "-" || !IsInstalled(name)) return;
  try {
    SaveRecentFonts(name);
  } catch (const std::exception&) {
    // The settings store cannot be written: the font is still chosen.
  }
}

void TFlatFontComboBox::Change() {
  if (!filling_) {
    const int index = ItemIndex();
    // Typing changes the text without matching the item at ItemIndex, or leaves the index at -1,
    // so it sets typed_ instead of choosing.
    if (index != lastIndex_ && index >= 0 && Items()->Strings(index) == Text()) {
      lastIndex_ = index;
      if (Text() == "-") {
        // The separator is no font: the item after it is taken instead.
        SetItemIndex(std::min(index + 1, Items()->Count() - 1));
        lastIndex_ = ItemIndex();
      }
      Choose();
    } else {
      typed_ = true;
    }
  }
  // The base Change runs in every case, during refills too, so OnChange handlers still fire.
  TCustomFlatComboBox::Change();
}

void TFlatFontComboBox::KeyDown(uint16_t& key, TShiftState shift) {
  TCustomFlatComboBox::KeyDown(key, shift);
  // Enter commits the shown text whether it was typed or picked, after the base class has handled
  // the key.
  if (key == VK_RETURN) Choose();
}

void TFlatFontComboBox::DoExit() {
  // A picked item was already committed in Change, so only a name typed since then is committed
  // when the box is left.
  if (typed_) Choose();
  TCustomFlatComboBox::DoExit();
}

// --- TFontListBox ------------------------------------------------------------------------------

TFontListBox::TFontListBox(TComponent* owner) : TListBox(owner) { Fill(); }

void TFontListBox::Loaded() {
  TListBox::Loaded();
  // Fill does nothing while loading, so the constructor fills with the default settings and this
  // call fills again with the streamed ones.
  Fill();
}

void TFontListBox::SetFilterOptions(TFilterOptions v) {
  filter_ = v;
  Fill();
}

void TFontListBox::SetFontSource(TFontSource source) {
  source_ = std::move(source);
  Fill();
}

void TFontListBox::Fill() {
  if (ComponentState() & csLoading) return;
  // The selection is kept by name. A name missing from the new list gets index -1, and the
  // selection clears.
  const std::string current = FontName();
  Items()->BeginUpdate();
  Items()->Clear();
  for (const std::string& name : FilteredFontNames(source_, filter_, OnValidateFont, this)) Items()->Add(name);
  Items()->EndUpdate();
  SetFontName(current);
}

std::string TFontListBox::FontName() const {
  const int index = ItemIndex();
  // Returns an empty string when nothing is selected.
  return index >= 0 ? Items()->Strings(index) : std::string();
}

void TFontListBox::SetFontName(const std::string& name) { SetItemIndex(Items()->IndexOf(name)); }
