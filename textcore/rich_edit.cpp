/*
 * Implements the link kinds list and TCustomRichEditW, a component around a RichEditControl to
 * which most calls are passed straight on. The constructor ties the control's callbacks to the
 * component's events, filtered by eventMask_, and the class entries publish the properties for
 * form storage. 8-bit text is converted through codePage_, which SetLanguage derives from the
 * locale. changeLock_ holds back Change and SelectionChange during internal edits, updateLock_
 * counts nested BeginUpdate calls, and the zoom and saved view live in fields of the component.
 */
#include "textcore/rich_edit.h"

#include <algorithm>

#include "platform/code_pages.h"
#include "platform/gui/rich_edit/rich_edit_control.h"
#include "platform/scope_exit.h"
#include "platform/streams.h"
#include "textcore/locale_text.h"
#include "textcore/rich_edit_attributes.h"
#include "textcore/rich_edit_lines.h"
#include "textcore/rich_edit_messages.h"
#include "textcore/rich_edit_streaming.h"

// Publishes the four fields of a link kind through getter and setter lambdas, so they are stored
// and loaded by name.
QM_CLASS_INFO(TURLType, TPersistent, [](TClassBuilder<TURLType>& b) {
  b.String("Name", [](TURLType& t) { return t.Name; }, [](TURLType& t, const std::string& v) { t.Name = v; })
      .Color("Color", [](TURLType& t) { return t.Color; }, [](TURLType& t, TColor v) { t.Color = v; })
      .Integer("Cursor", [](TURLType& t) { return t.Cursor; }, [](TURLType& t, int v) { t.Cursor = v; })
      .Boolean("Underline", [](TURLType& t) { return t.Underline; }, [](TURLType& t, bool v) { t.Underline = v; });
})

QM_CLASS_INFO(TURLCollection, TPersistent, [](TClassBuilder<TURLCollection>&) {})

TURLType* TURLCollection::Add() {
  // Items are owned through unique_ptr, so the returned pointer stays valid as more items are
  // added, until Clear.
  items_.push_back(std::make_unique<TURLType>());
  return items_.back().get();
}

TURLType* TURLCollection::AddOrUpdate(const std::string& name, TColor color, TCursor cursor, bool underline) {
  TURLType* item = nullptr;
  // The loop does not stop at a match: with duplicate names the last one is updated.
  for (const auto& existing : items_)
    if (existing->Name == name) item = existing.get();
  if (!item) item = Add();
  item->Name = name;
  item->Color = color;
  item->Cursor = cursor;
  item->Underline = underline;
  return item;
}

void TURLCollection::Assign(const TURLCollection& source) {
  // Without this, Clear would empty the source before it is copied.
  if (&source == this) return;
  Clear();
  // Because items go through AddOrUpdate, source items sharing a name end as one item with the
  // later one's look.
  for (const auto& item : source.items_) AddOrUpdate(item->Name, item->Color, item->Cursor, item->Underline);
}

namespace {

// The published TAutoURLDetect and TInputFormat/TOutputFormat names.
const std::vector<std::string> kURLDetectNames{"adNone", "adDefault", "adExtended"};
const std::vector<std::string> kInputNames{"ifText", "ifRTF", "ifUnicode"};
const std::vector<std::string> kOutputNames{"ofText", "ofRTF", "ofRTFNoObjs", "ofTextized", "ofUnicode"};
const std::vector<std::string> kLangOptionNames{"loAutoKeyboard", "loAutoFont", "loIMECancelComplete",
                                                "loIMEAlwaysSendNotify"};

// Puts an LF after every CR, so "a\rb" becomes "a\r\nb"; the reserve allows one added character
// per 32.
std::u16string WithCrLf(const std::u16string& text) {
  std::u16string out;
  out.reserve(text.size() + text.size() / 32);
  for (char16_t c : text) {
    out += c;
    if (c == u'\r') out += u'\n';
  }
  return out;
}

}  // namespace

QM_CLASS_INFO(TRichEditW, TCustomRichEditW, [](TClassBuilder<TRichEditW>&) {})

