/*
 * The find and replace window over a rich editor: it keeps one replace engine bound to the editor
 * it works on, copies the check boxes and scope into the engine before each action, and drives
 * single finds, single replacements, whole-scope and list replacements, and colour-run searches
 * with their copy, recolour and delete actions. lastPos_ and lastLen_ remember the last match so
 * Replace can tell whether the selection is still that match. running_ and stop_ guard a
 * replace-all run, which is one undo step. ReplaceFromList lets other code run a list with its own
 * options; the user's options come back the next time the form is shown.
 */
#include "shell/find_replace/find_form.h"

#include <algorithm>
#include <optional>

#include "components/color_menu.h"
#include "components/colour_swatch.h"
#include "platform/exceptions.h"
#include "platform/files.h"
#include "platform/gui/application.h"
#include "platform/gui/desktop/clipboard.h"
#include "platform/gui/controls/common_controls.h"
#include "platform/gui/forms/dialogs.h"
#include "platform/gui/controls/ext_controls.h"
#include "platform/gui/controls/menus.h"
#include "platform/gui/rich_edit/rich_edit_control.h"
#include "platform/gui/controls/std_controls.h"
#include "platform/rich_text.h"
#include "platform/scope_exit.h"
#include "platform/text_file.h"
#include "shell/preferences/lang_messages.h"
#include "shell/operations/progress_wait_form.h"
#include "shell/find_replace/replace_list_editor.h"
#include "shell/find_replace/replace_list_rules.h"
#include "textcore/rich_edit.h"

// Set in FormCreate; the destructor clears it only while it still points at that form.
TFindForm* FindForm = nullptr;

QM_CLASS_INFO(TFindForm, TForm, [](TClassBuilder<TFindForm>&) {})

namespace {

// Button tags: Prior and Last search backward, First and Next forward; First and Last cover the
// whole scope, Next and Prior start from the selection.
constexpr int kTagFirst = -2, kTagPrior = -1, kTagNext = 1, kTagLast = 2;

struct TBuiltInMessage {
  const char* key;
  const char* text;
};
// Fallback texts GetMsg uses when the language messages lack a key.
constexpr TBuiltInMessage kMessages[] = {
    {"FindBegin", "beginning"},
    {"FindEnd", "end"},
    {"FindDoc", "document"},
    {"FindSel", "selection"},
    {"FindSuccess", "Successfully replaced %d elements."},
    {"FindNone", "Nothing was found, nothing was replaced."},
    {"FindReached", "Reached the %s of the %s."},
    {"FindStopped", "Stopped before the %s of the %s."},
    {"FindNoSel", "Nothing is selected in the editor. Using entire document."},
    {"FindClear", "Clear the replace list?"},
    {"FindListFilter", "Text files (*.txt)|*.txt"},
};

// The first "%s" becomes `a`, every later one `b`; other characters, a lone "%" included, are
// copied. Example: "Reached the %s of the %s." with "end" and "document" gives "Reached the end of
// the document.".
std::string Format1(const std::string& pattern, const std::string& a, const std::string& b) {
  std::string out;
  int used = 0;
  for (size_t i = 0; i < pattern.size(); ++i) {
    if (pattern[i] == '%' && i + 1 < pattern.size() && pattern[i + 1] == 's') {
      out += used++ == 0 ? a : b;
      ++i;
    } else {
      out += pattern[i];
    }
  }
  return out;
}

// Only the first "%d" is replaced; a pattern without one is returned unchanged.
std::string FormatCount(const std::string& pattern, int count) {
  const size_t at = pattern.find("%d");
  if (at == std::string::npos) return pattern;
  return pattern.substr(0, at) + std::to_string(count) + pattern.substr(at + 2);
}

std::vector<std::string> LinesOf(const TStrings& list) {
  std::vector<std::string> lines;
  lines.reserve(size_t(list.Count()));
  for (int i = 0; i < list.Count(); ++i) lines.push_back(list.Strings(i));
  return lines;
}

std::vector<std::string> ItemsOf(const TComboBox& combo) { return LinesOf(*combo.Items()); }

void SetItems(TComboBox& combo, const std::vector<std::string>& items) {
  // The typed text is kept across the rebuild of the items and put back afterwards.
  const std::string text = combo.GetText();
  combo.Items()->BeginUpdate();
  combo.Items()->Clear();
  for (const std::string& item : items) combo.Items()->Add(item);
  combo.Items()->EndUpdate();
  combo.SetText(text);
}

TColor CharColor(TRichEditW& editor, int pos) {
  const uint32_t color = editor.Control().CharFormatAt(pos).Color;
  // RichAutoColor marks a character in the default text colour, so it compares as the window text
  // colour resolved to RGB.
  return color == RichAutoColor ? ColorToRGB(clWindowText) : TColor(color);
}

// A run "Empty strings" or "Punctuation marks" skips.
bool SkippedRun(const std::u16string& run, bool ignoreSpace, bool ignorePunct) {
  if (run.empty()) return true;
  // Blank here means a control code, a space or a no-break space.
  if (ignoreSpace && std::all_of(run.begin(), run.end(), [](char16_t c) { return c <= u' ' || c == 0xA0; }))
    return true;
  // A run counts as punctuation when it holds no list letter and no list digit.
  if (ignorePunct &&
      std::none_of(run.begin(), run.end(), [](char16_t c) { return IsListLetter(c) || IsListDigit(c); }))
    return true;
  return false;
}

// Puts `text` in place of the combo box's selection.
void InsertAtCaret(TComboBox& combo, const std::string& text) {
  const std::string old = combo.GetText();
  // Start and length are clamped so a negative or too-long selection stays within the text.
  const size_t at = std::min(size_t(std::max(0, combo.SelStart())), old.size());
  const size_t length = std::min(size_t(std::max(0, combo.SelLength())), old.size() - at);
  combo.SetText(old.substr(0, at) + text + old.substr(at + length));
}

}  // namespace

