/*
 * Lays out the entries of a colour popup menu and keeps its menu items in step with them.
 * ColorMenuEntries builds Auto, None, the named colours of kColors with their column breaks, and
 * Other; InsertCustomColor places colours picked in the dialog before Other. entries_ is the table
 * every method reads: SyncItems grows, hides and relabels the items, and each item's Tag holds its
 * entry index for clicking, measuring and drawing. The captions of the special items come from one
 * process-wide texts struct.
 */
#include "components/color_menu.h"

#include <algorithm>

#include "platform/gui/control.h"
#include "platform/gui/forms/dialogs.h"

QM_CLASS_INFO(TColorMenu, TExPopupMenu, [](TClassBuilder<TColorMenu>& b) {
  b.Set<TColorButtons>("ColorButtons", {"cbAuto", "cbNone", "cbOther"}, &TColorMenu::ColorButtons,
                       &TColorMenu::SetColorButtons)
      .Event("OnColorSelect", &TColorMenu::OnColorSelect);
})

namespace {

struct Named {
  const char* caption;
  TColor color;
  TMenuBreakKind brk;
};
// Entries marked mbBreak start a new column, giving Black to Navy, Purple to Silver, Red to Blue,
// then Fuchsia to White.
constexpr Named kColors[] = {
    {"Black", 0x000000, mbNone},   {"Maroon", 0x000080, mbNone}, {"Green", 0x008000, mbNone},
    {"Olive", 0x008080, mbNone},   {"Navy", 0x800000, mbNone},   {"Purple", 0x800080, mbBreak},
    {"Teal", 0x808000, mbNone},    {"Gray", 0x808080, mbNone},   {"Silver", 0xC0C0C0, mbNone},
    {"Red", 0x0000FF, mbBreak},    {"Lime", 0x00FF00, mbNone},   {"Yellow", 0x00FFFF, mbNone},
    {"Blue", 0xFF0000, mbNone},    {"Fuchsia", 0xFF00FF, mbBreak}, {"Aqua", 0xFFFF00, mbNone},
    {"White", 0xFFFFFF, mbNone},
};

TColorMenuTexts& Texts() {
  static TColorMenuTexts texts;
  return texts;
}

// What an entry's item shows: the special items in the interface's language.
std::string ShownCaption(const TColorMenuEntry& e) {
  // Special entries are matched by colour at each sync, so a language set since the last sync
  // shows at the next popup; custom colours keep their own caption.
  if (e.Custom) return e.Caption;
  if (e.Color == kOtherColor) return Texts().Other;
  if (e.Color == kAutoColor) return Texts().Auto;
  if (e.Color == kNoneColor) return Texts().None;
  return e.Caption;
}

// The items that show their caption instead of a swatch.
bool IsTextItem(TColor color) { return color < 0 || color == kNoneColor; }

}  // namespace

std::vector<TColorMenuEntry> ColorMenuEntries(TColorButtons buttons) {
  std::vector<TColorMenuEntry> entries;
  if (buttons & cbAuto) entries.push_back({"Auto", kAutoColor});
  if (buttons & cbNone) entries.push_back({"None", kNoneColor});
  const bool specialFirst = !entries.empty();
  for (const Named& n : kColors) entries.push_back({n.caption, n.color, n.brk});
  // With Auto or None present, size minus 16 is the first named colour, because Other is not added
  // yet; with both present, index 2 (Black) gets the bar break that closes the special column.
  if (specialFirst) entries[entries.size() - 16].Break = mbBarBreak;
  if (buttons & cbOther) entries.push_back({"Other", kOtherColor, mbBarBreak});
  return entries;
}

int InsertCustomColor(std::vector<TColorMenuEntry>& entries, TColor color) {
  auto other = std::find_if(entries.begin(), entries.end(), [](const TColorMenuEntry& e) { return e.Color == kOtherColor; });
  auto firstCustom = std::find_if(entries.begin(), entries.end(), [](const TColorMenuEntry& e) { return e.Custom; });
  // The newest colour goes before the first custom one, else before Other, else at the end when
  // neither exists.
  const auto at = firstCustom != entries.end() ? firstCustom : other;
  // Inserting C0 into [C1 break, C2, Other] gives [C0 break, C1, C2, Other]: one column, newest on
  // top.
  if (at != entries.end() && at->Custom) at->Break = mbNone;  // the new one starts the column
  const int index = int(at - entries.begin());
  entries.insert(entries.begin() + index, {ColorToString(color), color, mbBreak, true});
  // The oldest custom colours beyond the fourth go.
  int customs = 0;
  for (auto it = entries.begin(); it != entries.end();) {
    // Customs are counted front to back, newest first, so only the oldest beyond kMaxCustomColors
    // go; the new entry is counted first and never erased, so the returned index stays valid.
    if (it->Custom && ++customs > kMaxCustomColors) it = entries.erase(it);
    else ++it;
  }
  return index;
}