// The published properties (TRichEditW adds none of its own).
QM_CLASS_INFO(TCustomRichEditW, TWinControl, [](TClassBuilder<TCustomRichEditW>& b) {
  using C = TCustomRichEditW;
  // The name lists are indexed by enum value or bit number; Language is stored as an int and set
  // through SetLanguage, so loading it also sets the code page.
  b.Enum<TAutoURLDetect>("AutoURLDetect", kURLDetectNames, &C::AutoURLDetect, &C::SetAutoURLDetect)
      .Collection("CustomURLs", &C::CustomURLs)
      .Color("URLColor", &C::URLColor, &C::SetURLColor)
      .Integer("URLCursor", &C::URLCursor, &C::SetURLCursor)
      .Integer("Language", &C::Language, [](C& c, int v) { c.SetLanguage(LCID(v)); })
      .Set<TLangOptions>("LangOptions", kLangOptionNames, &C::LangOptions, &C::SetLangOptions)
      .Boolean("ShowSelectionBar", &C::ShowSelectionBar, &C::SetShowSelectionBar)
      .Integer("UndoLimit", &C::UndoLimit, &C::SetUndoLimit)
      .Boolean("WordFormatting", &C::WordFormatting, &C::SetWordFormatting)
      .Enum<TInputFormat>("InputFormat", kInputNames, &C::InputFormat, &C::SetInputFormat)
      .Enum<TOutputFormat>("OutputFormat", kOutputNames, &C::OutputFormat, &C::SetOutputFormat)
      .Boolean("SelectedInOut", &C::SelectedInOut, &C::SetSelectedInOut)
      .Boolean("PlainRTF", &C::PlainRTF, &C::SetPlainRTF)
      .Boolean("AllowObjects", &C::AllowObjects, &C::SetAllowObjects)
      .Boolean("AllowInPlace", &C::AllowInPlace, &C::SetAllowInPlace)
      .Boolean("AutoVerbMenu", &C::AutoVerbMenu, &C::SetAutoVerbMenu)
      .String("Title", &C::Title, &C::SetTitle)
      .Boolean("HideSelection", &C::HideSelection, &C::SetHideSelection)
      .Boolean("PlainText", &C::PlainText, &C::SetPlainText)
      .Boolean("ReadOnly", &C::ReadOnly, &C::SetReadOnly)
      .Boolean("WordWrap", &C::WordWrap, &C::SetWordWrap)
      .Integer("MaxLength", &C::MaxLength, &C::SetMaxLength)
      .String("RTF", &C::RTF, &C::SetRTF)
      .Event("OnURLClick", &C::OnURLClick)
      .Event("OnURLMove", &C::OnURLMove)
      .Event("OnLoadProgress", &C::OnLoadProgress)
      .Event("OnSaveProgress", &C::OnSaveProgress)
      .Event("OnPaste", &C::OnPaste)
      .Event("OnProtectChange", &C::OnProtectChange)
      .Event("OnSaveClipboard", &C::OnSaveClipboard)
      .Event("OnResizeRequest", &C::OnResizeRequest)
      .Event("OnChange", &C::OnChange)
      .Event("OnSelectionChange", &C::OnSelectionChange);
})