TFindForm::TFindForm(TComponent* owner) : TForm(owner) {
  Handler("FormCreate", &TFindForm::FormCreate);
  Handler("FormShow", &TFindForm::FormShow);
  Handler("FormActivate", &TFindForm::FormActivate);
  Handler("FormDestroy", &TFindForm::FormDestroy);
  Handler("FormKeyDown", &TFindForm::FormKeyDown);
  Handler("PageControl1Change", &TFindForm::PageControl1Change);
  Handler("FindClick", &TFindForm::FindClick);
  Handler("BtnReplaceClick", &TFindForm::BtnReplaceClick);
  Handler("BtnAllClick", &TFindForm::BtnAllClick);
  Handler("BtnCancelClick", &TFindForm::BtnCancelClick);
  Handler("BtnSpecClick", &TFindForm::BtnSpecClick);
  Handler("SpecialSymbolClick", &TFindForm::SpecialSymbolClick);
  Handler("BtnClearClick", &TFindForm::BtnClearClick);
  Handler("LoadListClick", &TFindForm::LoadListClick);
  Handler("SaveListClick", &TFindForm::SaveListClick);
  Handler("ColorClick", &TFindForm::ColorClick);
  Handler("ColorMenu1ColorSelect", &TFindForm::ColorMenu1ColorSelect);
  Field("ColorMenu1", ColorMenu1);
  Handler("ActionBoxClick", &TFindForm::ActionBoxClick);
  Field("PageControl1", PageControl1);
  Field("TSFind", TSFind);
  Field("TSReplace", TSReplace);
  Field("TSMulti", TSMulti);
  Field("TSAttrib", TSAttrib);
  Field("EditFind", EditFind);
  Field("EditReplace", EditReplace);
  Field("EditMulti", EditMulti);
  Field("LabelFind", LabelFind);
  Field("LabelReplace", LabelReplace);
  Field("LabelMulti", LabelMulti);
  Field("GroupOptions", GroupOptions);
  Field("GroupScope", GroupScope);
  Field("CBMatchCase", CBMatchCase);
  Field("CBWholeWords", CBWholeWords);
  Field("CBPreserveCase", CBPreserveCase);
  Field("CBColor", CBColor);
  Field("ColorRep", ColorRep);
  Field("ColorFind", ColorFind);
  Field("ColorReplace", ColorReplace);
  Field("RBSelOnly", RBSelOnly);
  Field("RBGlobal", RBGlobal);
  Field("BtnFirst", BtnFirst);
  Field("BtnPrev", BtnPrev);
  Field("BtnNext", BtnNext);
  Field("BtnLast", BtnLast);
  Field("BtnReplace", BtnReplace);
  Field("BtnAll", BtnAll);
  Field("BtnSpec", BtnSpec);
  Field("BtnClear", BtnClear);
  Field("BtnFormat", BtnFormat);
  Field("BtnCancel", BtnCancel);
  Field("SpeedButton1", SpeedButton1);
  Field("SpeedButton2", SpeedButton2);
  Field("CBInvColor", CBInvColor);
  Field("CBReplaceColor", CBReplaceColor);
  Field("CBDelWord", CBDelWord);
  Field("CBCopy", CBCopy);
  Field("CBIgnoreSpace", CBIgnoreSpace);
  Field("CBIgnorePunct", CBIgnorePunct);
  Field("PopupMenu1", PopupMenu1);
  ReadForm();
}

