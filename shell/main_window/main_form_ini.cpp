// The INI view of the main window: an INI text shown as a tree of sections beside the editor,
// which holds one section at a time; the tree is written back as one text before saving and
// when the view is left. The section in the editor is known by its node, never by a number.

#include "components/data_tree_string.h"
#include "platform/gui/controls/actions.h"
#include "platform/gui/forms/dialogs.h"
#include "platform/code_pages.h"
#include "platform/gui/controls/menus.h"
#include "shell/documents/open_save.h"
#include "shell/documents/open_save_messages.h"
#include "shell/preferences/lang_messages.h"
#include "shell/main_window/main_form.h"

void TMainForm::BindIni() {
  Handler("ViewINIClick", &TMainForm::ViewINIClick);
  Handler("EditAddSectionExecute", &TMainForm::EditAddSectionExecute);
  Handler("EditDelSectionExecute", &TMainForm::EditDelSectionExecute);
  Handler("EditRenSectionExecute", &TMainForm::EditRenSectionExecute);
  Handler("EditAddSectionUpdate", &TMainForm::EditAddSectionUpdate);
  Field("TreeStorage", TreeStorage);
  Field("Splitter1", Splitter1);
  Field("ViewINI", ViewINI);
  Field("EditAddSection", EditAddSection);
  Field("EditDelSection", EditDelSection);
  Field("EditRenSection", EditRenSection);
}

void TMainForm::InitIniView() {
  OS->ShowsPart = [this] { return IniViewActive(); };  // the editor holds one section
  TreeStorage->SetOptions(TreeStorage->Options() | voEditable);
  TreeStorage->OnGetText = [this](TCustomDataStringTree*, PDataNode node, int, TDSTTextType, std::u16string& text) {
    if (TIniSection* section = IniSectionOf(node)) text = section->Name;
  };
  TreeStorage->OnNewText = [this](TCustomDataStringTree*, PDataNode node, int, const std::u16string& text) {
    TIniSection* section = IniSectionOf(node);
    if (section && section->Name != text) {
      section->Name = text;
      SetModified(true);
    }
  };
  TreeStorage->OnFocusChanged = [this](TDataTreeModel*, PDataNode node, int) {
    if (!IniViewActive() || !node || node == lastIniNode_) return;
    StoreIniSection();
    ShowIniSection(node);
  };
  TreeStorage->OnFreeNode = [this](TDataTreeModel* tree, PDataNode node) {
    if (tree->HasState(tsDestroying)) return;  // the window's members are gone already
    if (node == lastIniNode_) lastIniNode_ = nullptr;
    iniSections_.erase(node);
  };
  // Sections are reordered by dragging them within the tree: the dragged one is the one chosen.
  TreeStorage->DragWithinTree = true;
  TreeStorage->OnDragAllowed = [this](TBaseDataTree*, PDataNode node, int, bool& allowed) {
    allowed = IniSectionOf(node) != nullptr;
  };
  TreeStorage->OnDragOver = [this](TBaseDataTree* tree, TBaseDataTree* source, TShiftState, TPoint, TDropMode,
                                   unsigned& effect, bool& accept) {
    PDataNode node = tree->FocusedNode();
    accept = source == tree && IniSectionOf(node) && tree->DropTarget() != node;
    effect = deMove;
  };
  TreeStorage->OnDragDrop = [this](TBaseDataTree* tree, TBaseDataTree*, const std::vector<unsigned>&, TShiftState,
                                   TPoint, unsigned&, TDropMode mode) {
    MoveIniSection(tree->FocusedNode(), tree->DropTarget(), mode == dmBelow);
  };
  TreeStorage->OnKeyDown = [this](TObject*, uint16_t& key, TShiftState) {
    if (TreeStorage->IsEditing()) return;
    if (key == VK_INSERT) EditAddSectionExecute(this);
    else if (key == VK_DELETE) EditDelSectionExecute(this);
    else if (key == VK_RETURN) EditRenSectionExecute(this);
    else return;
    key = 0;
  };
}

void TMainForm::ShowIniTree(bool shown) {
  Splitter1->SetVisible(shown);
  TreeStorage->SetVisible(shown);
}

bool TMainForm::IniViewActive() const { return TreeStorage->Visible(); }

TIniSection* TMainForm::IniSectionOf(TDataNode* node) {
  const auto found = iniSections_.find(node);
  return found == iniSections_.end() ? nullptr : &found->second;
}

std::vector<std::u16string> TMainForm::IniSectionNames() {
  std::vector<std::u16string> names;
  for (PDataNode node = TreeStorage->GetFirstChild(nullptr); node; node = TreeStorage->GetNextSibling(node))
    if (TIniSection* section = IniSectionOf(node)) names.push_back(section->Name);
  return names;
}

void TMainForm::ChooseIniSection(int index) {
  PDataNode node = TreeStorage->GetFirstChild(nullptr);
  for (int i = 0; node && i < index; ++i) node = TreeStorage->GetNextSibling(node);
  if (node) TreeStorage->SetFocusedNode(node);
}

void TMainForm::ViewINIClick(TObject*) {
  if (IniViewActive() || !ConfirmPlainView()) return;
  if (HistoryPane1->Checked()) HistoryPane1Click(HistoryPane1);
  IniTextToTree();
}

void TMainForm::OfferIniView() {
  // Only a plain text that is INI through and through, and only when the user wants it.
  ClearIniTree();
  if (!PlainView() || !LooksLikeIni(EditorText())) return;
  if (MessageDlg(GetLangMessage("MainOpenAsIni"), mtConfirmation, mbYesNo) != mrYes) return;
  IniTextToTree();
}