TCustomRichEditW::TCustomRichEditW(TComponent* owner)
    : TWinControl(owner),
      control_(std::make_unique<RichEditControl>()),
      selAttributes_(std::make_unique<TTextAttributesW>(*this, atSelected)),
      defAttributes_(std::make_unique<TTextAttributesW>(*this, atDefaultText)),
      paragraph_(std::make_unique<TParaAttributesW>(*this)),
      lines_(std::make_unique<TRichEditStringsW>(*this)),
      wideLines_(std::make_unique<TWideRichEditStringsW>(*this)),
      customURLs_(std::make_unique<TURLCollection>()) {
  // Sets codePage_ before any 8-bit text can pass through the component.
  SetLanguage(SystemDefaultLcid());
  SetColor(clWindow);
  SetTabStop(true);
  SetBounds(0, 0, 185, 89);
  control_->OnChange = [this] {
    // The control reports the new text's range; the length tells how much went.
    const auto [start, end] = control_->LastChange();
    // Example: 10 characters, 3 at position 2 replaced by 5: the range is 2..7, the length 12, so
    // removed = max(0, 5 - (12 - 10)) = 3.
    const int length = control_->TextLength(), removed = std::max(0, end - start - (length - textLength_));
    textLength_ = length;
    if (OnTextChange) OnTextChange(this, start, removed, end - start);
    // The standard detection follows every change, wherever the text comes from.
    if (autoURLDetect_ == adDefault) DetectURLs(start, end);
    if (eventMask_ & ENM_CHANGE) Change();
  };
  control_->OnSelChange = [this] {
    if (eventMask_ & ENM_SELCHANGE) SelectionChange();
  };
  control_->OnLink = [this](TRichLinkEvent event, int start, int end) {
    if (eventMask_ & ENM_LINK) Link(int(event), start, end);
  };
  control_->OnProtected = [this](int start, int end) {
    // Without the ENM_PROTECTED bit or a handler, the edit of protected text is allowed.
    bool allow = true;
    if ((eventMask_ & ENM_PROTECTED) && OnProtectChange) OnProtectChange(this, start, end, allow);
    return allow;
  };
  control_->OnPaste = [this] {
    bool allow = true;
    if (OnPaste) OnPaste(this, allow);
    return allow;
  };
  control_->OnZoomWheel = [this](int notches) {
    // As other editors zoom: in steps of 10 % from the zoom shown, within what SetZoom takes.
    const int shown = zoomNumerator_ > 0 && zoomDenominator_ > 0 ? zoomNumerator_ * 100 / zoomDenominator_ : 100;
    // Rounds the shown zoom to tens, then steps: 133 % with one notch up gives 130 + 10 = 140. The
    // limits widen to include the shown zoom, so a zoom already below 10 or above 500 is never
    // forced back by the clamp.
    const int zoom = std::clamp((shown + 5) / 10 * 10 + 10 * notches, std::min(shown, 10), std::max(shown, 500));
    // OnZoomChange fires only when the value moved and SetZoom took it.
    if (zoom == shown || !SetZoom(zoom, 100)) return;
    if (OnZoomChange) OnZoomChange(this);
  };
  control_->OnRequestResize = [this](int width, int height) {
    if ((eventMask_ & ENM_REQUESTRESIZE) && OnResizeRequest) OnResizeRequest(this, Rect(0, 0, width, height));
  };
  // Applies the HideSelection default to the control from the start.
  ShowSelectionState();
}

TCustomRichEditW::~TCustomRichEditW() = default;

void TCustomRichEditW::BeforeDestruction() {
  // A window that holds the control and is itself going away cannot take the question.
  bool ownerGoing = Owner() && (Owner()->ComponentState() & csDestroying);
  for (TWinControl* p = Parent(); p && !ownerGoing; p = p->Parent())
    ownerGoing = p->ComponentState() & csDestroying;
  TWinControl::BeforeDestruction();
  int objects = 0, characters = 0;
  // The question is asked only with a handler and while the control still owns clipboard data;
  // that call also fills the object and character counts.
  if (ownerGoing || !OnSaveClipboard || !control_->OwnsClipboard(objects, characters)) return;
  bool save = true;
  OnSaveClipboard(this, objects, characters, save);
  // Declining releases the control's clipboard data; agreeing leaves it in place.
  if (!save) control_->ReleaseClipboard();
}

QWidget* TCustomRichEditW::CreateWidget(QWidget* parent) { return control_->Widget(parent); }

void TCustomRichEditW::InitWidget() {
  TWinControl::InitWidget();
  // Stored wrap and selection bar values are applied again once the widget exists.
  control_->SetWordWrap(wordWrap_);
  control_->SetSelectionBar(showSelectionBar_);
  ShowSelectionState();
}

void TCustomRichEditW::FontChanged() {
  TWinControl::FontChanged();
  // The default text attributes follow every change of the component's font.
  defAttributes_->Assign(*Font());
}

TPoint TCustomRichEditW::KeyboardMenuPoint() const {
  const auto [x, y] = Control().PosFromChar(SelStart() + SelLength());
  // The menu point is below the selection's end, lower by twice the font size but at least 16
  // pixels.
  return Point(x, y + std::max(16, Font()->Size() * 2));
}

void TCustomRichEditW::DoEnter() {
  TWinControl::DoEnter();
  ShowSelectionState();
}