TFindForm::~TFindForm() {
  // Clearing only a pointer to this form keeps a newer form's registration intact.
  if (FindForm == this) FindForm = nullptr;
}

void TFindForm::FormCreate(TObject*) {
  FindForm = this;
  LoadOptions();
  // The wait window's Stop button stops a running list replacement.
  if (WaitForm && WaitForm->BtnStop) WaitForm->BtnStop->OnClick = [this](TObject*) { Stop(); };
}

void TFindForm::FormDestroy(TObject*) {
  SaveOptions();
  // Unhooks the wait window's Stop button so its clicks no longer reach this form.
  if (WaitForm && WaitForm->BtnStop) WaitForm->BtnStop->OnClick = nullptr;
}

std::string TFindForm::GetMsg(const std::string& key) {
  if (std::string text = GetLangMessage(key); !text.empty() && text != "???") return text;
  for (const TBuiltInMessage& m : kMessages)
    if (key == m.key) return m.text;
  return "FindForm: undefined message " + key;
}

std::vector<std::pair<std::string, int>> TFindForm::Sections() const {
  // Empty until Engine() first creates the engine.
  return engine_ ? engine_->Sections : std::vector<std::pair<std::string, int>>{};
}

TReplaceEngine& TFindForm::Engine() {
  // Every search and replace goes through here, so an unassigned Editor throws before any use.
  if (!Editor) throw EInvalidOperation("FindForm: Editor is not assigned.");
  // The target and engine are rebuilt when the editor changes; the remembered match is forgotten
  // and the scope set to the whole text, since they belonged to the old editor.
  if (!engine_ || targetEditor_ != Editor) {
    target_ = std::make_unique<TRichEditReplaceTarget>(*Editor);
    engine_ = std::make_unique<TReplaceEngine>(*target_);
    targetEditor_ = Editor;
    lastPos_ = -1;
    lastLen_ = 0;
    engine_->ScopeLength = Editor->Control().TextLength();
  }
  return *engine_;
}

void TFindForm::ApplyOptions() {
  TReplaceEngine& engine = Engine();
  // "Entire Document" is the whole text as it is now.
  if (!running_ && RBGlobal->Checked()) {
    engine.ScopeStart = 0;
    engine.ScopeLength = Editor->Control().TextLength();
  }
  engine.Options.MatchCase = CBMatchCase->Checked();
  engine.Options.WholeWords = CBWholeWords->Checked();
  // Any page other than Find counts as replacing, so change marking is off on the Find page.
  const bool replacing = PageControl1->ActivePage() != TSFind;
  engine.Options.PreserveCase = CBPreserveCase->Checked();
  engine.Options.MarkChanges = replacing && CBColor->Checked();
  engine.Options.MarkColor = ColorRep->Brush()->Color();
  // Returns true to stop: when the caller's OnProgress says so or Stop was pressed. Without a
  // handler, pending messages are processed so the Stop click can set stop_ mid-run.
  engine.OnProgress = [this](int percent) {
    // The window is told of the changes before it repaints (one held off the text repaints
    // none: the changes are told once at the end).
    if (Editor->UpdateLock() == 0) Editor->Control().ShowUndoStep();
    const bool stop = OnProgress ? OnProgress(this, percent) : false;
    if (!OnProgress) Application->ProcessMessages();
    return stop || stop_;
  };
  // Without OnConfirmReplace every replacement is approved.
  engine.OnConfirm = [this](int start, int length, int& approveNext) {
    if (!OnConfirmReplace) return true;
    Editor->Control().ShowUndoStep();  // the user sees the replacements made so far
    return OnConfirmReplace(this, start, length, approveNext);
  };
  engine.OnListSection = [this](const std::string& section) {
    if (OnListSection) OnListSection(this, section);
  };
}

