/*
 * Creates the spelling component's windows on first use, each owned by this component, and wires
 * their callbacks back here: start to options, options to languages, results to stop, recheck and
 * add words. The component's questions and results pass through these methods. The word popups are
 * placed beside the word in the rich-edit control being checked. For that control it keeps an
 * editor adapter and a free notification, so when the control is destroyed the adapter is dropped
 * and the component stops using it. Message texts come from FMessages, with English fallbacks.
 */
#include "proofing/spell_windows.h"

#include <algorithm>
#include <memory>

#include "platform/code_pages.h"
#include "platform/gui/application.h"
#include "platform/gui/rich_edit/rich_edit_control.h"
#include "platform/scope_exit.h"
#include "proofing/spell.h"
#include "proofing/spell_addword_form.h"
#include "proofing/spell_editor_adapter.h"
#include "proofing/spell_list_form.h"
#include "proofing/spell_message_form.h"
#include "proofing/spell_options_form.h"
#include "proofing/spell_placement.h"
#include "proofing/spell_popup_form.h"
#include "proofing/spell_setup_form.h"
#include "proofing/spell_start_form.h"
#include "textcore/rich_edit.h"

QM_CLASS_INFO(TSpellWindows, TComponent, [](TClassBuilder<TSpellWindows>&) {})

TSpellWindows* SpellWindows = nullptr;

TSpellWindows::TSpellWindows(TComponent* Owner) : TComponent(Owner) {}

TSCPopup* TSpellWindows::Popup() {
  // Owned by this component, so it is destroyed with it.
  if (!FPopup) FPopup = new TSCPopup(this);
  return FPopup;
}

TSCMessage* TSpellWindows::Message() {
  if (!FMessage) FMessage = new TSCMessage(this);
  return FMessage;
}

TSCStart* TSpellWindows::Start() {
  if (!FStart) {
    FStart = new TSCStart(this);
    // The handler captures this; the window it lives on is owned by this component and never
    // outlives it.
    FStart->OnSettings = [this](TObject*) { ShowOptions(); };
  }
  return FStart;
}

TSCOptions* TSpellWindows::Options() {
  if (!FOptions) {
    FOptions = new TSCOptions(this);
    FOptions->OnDictionaries = [this](TObject*) { ShowSetup(); };
  }
  return FOptions;
}

TSCAddWord* TSpellWindows::AddWord() {
  if (!FAddWord) {
    FAddWord = new TSCAddWord(this);
    // The window takes the current component and messages now; SetSpell and SetMessages keep it in
    // step later.
    FAddWord->SetSpell(FSpell);
    if (FMessages) FAddWord->Message = FMessages;
  }
  return FAddWord;
}

TSCList* TSpellWindows::List() {
  if (!FList) {
    FList = new TSCList(this);
    // This may create the options window.
    FList->Options = Options();
    FList->SetEditor(FResultsEditor);
    // This must follow the assignment to FList, since NameColumns dereferences it.
    NameColumns();
    FList->OnStop = [this](TObject*) {
      if (FSpell) FSpell->Shutdown();
    };
    FList->OnRecheck = [this](const TSpellFinding& Finding) { return FSpell && FSpell->RecheckFinding(Finding); };
    // With Show set, the add-words window opens non-modally through ShowAddWords; otherwise the
    // word is only queued in it.
    FList->OnAddWord = [this](const std::string& Word, LCID Lcid, bool Show) {
      if (Show) ShowAddWords(Word, Lcid, false);
      else AddWord()->AppendWord(Word, Lcid);
    };
  }
  return FList;
}

void TSpellWindows::NameColumns() {
  auto text = [this](const char* key, const char* english) {
    const std::string text = FMessages ? FMessages(key) : std::string();
    return AnsiToWide(text.empty() ? english : text);
  };
  FList->SetColumnCaptions(text("SpellColumnWord", "Word"), text("SpellColumnSecond", "Suggestion"));
}

void TSpellWindows::LanguageChanged() {
  if (!FList) return;
  NameColumns();
  // The list gets a callback that asks the component for each branch's caption.
  if (FSpell) FList->SetBranchCaptions([this](TWordClass Kind) { return FSpell->KindCaption(Kind); });
}