void TCustomRichEditW::DoExit() {
  TWinControl::DoExit();
  ShowSelectionState();
}

void TCustomRichEditW::ShowSelectionState() {
  // Called on enter, on exit and by the setter, so the state follows focus.
  control_->HideSelection(hideSelection_ && !Focused());
}

void TCustomRichEditW::Change() {
  // Internal edits (unmarking links, loading) raise changeLock_ so neither handler nor extended
  // detection runs.
  if (changeLock_ > 0) return;
  const bool detecting = autoURLDetect_ == adExtended && customURLs_->Count() > 0;
  if (detecting && !(ComponentState() & (csLoading | csReading)) && updateLock_ == 0) {
    const int selStart = control_->SelStart(), selEnd = control_->SelEnd();
    // The scan covers from the earlier to the later of the last range and the current selection:
    // last range 10..12 with the caret now at 40 scans 10..40. It is skipped while loading or
    // inside BeginUpdate.
    DetectURLs(std::min(selStart, lastChangeStart_), std::max(selEnd, lastChangeEnd_));
    lastChangeStart_ = selStart;
    lastChangeEnd_ = selEnd;
  }
  if (OnChange) OnChange(this);
}

void TCustomRichEditW::SelectionChange() {
  if (changeLock_ > 0) return;
  if (OnSelectionChange) OnSelectionChange(this);
}

// --- Text --------------------------------------------------------------------------------------

std::u16string TCustomRichEditW::GetTextW() const { return control_->Text(); }

void TCustomRichEditW::SetTextW(const std::u16string& text) { control_->SetText(text); }

std::u16string TCustomRichEditW::GetSelTextW() const { return control_->SelText(); }

void TCustomRichEditW::SetSelTextW(const std::u16string& text) { control_->ReplaceSel(text, true); }

std::string TCustomRichEditW::GetSelRTF() {
  // The output format is forced to RTF for this save only; ScopeExit restores it however the save
  // ends, exceptions included.
  const TOutputFormat kept = outputFormat_;
  TStringStream stream;
  {
    outputFormat_ = ofRTF;
    const ScopeExit back([&] { outputFormat_ = kept; });
    SaveRichEditStream(*this, stream, true);
  }
  const std::string& data = stream.DataString();
  // The data is cut at its first NUL; without one, find gives npos and the whole string stays.
  return data.substr(0, data.find('\0'));
}

int TCustomRichEditW::FindText(const std::string& text, int start, int length, int options) {
  // The search text is converted with the Language's code page, so the result is a UTF-16
  // position.
  return FindTextW(AnsiToWideString(text, codePage_), start, length, options);
}

int TCustomRichEditW::FindTextW(const std::u16string& text, int start, int length, int options) {
  const bool backward = options & stBackward;
  int end = -1;
  // Backward from 50 over 20 gives end 30; length <= 0 leaves end at -1.
  if (length > 0) end = backward ? start - length : start + length;
  // Without FR_DOWN the control searches backwards.
  unsigned flags = backward ? 0 : FR_DOWN;
  if (options & stWholeWord) flags |= FR_WHOLEWORD;
  if (options & stMatchCase) flags |= FR_MATCHCASE;
  return control_->FindText(text, start, end, flags);
}

// The CR to CR-LF step is one-way: SetText passes the text on unchanged.
std::string TCustomRichEditW::GetText() const { return WideStringToAnsi(WithCrLf(GetTextW()), codePage_); }

void TCustomRichEditW::SetText(const std::string& text) { SetTextW(AnsiToWideString(text, codePage_)); }

std::string TCustomRichEditW::SelText() const { return WideStringToAnsi(GetSelTextW(), codePage_); }

void TCustomRichEditW::SetSelText(const std::string& text) { SetSelTextW(AnsiToWideString(text, codePage_)); }

// --- Selection, lines and view -------------------------------------------------------------------

int TCustomRichEditW::SelStart() const { return control_->SelStart(); }
// Moving the start collapses the selection to a caret.
void TCustomRichEditW::SetSelStart(int start) { control_->SetSel(start, start); }
int TCustomRichEditW::SelLength() const { return control_->SelEnd() - control_->SelStart(); }