void TFindForm::UpdateSelection(bool askNoSelection) {
  TReplaceEngine& engine = Engine();
  const int length = Editor->Control().TextLength();
  // The selection becomes the scope when "Selection only" is checked, or when not asked about and
  // anything is selected; otherwise the whole text is used.
  if (Editor->SelLength() > 0 && (RBSelOnly->Checked() || !askNoSelection)) {
    engine.ScopeStart = Editor->SelStart();
    engine.ScopeLength = Editor->SelLength();
    return;
  }
  const bool wanted = RBSelOnly->Checked();
  engine.ScopeStart = 0;
  engine.ScopeLength = length;
  // With nothing selected the scope switches to the entire document and, if the user wanted the
  // selection and messages are on, says why.
  if (Editor->SelLength() == 0) {
    RBGlobal->SetChecked(true);
    if (askNoSelection && wanted && messages_) MessageDlg(GetMsg("FindNoSel"), mtInformation, mbOK);
  }
}

// --- Showing -------------------------------------------------------------------------------------

void TFindForm::ShowPage(int page) {
  TTabSheet* pages[] = {TSFind, TSReplace, TSMulti, TSAttrib};
  // Page numbers 1 to 4, clamped, so any other number still picks a page.
  PageControl1->SetActivePage(pages[std::clamp(page, 1, 4) - 1]);
  PageControl1Change(this);
}

void TFindForm::PageControl1Change(TObject*) {
  TTabSheet* page = PageControl1->ActivePage();
  const bool multi = page == TSMulti, attrib = page == TSAttrib, find = page == TSFind;
  EditFind->SetVisible(!multi && !attrib);
  EditReplace->SetVisible(page == TSReplace);
  EditMulti->SetVisible(multi);
  LabelFind->SetVisible(EditFind->Visible());
  LabelReplace->SetVisible(EditReplace->Visible());
  LabelMulti->SetVisible(multi);
  // Replace shows on the Replace and Attributes pages; Replace All on every page except Find.
  BtnReplace->SetVisible(page == TSReplace || attrib);
  BtnAll->SetVisible(!find);
  for (TButton* b : {BtnFirst, BtnPrev, BtnNext, BtnLast}) b->SetVisible(!multi);
  for (TControl* c : std::initializer_list<TControl*>{SpeedButton1, SpeedButton2, BtnClear}) c->SetVisible(multi);
  BtnFormat->SetVisible(false);  // its help file is not installed
  CBPreserveCase->SetVisible(!find);
  CBColor->SetVisible(!find);
  ColorRep->SetVisible(!find);
  GroupOptions->SetVisible(!attrib);
  BtnSpec->SetVisible(!attrib);
  // On the Attributes page the two buttons are enabled only while an action box is checked.
  if (attrib) {
    ActionBoxClick(this);
  } else {
    BtnReplace->SetEnabled(true);
    BtnAll->SetEnabled(true);
  }
}

void TFindForm::FormShow(TObject*) {
  // Brings back options that ReplaceFromList replaced.
  RestoreUserOptions();
  // With no remembered match, the first Replace searches from the scope's start.
  lastPos_ = -1;
  lastLen_ = 0;
  PageControl1Change(this);
  TTabSheet* page = PageControl1->ActivePage();
  if (page == TSMulti && EditMulti->CanFocus())
    EditMulti->SetFocus();
  else if ((page == TSFind || page == TSReplace) && EditFind->CanFocus())
    EditFind->SetFocus();
}

void TFindForm::FormActivate(TObject*) {
  // The scope is refreshed from the current selection each time the window activates, but not
  // during a run.
  if (!running_ && Editor) UpdateSelection(true);
}

void TFindForm::FormKeyDown(TObject*, uint16_t& Key, TShiftState) {
  // Enter in the find box acts as Find Next and in the replace box as Replace; Key is zeroed so
  // the key goes no further.
  if (Key != VK_RETURN) return;
  if (ActiveControl() == EditFind) {
    Key = 0;
    FindClick(BtnNext);
  } else if (ActiveControl() == EditReplace) {
    Key = 0;
    BtnReplaceClick(BtnReplace);
  }
}