void TMainForm::IniTextToTree() {
  const std::u16string text = EditorText();
  ClearIniTree();
  std::vector<TIniSection> sections = SplitIni(text);
  iniSections_.reserve(sections.size());
  // The tree takes in its nodes as one change: its caches and scroll bars follow once.
  TreeStorage->BeginUpdate();
  for (TIniSection& section : sections) iniSections_.emplace(TreeStorage->AddChild(nullptr), std::move(section));
  TreeStorage->EndUpdate();
  ShowIniTree(true);
  ShowIniSection(TreeStorage->GetFirstChild(nullptr));
  // The plain view's font goes to the one section in the editor, not to the whole text.
  UpdateViewMode(true);
  ViewINI->SetChecked(true);
  ViewPlain->SetChecked(false);
  ViewFormatted->SetChecked(false);
  TreeStorage->SetFocusedNode(lastIniNode_);
}

void TMainForm::ShowIniSection(TDataNode* node) {
  TIniSection* section = IniSectionOf(node);
  lastIniNode_ = section ? node : nullptr;
  shownSection_ = section ? JoinIniLines(section->Lines) : std::u16string();
  // Another section in the editor is no edit of the document.
  PutEditorText(shownSection_);
}

void TMainForm::ShowIniSectionAgain() {
  // The first section when the one shown is gone.
  ShowIniSection(lastIniNode_ ? lastIniNode_ : TreeStorage->GetFirstChild(nullptr));
}

void TMainForm::StoreIniSection() {
  // Compared with what was put in, so that any change counts, by hand or by an operation.
  TIniSection* section = IniSectionOf(lastIniNode_);
  if (!section) return;
  const std::u16string text = EditorText();
  if (text == shownSection_) return;
  section->Lines = SplitIniLines(text);
  shownSection_ = text;
}

void TMainForm::TreeToIniText() {
  StoreIniSection();
  std::vector<TIniSection> sections;
  for (PDataNode node = TreeStorage->GetFirstChild(nullptr); node; node = TreeStorage->GetNextSibling(node))
    if (TIniSection* section = IniSectionOf(node)) sections.push_back(*section);
  PutEditorText(JoinIni(sections));
}

void TMainForm::ClearIniTree() {
  ShowIniTree(false);
  iniSections_.clear();  // before the nodes go: each would be looked for on its way out
  TreeStorage->Clear();
  lastIniNode_ = nullptr;
  shownSection_.clear();
  ViewINI->SetChecked(false);
}

void TMainForm::LeaveIniView() {
  if (!IniViewActive()) return;
  TreeToIniText();
  ClearIniTree();
}

// Makes `node` the section the user works on: focused, selected, in view (and in the editor).
void TMainForm::ChooseIniNode(TDataNode* node) {
  TreeStorage->ClearSelection();
  TreeStorage->AddToSelection(node);
  TreeStorage->SetFocusedNode(node);
  TreeStorage->ScrollIntoView(node, false);
}

// Puts `node` in front of `target` (after it with `after`; last without a target). The editor
// goes on showing the section it showed, wherever that now stands.
void TMainForm::MoveIniSection(TDataNode* node, TDataNode* target, bool after) {
  if (!IniSectionOf(node) || node == target) return;
  if (!target) {
    target = TreeStorage->RootNode()->LastChild;
    after = true;
  }
  if (target == node) return;
  // The text's closing line end (an empty last line) stays at the end of the text.
  StoreIniSection();
  TIniSection* last = IniSectionOf(TreeStorage->RootNode()->LastChild);
  const bool closed = last && !last->Lines.empty() && last->Lines.back().empty();
  if (closed) last->Lines.pop_back();
  TreeStorage->MoveTo(node, target, after ? amInsertAfter : amInsertBefore, false);
  if (closed) IniSectionOf(TreeStorage->RootNode()->LastChild)->Lines.emplace_back();
  SetModified(true);
  ChooseIniNode(node);
  if (closed) ShowIniSectionAgain();  // its section may have taken or given up that line end
}

void TMainForm::EditAddSectionExecute(TObject*) {
  if (!IniViewActive()) return;
  PDataNode node = TreeStorage->AddChild(nullptr);
  iniSections_.emplace(node, TIniSection{u"<new section>", true, {}, {}});
  SetModified(true);
  // The new section is shown and chosen, its name ready to be typed over.
  ChooseIniNode(node);
  TreeStorage->EditNode(node, -1);
}

void TMainForm::EditDelSectionExecute(TObject*) {
  PDataNode node = TreeStorage->FocusedNode();
  const TIniSection* section = IniSectionOf(node);
  if (!IniViewActive() || !section) return;
  const std::string question = FormatMessageText(GetLangMessage("MainDelSection"), {WideToAnsi(section->Name)});
  if (MessageDlg(question, mtConfirmation, mbYesNo) != mrYes) return;
  // The section after it (else the one before) takes its place in the tree and the editor.
  PDataNode next = TreeStorage->GetNextSibling(node);
  if (!next) next = TreeStorage->GetPreviousSibling(node);
  TreeStorage->DeleteNode(node);
  SetModified(true);
  // The editor never keeps the text of a section that is gone.
  if (!lastIniNode_) ShowIniSection(next);
  if (next) ChooseIniNode(next);
}

void TMainForm::EditRenSectionExecute(TObject*) {
  if (PDataNode node = TreeStorage->FocusedNode(); IniViewActive() && node) TreeStorage->EditNode(node, -1);
}

void TMainForm::EditAddSectionUpdate(TObject*) {
  const bool shown = IniViewActive(), chosen = shown && TreeStorage->FocusedNode();
  EditAddSection->SetVisible(shown);
  EditDelSection->SetVisible(shown);
  EditDelSection->SetEnabled(chosen);
  EditRenSection->SetEnabled(chosen);
}