TSpellWindows::~TSpellWindows() {
  // The global pointer is cleared so nothing reaches this object after destruction.
  if (SpellWindows == this) SpellWindows = nullptr;
  // The component keeps no editor of ours and no results window past this point.
  if (FSpell && FEditor && FSpell->Editor() == FEditor.get()) FSpell->CloseResults();
  // Ends the free notification registered in CheckDocument.
  if (FEdit) RemoveFreeNotification(FEdit);
}

void TSpellWindows::Notification(TComponent* Component, TOperation Operation) {
  TComponent::Notification(Component, Operation);
  if (Operation != TOperation::opRemove || Component != FEdit) return;
  // The control is gone: nothing may touch it any more.
  if (FSpell && FSpell->Editor() == FEditor.get()) FSpell->ReleaseEditor();
  FEditor.reset();
  FEdit = nullptr;
}

bool TSpellWindows::ShowOptions() { return Options()->ShowModal() == mrOk; }

bool TSpellWindows::AskStart(bool HasSelection, TSpellMode& Mode, TSpellScope& Scope) {
  return Start()->Ask(HasSelection, Mode, Scope);
}

void TSpellWindows::PlaceBesideWord(TCustomForm& Window, int Start, int Length) {
  if (!FEdit) return;
  // The word (selected by the check) comes into view first, as Find brings its match. The
  // lines drawn on the way take their true heights, which may move the word again: a second
  // pass brings it back into view, where it then stays.
  for (int pass = 0; pass < 2; ++pass) {
    FEdit->Control().ScrollCaret();
    FEdit->Repaint();
  }
  // The word's screen rectangle is taken only after the scrolling above has settled.
  const TRect word = FEdit->Control().ScreenRect(Start, Start + Length);
  const TPoint frame = Window.FrameSize();
  // The window's outer size includes its frame, and the work area is that of the monitor holding
  // the word's top-left corner.
  const TPoint place = PlaceBeside(Window.Width() + frame.X, Window.Height() + frame.Y, word,
                                   Screen->WorkAreaAt(TPoint{word.Left, word.Top}));
  Window.SetBounds(place.X, place.Y, Window.Width(), Window.Height());
}

TPopupAnswer TSpellWindows::AskWord(TWordQuestion& Question) {
  TSCPopup* popup = Popup();
  popup->Prepare(Question);
  PlaceBesideWord(*popup, Question.Start, Question.Length);
  const TPopupAnswer answer = TSCPopup::AnswerOf(popup->ShowModal());
  // The popup's replacement is read only for the two Replace answers.
  if (answer == TPopupAnswer::Replace || answer == TPopupAnswer::ReplaceAll) Question.Replacement = popup->Replacement();
  return answer;
}

TFindingAnswer TSpellWindows::AskFinding(TWordClass Kind, int Start, int Length) {
  TSCMessage* message = Message();
  message->Prepare(Kind, FMessages);
  PlaceBesideWord(*message, Start, Length);
  return TSCMessage::AnswerOf(message->ShowModal());
}

void TSpellWindows::SetSpell(TQSpell* Spell) {
  FSpell = Spell;
  if (FAddWord) FAddWord->SetSpell(Spell);
}

void TSpellWindows::CheckDocument(ISpellEditor& Editor) {
  // The options are read at each call, creating the options window if needed.
  if (FSpell) FSpell->CheckDocument(Editor, Options()->SpellOptions());
}

void TSpellWindows::CheckDocument(TCustomRichEditW& Edit) {
  // A new control closes the old adapter's results if the component still uses them, and drops the
  // old notification. Checking the same control again keeps its adapter.
  if (FEdit != &Edit) {
    if (FSpell && FEditor && FSpell->Editor() == FEditor.get()) FSpell->CloseResults();
    if (FEdit) RemoveFreeNotification(FEdit);
    FEditor = std::make_unique<TRichEditSpellEditor>(Edit);
    FEdit = &Edit;
    FreeNotification(FEdit);
  }
  // The corrections of a whole check run are taken back by one Undo.
  FEditor->GroupChanges(true);
  // The change group is closed on every exit from this scope, an exception included.
  const ScopeExit endGroup([this] { FEditor->GroupChanges(false); });
  CheckDocument(*FEditor);
}