void TFindForm::BtnCancelClick(TObject*) {
  // While a run is going, Cancel stops it instead of closing the window.
  if (running_)
    Stop();
  else
    Close();
}

// --- Searching -----------------------------------------------------------------------------------

bool TFindForm::AttributeMode() const { return attributeMode_ || PageControl1->ActivePage() == TSAttrib; }

void TFindForm::ShowReached(bool forward) {
  if (!messages_) return;
  // The scope word follows the radio button, e.g. "document" when the entire document is searched.
  const std::string scope = GetMsg(RBSelOnly->Checked() ? "FindSel" : "FindDoc");
  // A replace-all the user stopped did not reach the end and says so.
  const bool stopped = running_ && stopped_;
  std::string text =
      Format1(GetMsg(stopped ? "FindStopped" : "FindReached"), GetMsg(forward ? "FindEnd" : "FindBegin"), scope);
  // After a run the report leads with the count or the nothing-found line, e.g. "Successfully
  // replaced 3 elements.\rReached the end of the document.".
  if (running_)
    text = (Engine().Count ? FormatCount(GetMsg("FindSuccess"), Engine().Count) : GetMsg("FindNone")) + "\r" + text;
  MessageDlg(text, mtInformation, mbOK);
}

bool TFindForm::Search(int tag) {
  // On the Attributes page, or during an attribute run, colour runs are searched instead of text.
  if (AttributeMode()) return AttributeStep(tag);
  TReplaceEngine& engine = Engine();
  const TReplaceRule rule = MakeRule(EditFind->GetText(), EditReplace->GetText());
  const int scopeEnd = engine.ScopeStart + engine.ScopeLength;
  const bool backward = tag == kTagPrior || tag == kTagLast;
  int from = engine.ScopeStart, to = scopeEnd;
  // Next starts past the last match from the selection start, so the same match is not found
  // again; Prior ends at the selection start.
  if (tag == kTagNext) from = Editor->SelStart() + std::max(0, lastLen_);
  if (tag == kTagPrior) to = Editor->SelStart();
  if (OnBeforeFind) OnBeforeFind(this);
  // A negative result means no match in the range.
  const int at = engine.FindMatch(rule, from, to, backward);
  if (OnAfterFind) OnAfterFind(this);
  if (at < 0) {
    ShowReached(!backward);
    return false;
  }
  lastPos_ = at;
  // The selection length is the find text's length and is remembered for Replace's check.
  lastLen_ = int(rule.Find.size());
  Editor->SetSelStart(at);
  Editor->SetSelLength(lastLen_);
  Editor->Control().HideSelection(false);
  return true;
}

bool TFindForm::SearchFrom(int from) {
  Editor->SetSelStart(from);
  Editor->SetSelLength(0);
  lastLen_ = 0;
  return Search(kTagNext);
}

void TFindForm::FindClick(TObject* Sender) {
  // The sender's Tag picks the direction; a sender that is not a component means Next.
  const int tag = dynamic_cast<TComponent*>(Sender) ? dynamic_cast<TComponent*>(Sender)->Tag() : kTagNext;
  ApplyOptions();
  // The find text goes into its box's history; the replace text only on the Replace page.
  if (!AttributeMode()) {
    std::vector<std::string> items = ItemsOf(*EditFind);
    PushHistory(items, EditFind->GetText());
    SetItems(*EditFind, items);
    if (PageControl1->ActivePage() == TSReplace) {
      items = ItemsOf(*EditReplace);
      PushHistory(items, EditReplace->GetText());
      SetItems(*EditReplace, items);
    }
  }
  Search(tag);
}

void TFindForm::FindAgain(int direction) {
  TTabSheet* page = PageControl1->ActivePage();
  if (page == TSMulti) return;
  if ((page == TSFind || page == TSReplace) && EditFind->GetText().empty()) return;
  ApplyOptions();
  // Direction 2 is Last, -2 First, any other negative Prior, anything else Next.
  Search(direction == 2 ? kTagLast : direction == -2 ? kTagFirst : direction < 0 ? kTagPrior : kTagNext);
}

void TFindForm::FindText(const std::string& text, bool backward) {
  ShowPage(1);
  EditFind->SetText(text);
  ApplyOptions();
  lastLen_ = 0;  // the search starts at the caret
  FindClick(backward ? BtnPrev : BtnNext);
}