void TCustomRichEditW::SetSelLength(int length) {
  const int start = control_->SelStart();
  // A negative length gives an empty selection at the current start.
  control_->SetSel(start, start + std::max(0, length));
}

void TCustomRichEditW::SelectAll() { control_->SetSel(0, -1); }

void TCustomRichEditW::BeginUpdate() {
  // Only the outermost BeginUpdate stops redrawing; nested calls only count.
  if (updateLock_++ == 0) control_->SetRedraw(false);
}

void TCustomRichEditW::EndUpdate() {
  // An EndUpdate without a matching BeginUpdate is ignored, so the count never goes below 0.
  if (updateLock_ == 0) return;
  if (--updateLock_ == 0) control_->SetRedraw(true);
}

// Opens the undo step at construction; the destructor closes it, so a scope's edits undo together.
TEditorUndoStep::TEditorUndoStep(TCustomRichEditW& editor) : control_(editor.Control()) { control_.BeginUndoStep(); }

TEditorUndoStep::~TEditorUndoStep() { control_.EndUndoStep(); }

void TCustomRichEditW::SaveSelection() {
  savedSelStart_ = SelStart();
  savedSelLength_ = SelLength();
  // The first visible line is kept so RestoreSelection can scroll the view back, not only the
  // selection.
  savedFirstLine_ = GetFirstVisibleLine();
}

void TCustomRichEditW::RestoreSelection() {
  // Setting the selection may scroll, so the view is moved afterwards one line at a time toward
  // the saved line.
  control_->SetSel(savedSelStart_, savedSelStart_ + savedSelLength_);
  int direction = 0;
  for (int line = GetFirstVisibleLine(); line != savedFirstLine_; line = GetFirstVisibleLine()) {
    const int step = line >= savedFirstLine_ ? -1 : 1;
    // A step passes over a paragraph lower than itself: turning back would never end.
    if (direction != 0 && step != direction) break;
    direction = step;
    // Also stops when the control cannot scroll further.
    if (!control_->ScrollLines(step)) break;
  }
}

bool TCustomRichEditW::CanUndo() const { return control_->CanUndo(); }
void TCustomRichEditW::Undo() { control_->Undo(); }
bool TCustomRichEditW::CanRedo() const { return control_->CanRedo(); }
void TCustomRichEditW::Redo() { control_->Redo(); }
void TCustomRichEditW::ClearUndo() { control_->EmptyUndoBuffer(); }

int TCustomRichEditW::GetCaretLine() const { return control_->LineFromChar(SelStart()); }

int TCustomRichEditW::GetCaretColumn() const { return SelStart() - control_->LineIndex(GetCaretLine()); }

void TCustomRichEditW::SetCaretPos(int line, int column) {
  // The column is kept as far as the line reaches: never past its end onto the next line.
  const int index = control_->LineIndex(line);
  // A negative index means there is no such line; the caret stays where it was.
  if (index < 0) return;
  // A line starting at 100 with length 8 and column 20 puts the caret at 108.
  const int at = index + std::clamp(column, 0, control_->LineLength(index));
  control_->SetSel(at, at);
}

// Keeps the current column while moving to another line, cut to that line's length.
void TCustomRichEditW::SetCaretLine(int line) { SetCaretPos(line, GetCaretColumn()); }

int TCustomRichEditW::GetFirstVisibleLine() const { return control_->FirstVisibleLine(); }

int TCustomRichEditW::CharFromPos(TPoint point) const { return control_->CharFromPos(point.X, point.Y); }

int TCustomRichEditW::SelectionType() const { return control_->SelectionType(); }

bool TCustomRichEditW::SetZoom(int numerator, int denominator) {
  const bool none = numerator == 0 && denominator == 0;
  // Example: 1/64 passes (64 >= 64), 1/65 fails (64 < 65); 0/0 means no zoom.
  if (!none && !(numerator > 0 && denominator > 0 && numerator * 64 >= denominator && numerator <= denominator * 64))
    return false;
  zoomNumerator_ = numerator;
  zoomDenominator_ = denominator;
  // No zoom shows the text at factor 1.0.
  control_->SetZoom(none ? 1.0 : double(numerator) / denominator);
  return true;
}

// --- Editing -----------------------------------------------------------------------------------