int TSpellWindows::ShowSetup() {
  // Without a component, nothing is shown and the answer is Cancel.
  if (!FSpell) return mrCancel;
  // The form has no owner and is freed by unique_ptr on return; Setup points to it only while
  // Execute runs.
  std::unique_ptr<TSCSetup> form(new TSCSetup(nullptr));
  form->Message = FMessages;
  Setup = form.get();
  const int result = form->Execute(*FSpell);
  Setup = nullptr;
  return result;
}

void TSpellWindows::SetMessages(std::function<std::string(const std::string& Key)> Message) {
  FMessages = std::move(Message);
  if (FAddWord) FAddWord->Message = FMessages;
}

void TSpellWindows::ShowAddWords(const std::string& Text, LCID Lcid, bool Modal) {
  TSCAddWord* addWord = AddWord();
  addWord->AppendWord(Text, Lcid);
  if (addWord->Visible()) return;
  // Where the popup last stood, or mid-screen before it ever showed.
  const bool placed = FPopup && (FPopup->Left() != 0 || FPopup->Top() != 0);
  const int left = placed ? FPopup->Left() : (Screen->Width() - addWord->Width()) / 2;
  const int top = placed ? FPopup->Top() : (Screen->Height() - addWord->Height()) / 2;
  addWord->SetBounds(std::max(0, left), std::max(0, top), addWord->Width(), addWord->Height());
  if (Modal) addWord->ShowModal();
  else addWord->Show();
}

void TSpellWindows::Clear() {
  if (FList) FList->Clear();
}

void TSpellWindows::AddBranch(TWordClass Kind, const std::string& Caption, unsigned Colour) {
  List()->AddBranch(Kind, Caption, Colour);
}

void TSpellWindows::Reset() {
  // Places the list on its first showing, before Reset.
  PlaceList();
  List()->Reset();
}

bool TSpellWindows::Progress(int Percent) { return List()->Progress(Percent); }

void TSpellWindows::AddFinding(const std::string& Word, const std::string& Second, LCID Lcid, bool Group,
                               TWordClass Kind, int Length, int Start) {
  List()->AddFinding(Word, Second, Lcid, Group, Kind, Length, Start);
}

void TSpellWindows::PlaceList() {
  // First shown (as the check starts) over the editor's top-right corner, not at the screen's;
  // later where the user left it.
  if (FListPlaced || !FEdit) return;
  // The flag is set before placing, so placement happens at most once.
  FListPlaced = true;
  TSCList* list = List();
  const TPoint origin = FEdit->ClientToScreen(Point(0, 0));
  const TPoint frame = list->FrameSize();
  // The list's outer size, the editor's screen rectangle and the work area at the editor's origin
  // decide the place.
  const TPoint at = PlaceResults(list->Width() + frame.X, list->Height() + frame.Y,
                                 Bounds(origin.X, origin.Y, FEdit->Width(), FEdit->Height()), Screen->WorkAreaAt(origin));
  list->SetBounds(at.X, at.Y, list->Width(), list->Height());
}

bool TSpellWindows::ShowResults() {
  PlaceList();
  return List()->ShowResults();
}

// This never creates the results window.
bool TSpellWindows::HasResults() { return FList && FList->HasResults(); }

void TSpellWindows::CloseResults() {
  if (FList) FList->CloseResults();
}

void TSpellWindows::SetEditor(ISpellEditor* Editor) {
  // Kept so that a results window made later gets this editor.
  FResultsEditor = Editor;
  if (FList) FList->SetEditor(Editor);
}

void TSpellWindows::TextChanged(int Pos, int Removed, int Added) {
  if (FList) FList->TextChanged(Pos, Removed, Added);
}

void TSpellWindows::ProcessMessages() { Application->ProcessMessages(); }