// --- Replacing -----------------------------------------------------------------------------------

void TFindForm::BtnReplaceClick(TObject*) {
  ApplyOptions();
  TReplaceEngine& engine = Engine();
  // When the selection is not the remembered match, or no match is remembered yet, a search runs
  // first and the match found is replaced in the same press; finding none ends the press.
  if (Editor->SelStart() != lastPos_ || Editor->SelLength() != lastLen_ || lastPos_ < 0) {
    if (!Search(lastPos_ < 0 ? kTagFirst : kTagNext)) return;
  }
  if (AttributeMode()) {
    ApplyAttributeActions(lastPos_, lastLen_);
    // In attribute mode the actions apply to the remembered run and the next run is selected.
    AttributeStep(kTagNext);
    return;
  }
  const TReplaceRule rule = MakeRule(EditFind->GetText(), EditReplace->GetText());
  const int after = engine.ReplaceAt(rule, lastPos_);
  // The next search starts behind the new text (or behind the start of a skipped match).
  SearchFrom(after < 0 ? lastPos_ + 1 : after);
}

void TFindForm::BtnAllClick(TObject*) {
  // Guards against starting a second run while one is going.
  if (running_) return;
  ApplyOptions();
  if (PageControl1->ActivePage() == TSMulti) {
    const std::vector<std::string> lines = LinesOf(*EditMulti->Lines());
    ReplaceAllRun(&lines, true);
  } else {
    ReplaceAllRun(nullptr, true);
  }
}

void TFindForm::ReplaceAllRun(const std::vector<std::string>* list, bool resetCount) {
  if (running_) return;
  TReplaceEngine& engine = Engine();
  running_ = true;
  stop_ = false;
  // Attribute mode stays set for the whole run, whatever page becomes active, and is cleared at
  // its end.
  attributeMode_ = attributeMode_ || PageControl1->ActivePage() == TSAttrib;
  // Only text copied during this run reaches the clipboard.
  gathered_.clear();
  const TCursor cursor = Screen->Cursor();
  Screen->SetCursor(crHourGlass);
  Editor->Control().HideSelection(true);
  if (OnReplaceStart) OnReplaceStart(this);
  stopped_ = false;
  // The whole run, text and colour marks, is one undo step (and one redo step).
  const TEditorUndoStep oneUndoStep(*Editor);
  // Turns the target's KeepTextCopy on for the run and off again on any exit, an exception
  // included, since the destructor always runs.
  struct TTextCopy {
    TRichEditReplaceTarget& target;
    explicit TTextCopy(TRichEditReplaceTarget& t) : target(t) { target.KeepTextCopy(true); }
    ~TTextCopy() { target.KeepTextCopy(false); }
  } textCopy(*target_);
  try {
    if (resetCount) engine.Count = 0;
    // Unless each replacement is asked about, the run works unseen: the window lays the text
    // out once at the end instead of after every replacement (in a long paragraph each would
    // lay out the caret's piece again).
    std::optional<TEditorUpdateHold> unseen;
    if (AttributeMode() || !OnConfirmReplace) unseen.emplace(*Editor);
    if (AttributeMode()) {
      int from = engine.ScopeStart, start = 0, length = 0;
      // Each pass handles one colour run until Stop is pressed or no run is left.
      while (!stop_ && FindColorRun(from, engine.ScopeStart + engine.ScopeLength, false, start, length)) {
        const int before = engine.ScopeLength;
        ApplyAttributeActions(start, length);
        // Deleting a run shrinks ScopeLength by its length, which moves `from` back to the run's
        // start. Example: a 5-character run at 10 deleted gives 10 + 5 - 5 = 10.
        from = start + length + (engine.ScopeLength - before);
        // Percent through the scope in 64-bit so large texts don't overflow; max(1) avoids
        // dividing by zero on an empty scope. Example: `from` 49 in a scope of 100 starting at 0
        // gives 50.
        if (engine.OnProgress(int(int64_t(from - engine.ScopeStart + 1) * 100 / std::max(1, engine.ScopeLength)))) {
          stopped_ = true;
          break;
        }
      }
    } else if (list) {
      // RunList and ReplaceAll return false when stopped.
      stopped_ = !engine.RunList(*list, resetCount);
    } else {
      stopped_ = !engine.ReplaceAll(MakeRule(EditFind->GetText(), EditReplace->GetText()));
    }
  } catch (...) {
    running_ = false;
    Screen->SetCursor(cursor);
    Editor->Control().HideSelection(false);
    if (OnReplaceEnd) OnReplaceEnd(this);
    throw;
  }
  if (OnReplaceEnd) OnReplaceEnd(this);
  Screen->SetCursor(cursor);
  Editor->Control().HideSelection(false);
  if (!gathered_.empty()) Clipboard()->SetAsUnicodeText(gathered_);
  // Called while running_ is still true, so the report includes the count.
  ShowReached(true);
  running_ = false;
  attributeMode_ = false;
}