void TCustomRichEditW::Clear() {
  // Clearing the text also resets the modified flag, so a cleared editor reports no changes.
  control_->SetText(u"");
  control_->SetModified(false);
}

void TCustomRichEditW::ClearSelection() { control_->ClearSelection(); }
void TCustomRichEditW::CopyToClipboard() { control_->Copy(); }
void TCustomRichEditW::CutToClipboard() { control_->Cut(); }
void TCustomRichEditW::PasteFromClipboard() { control_->Paste(); }
bool TCustomRichEditW::Modified() const { return control_->Modified(); }
void TCustomRichEditW::SetModified(bool modified) { control_->SetModified(modified); }
bool TCustomRichEditW::ReadOnly() const { return control_->ReadOnly(); }
void TCustomRichEditW::SetReadOnly(bool readOnly) { control_->SetReadOnly(readOnly); }

void TCustomRichEditW::SetWordWrap(bool wrap) {
  wordWrap_ = wrap;
  control_->SetWordWrap(wrap);
}

void TCustomRichEditW::SetHideSelection(bool hide) {
  hideSelection_ = hide;
  ShowSelectionState();
}

bool TCustomRichEditW::PlainText() const { return control_->PlainText(); }
void TCustomRichEditW::SetPlainText(bool plain) { control_->SetPlainText(plain); }

void TCustomRichEditW::SetMaxLength(int length) {
  // A negative maximum length is stored and passed on as 0.
  maxLength_ = std::max(0, length);
  control_->SetMaxLength(maxLength_);
}

// --- Properties ----------------------------------------------------------------------------------

void TCustomRichEditW::SetAutoURLDetect(TAutoURLDetect value) {
  // Switched off, detection takes its own marking away, as the system control's did.
  if (value == adNone && autoURLDetect_ != adNone) {
    RichEditControl& c = Control();
    // The lock keeps the unmarking from reaching Change and SelectionChange.
    ++changeLock_;
    for (const auto& [start, end] : c.AutoLinkRanges(0, c.TextLength())) c.UnmarkLinks(start, end);
    --changeLock_;
  }
  autoURLDetect_ = value;
  // The extended detection's range starts again: with 0..0 and the caret at 40, the next Change
  // scans 0..40.
  lastChangeStart_ = lastChangeEnd_ = 0;
}

void TCustomRichEditW::SetLanguage(LCID language) {
  // Only the low 16 bits (the language id) are kept, and the code page follows them.
  language_ = language & 0xFFFF;
  codePage_ = LocaleCodePage(language_);
}

void TCustomRichEditW::SetShowSelectionBar(bool show) {
  showSelectionBar_ = show;
  control_->SetSelectionBar(show);
}

void TCustomRichEditW::SetAllowObjects(bool value) {
  allowObjects_ = value;
  control_->SetAllowObjects(value);
}

void TCustomRichEditW::SetUndoLimit(int limit) {
  // A negative limit is stored and passed on as 0.
  undoLimit_ = std::max(0, limit);
  control_->SetUndoLimit(undoLimit_);
}

std::string TCustomRichEditW::RTF() const {
  // Empty text gives an empty string without streaming.
  if (control_->TextLength() == 0) return {};
  TStringStream stream;
  // SaveRichEditStream takes a non-const component, hence the const_cast in this const getter.
  SaveRichEditStream(const_cast<TCustomRichEditW&>(*this), stream);
  const std::string& data = stream.DataString();
  return data.substr(0, data.find('\0'));
}

void TCustomRichEditW::SetRTF(const std::string& data) {
  // The handlers are moved out so clearing and loading fire neither; ScopeExit puts them back even
  // when loading throws.
  const TNotifyEvent change = std::move(OnChange), selection = std::move(OnSelectionChange);
  OnChange = nullptr;
  OnSelectionChange = nullptr;
  const ScopeExit back([&] {
    OnChange = change;
    OnSelectionChange = selection;
  });
  Clear();
  // The default attributes go back to the component's font before the RTF is read.
  defAttributes_->Assign(*Font());
  TStringStream stream(data);
  LoadRichEditStream(*this, stream);
}

// Always 3, whatever the system offers.
int GetRichEditVersion() { return 3; }