TColorMenu::TColorMenu(TComponent* owner) : TExPopupMenu(owner) {
  dialog_ = new TColorDialog(this);
  SetStyle(msBtnLowered);
  RebuildItems();
}

void TColorMenu::SetColorButtons(TColorButtons v) {
  buttons_ = v;
  // While the component loads, the rebuild waits for Loaded, so it happens once with the streamed
  // buttons.
  if (!(ComponentState() & csLoading)) RebuildItems();
}

void TColorMenu::Loaded() {
  TExPopupMenu::Loaded();
  RebuildItems();
}

void TColorMenu::RebuildItems() {
  entries_ = ColorMenuEntries(buttons_);
  SyncItems();
}

void TColorMenu::SyncItems() {
  // Items are reused rather than freed: "Other" rebuilds the menu from the click of one of them.
  while (Items()->Count() < int(entries_.size())) {
    auto* item = new TMenuItem(this);
    // The index is read from Tag at click time, so a reused item reports its current entry.
    item->OnClick = [this](TObject* sender) { ClickItem(static_cast<TMenuItem*>(sender)->Tag()); };
    Items()->Add(item);
  }
  for (int i = 0; i < Items()->Count(); ++i) {
    TMenuItem* item = Items()->Items(i);
    const bool used = i < int(entries_.size());
    item->SetVisible(used);
    if (!used) continue;
    item->SetCaption(ShownCaption(entries_[size_t(i)]));
    // Tag is the entry index that the click, measure and draw code use to find the entry.
    item->SetTag(i);
    item->SetBreak(entries_[size_t(i)].Break);
  }
}

void SetColorMenuTexts(const TColorMenuTexts& texts) { Texts() = texts; }

void TColorMenu::Popup(int x, int y) {
  SyncItems();  // the texts of the language chosen since the last popup
  TExPopupMenu::Popup(x, y);
}

void TColorMenu::PopupUnder(TControl* control) {
  // Remembered even when it is nullptr, in which case nothing pops up.
  popupControl_ = control;
  if (!control) return;
  const TPoint p = control->ClientToScreen(Point(0, control->Height()));
  Popup(p.X, p.Y);
}

void TColorMenu::ClickItem(int index) {
  if (index < 0 || index >= int(entries_.size())) return;
  if (entries_[size_t(index)].Color == kOtherColor) {
    if (!dialog_->Execute()) return;
    // After a pick in the dialog, the event reports the new custom entry's index and colour, and
    // SyncItems makes its item at once.
    const int at = InsertCustomColor(entries_, dialog_->Color());
    SyncItems();
    index = at;
  }
  if (OnColorSelect) OnColorSelect(this, index, entries_[size_t(index)].Color);
}

void TColorMenu::MeasureMenuItem(TMenuItem* item, TCanvas* canvas, int& width, int& height) {
  if (item->IsLine()) {
    width = 20;
    height = MenuSeparatorHeight(canvas->TextHeight("-"));
    return;
  }
  const int index = item->Tag();
  // Text items take their caption width plus 16; swatches take a fixed 60.
  const bool text = index >= 0 && index < int(entries_.size()) && IsTextItem(entries_[size_t(index)].Color);
  height = MenuItemHeight() + 2;
  width = text ? canvas->TextWidth(StripHotkey(item->Caption())) + 16 : 60;
}

void TColorMenu::DrawItem(TMenuItem* item, TCanvas* canvas, const TRect& rect, TOwnerDrawState state) {
  if (item->IsLine()) {
    TExPopupMenu::DrawItem(item, canvas, rect, state);
    return;
  }
  const int index = item->Tag();
  if (index < 0 || index >= int(entries_.size())) return;
  const TColorMenuEntry& e = entries_[size_t(index)];
  TRect r = rect;
  const bool checked = item->Checked(), selected = state & odSelected;
  // A checked item that is not selected gets a light grey ground.
  canvas->Brush()->SetColor(checked && !selected ? TColor(0xE0E0E0) : clMenu);
  canvas->FillRect(r);
  if (selected || checked) {
    TRect frame = r;
    const bool sunken = checked;
    // Checked items are framed sunken and selected ones raised.
    Frame3D(*canvas, frame, sunken ? clBtnShadow : clBtnHighlight, sunken ? clBtnHighlight : clBtnShadow, 1);
  }
  TRect inner = Rect(r.Left + 3, r.Top + 3, r.Right - 3, r.Bottom - 3);
  if (IsTextItem(e.Color)) {
    canvas->Brush()->SetStyle(bsClear);
    canvas->Font()->SetColor((state & odDisabled) ? clGrayText : clMenuText);
    canvas->DrawText(StripHotkey(e.Caption), inner, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
    canvas->Brush()->SetStyle(bsSolid);
    return;
  }
  canvas->Brush()->SetColor(e.Color);
  canvas->Pen()->SetColor(clGray);
  canvas->Rectangle(inner);
}