int TFindForm::ReplaceFromList(const TStrings& list, bool matchCase, bool wholeWords, bool markChanges,
                               bool resetCount, int linkFilter) {
  // The user's own options come back the next time the form is shown, and are what is stored.
  if (!userOptions_.saved) {
    userOptions_ = {true, CBMatchCase->Checked(), CBWholeWords->Checked(), CBPreserveCase->Checked(),
                    CBColor->Checked()};
  }
  attributeMode_ = false;
  Hide();
  TReplaceEngine& engine = Engine();
  // No dialogs during the run; the ScopeExit below turns messages back on and clears the link
  // filter on every exit.
  messages_ = false;
  CBMatchCase->SetChecked(matchCase);
  CBWholeWords->SetChecked(wholeWords);
  CBColor->SetChecked(markChanges);
  CBPreserveCase->SetChecked(false);
  ApplyOptions();
  UpdateSelection(false);
  // Set after ApplyOptions, which turns marking off on the Find page, so the caller's choice wins
  // whatever page is active.
  engine.Options.MarkChanges = markChanges;
  engine.Options.LinkFilter = linkFilter;
  const std::vector<std::string> lines = LinesOf(list);
  const ScopeExit back([&] {
    messages_ = true;
    engine.Options.LinkFilter = 0;
  });
  ReplaceAllRun(&lines, resetCount);
  return engine.Count;
}

void TFindForm::RestoreUserOptions() {
  if (!userOptions_.saved) return;
  CBMatchCase->SetChecked(userOptions_.matchCase);
  CBWholeWords->SetChecked(userOptions_.wholeWords);
  CBPreserveCase->SetChecked(userOptions_.preserveCase);
  CBColor->SetChecked(userOptions_.color);
  // A one-shot restore: later shows keep whatever the user sets.
  userOptions_.saved = false;
}

// --- Attributes ----------------------------------------------------------------------------------

bool TFindForm::FindColorRun(int from, int to, bool backward, int& runStart, int& runLength) {
  // Resolved to RGB to compare with CharColor's result.
  const TColor wanted = ColorToRGB(ColorFind->Brush()->Color());
  const bool invert = CBInvColor->Checked();
  // With the invert box checked, characters not of the colour form the runs.
  auto inRun = [&](int pos) { return (CharColor(*Editor, pos) == wanted) != invert; };
  const int step = backward ? -1 : 1;
  int pos = backward ? to - 1 : from;
  // Positions outside a run are stepped over; each run found is grown both ways within [from, to),
  // and a skipped run is jumped past.
  while (pos >= from && pos < to) {
    if (!inRun(pos)) {
      pos += step;
      continue;
    }
    int first = pos, last = pos;
    while (first - 1 >= from && inRun(first - 1)) --first;
    while (last + 1 < to && inRun(last + 1)) ++last;
    const std::u16string text = Editor->Control().TextRange(first, last + 1);
    if (!SkippedRun(text, CBIgnoreSpace->Checked(), CBIgnorePunct->Checked())) {
      runStart = first;
      runLength = last + 1 - first;
      return true;
    }
    // Backward searches continue before the skipped run's start, forward ones after its end.
    pos = backward ? first - 1 : last + 1;
  }
  return false;
}

bool TFindForm::AttributeStep(int tag) {
  TReplaceEngine& engine = Engine();
  const bool backward = tag == kTagPrior || tag == kTagLast;
  int from = engine.ScopeStart, to = engine.ScopeStart + engine.ScopeLength;
  // Next starts after the current selection, so the selected run is not found again.
  if (tag == kTagNext) from = Editor->SelStart() + std::max(0, Editor->SelLength());
  if (tag == kTagPrior) to = Editor->SelStart();
  int start = 0, length = 0;
  if (OnBeforeFind) OnBeforeFind(this);
  const bool found = FindColorRun(from, to, backward, start, length);
  if (OnAfterFind) OnAfterFind(this);
  if (!found) {
    ShowReached(!backward);
    return false;
  }
  lastPos_ = start;
  lastLen_ = length;
  Editor->SetSelStart(start);
  Editor->SetSelLength(length);
  return true;
}

// Copy, recolour and delete apply in that order, each adding one to Count, so a run with all three
// boxes checked adds 3.
void TFindForm::ApplyAttributeActions(int start, int length) {
  TReplaceEngine& engine = Engine();
  Editor->SetSelStart(start);
  Editor->SetSelLength(length);
  if (CBCopy->Checked()) {
    // Copied runs are joined by CRLF, one per line.
    if (!gathered_.empty()) gathered_ += u"\r\n";
    gathered_ += Editor->GetSelTextW();
    ++engine.Count;
  }
  if (CBReplaceColor->Checked()) {
    TCharFormat format;
    format.Color = uint32_t(ColorToRGB(ColorReplace->Brush()->Color()));
    Editor->Control().SetCharFormat(format, CFM_COLOR, TRichFormatTarget::Selection);
    ++engine.Count;
  }
  if (CBDelWord->Checked()) {
    Editor->SetSelTextW(u"");
    // The scope shrinks by the deleted length so its end still marks the same text; lastLen_
    // becomes 0 to match the now empty selection.
    engine.ScopeLength -= length;
    lastLen_ = 0;
    ++engine.Count;
  }
}

void TFindForm::ActionBoxClick(TObject*) {
  if (PageControl1->ActivePage() != TSAttrib) return;
  const bool action = CBReplaceColor->Checked() || CBDelWord->Checked() || CBCopy->Checked();
  BtnReplace->SetEnabled(action);
  BtnAll->SetEnabled(action);
}

// --- Helpers of the page -------------------------------------------------------------------------

void TFindForm::BtnSpecClick(TObject*) {
  // The menu opens below the button's bottom-left corner.
  const TPoint p = BtnSpec->ClientToScreen(TPoint{0, BtnSpec->Height()});
  PopupMenu1->Popup(p.X, p.Y);
}

void TFindForm::SpecialSymbolClick(TObject* Sender) {
  auto* item = dynamic_cast<TMenuItem*>(Sender);
  if (!item) return;
  // The menu item's tag becomes an escape in braces, e.g. tag 9 gives "{9}".
  std::string escape(1, '{');
  escape += std::to_string(item->Tag());
  escape += '}';
  // The escape goes into the list box when it has focus, else the replace box when focused, else
  // the find box.
  if (ActiveControl() == EditMulti)
    EditMulti->SetSelText(escape);
  else
    InsertAtCaret(ActiveControl() == EditReplace ? *EditReplace : *EditFind, escape);
}

void TFindForm::BtnClearClick(TObject*) {
  // The list is cleared only after the user confirms.
  if (MessageDlg(GetMsg("FindClear"), mtConfirmation, mbYesNo) == mrYes) EditMulti->Lines()->Clear();
}

void TFindForm::LoadListClick(TObject*) {
  TOpenDialog dialog(nullptr);
  dialog.SetFilter(GetMsg("FindListFilter"));
  dialog.SetDefaultExt("txt");
  if (!dialog.Execute()) return;
  // Read in whatever encoding and line ends the file was written with.
  const std::u16string list = DecodeTextFile(ReadFileBytes(dialog.FileName()), 1251);
  EditMulti->Lines()->SetText(EncodeListText(list));
}

void TFindForm::SaveListClick(TObject*) {
  TSaveDialog dialog(nullptr);
  dialog.SetFilter(GetMsg("FindListFilter"));
  dialog.SetDefaultExt("txt");
  // The overwrite prompt is added to the dialog's existing options.
  dialog.SetOptions(dialog.Options() | ofOverwritePrompt);
  if (dialog.Execute()) EditMulti->Lines()->SaveToFile(dialog.FileName());
}

void TFindForm::ColorClick(TObject* Sender) { PopupSwatchMenu(ColorMenu1, Sender); }

void TFindForm::ColorMenu1ColorSelect(TObject*, int, TColor Color) { SwatchColourChosen(ColorMenu1, Color); }
