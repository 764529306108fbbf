/*
 * The results window of an automatic check, a string tree three levels deep. The top nodes are
 * branches, one per finding kind; their children are findings; and a word found more than once
 * becomes a group node whose children are its findings. Each node owns a heap TSpellFinding.
 * FWords indexes the first node of each kind and word for grouping, and FBranchColours keeps the
 * branch colours. Reset shows the progress panel before a pass, AddFinding fills the tree,
 * ShowResults verifies repeated words and marks the text, and TextChanged follows the editor's
 * edits. Rechecks, added words and stops leave through OnRecheck, OnAddWord and OnStop.
 */
#include "proofing/spell_list_form.h"

#include <algorithm>
#include <vector>

#include "components/data_tree_string.h"
#include "components/spin_edit.h"
#include "platform/code_pages.h"
#include "platform/gui/application.h"
#include "platform/gui/desktop/clipboard.h"
#include "platform/gui/controls/common_controls.h"
#include "platform/gui/controls/ext_controls.h"
#include "platform/gui/controls/menus.h"
#include "platform/gui/controls/std_controls.h"
#include "platform/scope_exit.h"
#include "proofing/spell.h"
#include "proofing/spell_options_form.h"

namespace {

// The colour of branches made on the fly for kinds that got no AddBranch.
constexpr unsigned kUnknownBranchColour = 0xC0C0C0;
// Occurrences that make a suspected word valid.
constexpr int kSuspectRepeats = 2;

// A missing box counts as unchecked.
bool Checked(const TCheckBox* Box) { return Box && Box->Checked(); }

}  // namespace

QM_CLASS_INFO(TSCList, TForm, [](TClassBuilder<TSCList>&) {})

TSCList::TSCList(TComponent* Owner) : TForm(Owner) {
  Field("DST", DST);
  Field("PanelStat", PanelStat);
  Field("Gauge1", Gauge1);
  Field("SpeedButton1", SpeedButton1);
  Field("PopupMenu1", PopupMenu1);
  Field("GetSuggestions1", GetSuggestions1);
  Field("AddWord1", AddWord1);
  Field("CopyWord1", CopyWord1);
  Field("CopyBranch1", CopyBranch1);
  Handler("FormHide", &TSCList::FormHide);
  Handler("SpeedButton1Click", &TSCList::SpeedButton1Click);
  Handler("DSTDblClick", &TSCList::DSTDblClick);
  Handler("GetSuggestions1Click", &TSCList::GetSuggestions1Click);
  Handler("AddWord1Click", &TSCList::AddWord1Click);
  Handler("CopyWord1Click", &TSCList::CopyWord1Click);
  Handler("CopyBranch1Click", &TSCList::CopyBranch1Click);
  ReadForm();
  // Each node holds its finding; the tree frees it with the node.
  DST->SetNodeDataSize(sizeof(TSpellFinding*));
  DST->OnFreeNode = [this](TDataTreeModel* Tree, PDataNode Node) {
    auto** data = static_cast<TSpellFinding**>(Tree->GetNodeData(Node));
    // While the tree goes with the window, the window's index is gone already.
    if (*data && !Tree->HasState(tsDestroying)) {
      auto word = FWords.find({(*data)->Kind, (*data)->Word});
      if (word != FWords.end() && word->second == Node) FWords.erase(word);
    }
    delete *data;
    *data = nullptr;
  };
  TDTHeader& header = *DST->Header();
  // The word column starts 149 wide and shrinks to 50; the second column is held at 75.
  for (auto [width, minimum] : {std::pair{149, 50}, std::pair{75, 75}}) {
    TDataTreeColumn* column = header.AddColumn();
    column->SetWidth(width);
    column->SetMinWidth(minimum);
    column->SetOptions(column->Options() & ~coMovable);  // the columns keep their order
  }
  // The last column takes the free width: the word column keeps the width the user drags it to.
  header.SetAutoSizeIndex(1);
  header.SetOptions(hoVisible | hoAutoResize | hoColumnResize | hoDrag);
  header.SetHeight(14);
  header.Style = hsPlates;
  DST->SetOptions(DST->Options() | voFullRowSelect);
  // A caption or word cut off by its column shows whole in a hint under the mouse.
  DST->HintMode = hmTooltip;
  DST->SetShowHint(true);
  DST->OnGetText = [this](TCustomDataStringTree*, PDataNode Node, int Column, TDSTTextType, std::u16string& Text) {
    GetText(Node, Column, Text);
  };
  DST->OnPaintText = [this](TCustomDataStringTree*, TCanvas& Canvas, PDataNode Node, int Column, TDSTTextType) {
    PaintText(Canvas, Node, Column);
  };
  DST->OnFocusChanged = [this](TDataTreeModel*, PDataNode Node, int) { FocusChanged(Node); };
  // The popup menu's keys work while the window is active.
  OnShortCut = [this](TObject*, uint16_t Key, TShiftState Shift, bool& Handled) {
    // Handled only when the popup menu owns the shortcut.
    Handled = PopupMenu1->IsShortCut(ShortCut(Key, Shift));
  };
}

void TSCList::SetColumnCaptions(const std::u16string& Word, const std::u16string& Second) {
  DST->Header()->Column(0)->SetText(Word);
  DST->Header()->Column(1)->SetText(Second);
}

// A branch's finding stores its caption in Word, so renaming rewrites those.
void TSCList::SetBranchCaptions(const std::function<std::string(TWordClass Kind)>& Caption) {
  for (PDataNode branch = DST->GetFirstChild(nullptr); branch; branch = DST->GetNextSibling(branch))
    Finding(branch)->Word = Caption(Finding(branch)->Kind);
  DST->Invalidate();
}

TSpellFinding* TSCList::Finding(PDataNode Node) {
  auto** data = static_cast<TSpellFinding**>(DST->GetNodeData(Node));
  return data ? *data : nullptr;
}

// The 8-bit word is shown through its language's code page.
std::u16string TSCList::WordText(const TSpellFinding& F) const { return AnsiToWide(F.Word, CodePageOf(F.Lcid)); }

void TSCList::Clear() {
  // Clearing the tree frees each finding through OnFreeNode before the indexes are emptied.
  DST->Clear();
  FWords.clear();
  FBranchColours.clear();
  FWordsToAdd = false;
}

void TSCList::AddBranch(TWordClass Kind, const std::string& Caption, unsigned Colour) {
  PDataNode branch = DST->AddChild(nullptr);
  *static_cast<TSpellFinding**>(DST->GetNodeData(branch)) = new TSpellFinding{Kind, Caption, "", 0, 0, 0};
  FBranchColours[Kind] = Colour;
  branch->Include(vsDisabled);  // until a finding arrives
}

PDataNode TSCList::FindBranch(TWordClass Kind) {
  for (PDataNode branch = DST->GetFirstChild(nullptr); branch; branch = DST->GetNextSibling(branch))
    if (Finding(branch)->Kind == Kind) return branch;
  return nullptr;
}

void TSCList::Reset() {
  // Cleared so the stop button's request applies to this pass only.
  FStopped = false;
  Gauge1->SetMax(100);
  Gauge1->SetPosition(0);
  PanelStat->SetVisible(true);
  Show();
}

bool TSCList::Progress(int Percent) {
  Gauge1->SetPosition(Percent);
  // True once the stop button asked to stop.
  return FStopped;
}

// Trace for a grouped word "teh": the first finding goes straight under the branch and is indexed.
// The second finds that node without children, so a copy of it becomes its first child and the new
// finding its second; the node is now a group showing the count 2. A third finding simply becomes
// its third child. Ungrouped findings always go under the branch.
void TSCList::AddFinding(const std::string& Word, const std::string& Second, LCID Lcid, bool Group, TWordClass Kind,
                         int Length, int Start) {
  PDataNode branch = FindBranch(Kind);
  if (!branch) {
    // An unknown kind gets a grey branch captioned with its number.
    AddBranch(Kind, std::to_string(Kind), kUnknownBranchColour);
    branch = FindBranch(Kind);
  }
  branch->Exclude(vsDisabled);
  PDataNode parent = branch;
  auto word = Group ? FWords.find({Kind, Word}) : FWords.end();
  if (word != FWords.end()) {
    parent = word->second;
    // The word's first finding moves into a child of its own, beside the new one.
    if (parent->ChildCount == 0)
      *static_cast<TSpellFinding**>(DST->GetNodeData(DST->AddChild(parent))) = new TSpellFinding(*Finding(parent));
  }
  PDataNode node = DST->AddChild(parent);
  *static_cast<TSpellFinding**>(DST->GetNodeData(node)) = new TSpellFinding{Kind, Word, Second, Start, Length, Lcid};
  // Only a node directly under the branch is indexed, so the group node stays the word's entry.
  if (Group && parent == branch) FWords[{Kind, Word}] = node;
  if (parent == branch) DST->SetExpanded(branch, true);
  DST->InvalidateNode(parent);
}

void TSCList::Disable(PDataNode Node) {
  Node->Include(vsDisabled);
  DST->SetChildrenEnabled(Node, false, true);
  DST->InvalidateNode(Node);
}

// Works upward from the node. Each node is deleted (when the option says so) or greyed, and its
// parent follows once none of the parent's children is enabled. The walk goes from finding to
// group to branch and stops below the root.
void TSCList::DeleteVerified(PDataNode Node) {
  const bool remove = Options && Checked(Options->CBRemoveVerified);
  for (PDataNode parent; Node && Node != DST->RootNode(); Node = parent) {
    parent = Node->Parent;
    if (remove) DST->DeleteNode(Node);
    else Disable(Node);
    if (parent == DST->RootNode() || DST->CountEnabledChildren(parent, false) > 0) break;
  }
}

void TSCList::VerifyRepeatedWords() {
  // With no options window the count needed is 0, and every enabled unrecognized word qualifies.
  const int repeats = Options ? static_cast<int>(Options->SpinRep->Value()) : 0;
  const bool addWords = Options && Checked(Options->CBRepSave);
  for (auto [kind, needed] : {std::pair{wcUnrecognized, repeats}, std::pair{wcSuspected, kSuspectRepeats}}) {
    PDataNode branch = FindBranch(kind);
    if (!branch) continue;
    std::vector<PDataNode> verified;
    for (PDataNode node = DST->GetFirstChild(branch); node; node = DST->GetNextSibling(node))
      if (!node->Has(vsDisabled) && static_cast<int>(node->ChildCount) >= needed) verified.push_back(node);
    // The nodes are collected first because deleting them during the sibling walk would break it.
    for (PDataNode node : verified) {
      const TSpellFinding& word = *Finding(node);
      if (kind == wcUnrecognized && addWords && OnAddWord) {
        OnAddWord(word.Word, word.Lcid, false);
        // This makes ShowResults return true.
        FWordsToAdd = true;
      }
      // Unrecognized words follow the remove-or-grey option; suspected ones are always deleted,
      // and an emptied suspected branch is greyed.
      if (kind == wcUnrecognized) DeleteVerified(node);
      else DST->DeleteNode(node);
    }
    if (kind == wcSuspected && DST->CountEnabledChildren(branch, false) == 0) Disable(branch);
  }
}

void TSCList::MarkFindings() {
  // A maximum of at least 1 keeps a range for an empty tree.
  Gauge1->SetMax(std::max<int>(1, DST->TotalCount()));
  Gauge1->SetPosition(0);
  if (!FEditor) return;
  const std::u16string text = FEditor->Text();
  const bool colour = Options && Checked(Options->CBTextColors);
  int done = 0;
  for (PDataNode node = DST->GetFirst(); node; node = DST->GetNext(node), Gauge1->SetPosition(++done)) {
    const TSpellFinding& finding = *Finding(node);
    // Branches (length 0), groups and greyed nodes are not marked.
    if (finding.Length == 0 || node->ChildCount > 0 || node->Has(vsDisabled)) continue;
    const std::u16string word = WordText(finding);
    // The text at the finding's place must still read as the word. For example, Start 10 and
    // Length 3 need characters 10..13 to equal it; otherwise the finding is greyed.
    const bool same = finding.Start >= 0 && finding.Start + finding.Length <= static_cast<int>(text.size()) &&
                      text.compare(finding.Start, finding.Length, word) == 0;
    if (!same) {
      Disable(node);
      // A group whose every finding changed is greyed with them.
      if (node->Parent->Parent != DST->RootNode() && DST->CountEnabledChildren(node->Parent, false) == 0)
        Disable(node->Parent);
    } else if (colour) {
      FEditor->MarkBackground(finding.Start, finding.Start + finding.Length,
                              SpellMarkColour(FBranchColours.count(finding.Kind) ? FBranchColours[finding.Kind]
                                                                                  : kUnknownBranchColour));
    }
  }
}

bool TSCList::ShowResults() {
  // FBusy blocks re-entry; the scope exit restores the cursor and FBusy even if verification
  // throws.
  if (FBusy) return false;
  FBusy = true;
  FWordsToAdd = false;
  const TCursor cursor = Screen->Cursor();
  Screen->SetCursor(crHourGlass);
  {
    const ScopeExit shown([&] {
      Screen->SetCursor(cursor);
      FBusy = false;
    });
    Gauge1->SetPosition(0);
    if (Options && Checked(Options->CBRepValid)) VerifyRepeatedWords();
    MarkFindings();
  }
  PanelStat->SetVisible(false);
  Show();
  return FWordsToAdd;
}

// Any branch counts, even one without findings.
bool TSCList::HasResults() { return DST->RootNodeCount() > 0; }

void TSCList::CloseResults() {
  Hide();
  Clear();
}

void TSCList::TextChanged(int Pos, int Removed, int Added) {
  for (PDataNode node = DST->GetFirst(); node; node = DST->GetNext(node)) {
    TSpellFinding& finding = *Finding(node);
    // Branches and other zero-length findings have no place in the text to follow.
    if (finding.Length > 0) FollowTextChange(finding, Pos, Removed, Added);
  }
}

void TSCList::GetText(PDataNode Node, int Column, std::u16string& Text) {
  const TSpellFinding* finding = Finding(Node);
  if (!finding) return;
  if (Column <= 0) {
    Text = WordText(*finding);
    // Extra space is shown as what it is: a dot for each blank, an arrow for each tab.
    if (finding->Kind == wcExtraSpace && finding->Length > 0)
      for (char16_t& c : Text) c = c == u'\t' ? u'\u2192' : c == u' ' ? u'\u00B7' : c;
  } else if (Node->ChildCount > 0) Text = AnsiToWide(std::to_string(Node->ChildCount), 1252);
  else Text = AnsiToWide(finding->Second, CodePageOf(finding->Lcid));
}

void TSCList::PaintText(TCanvas& Canvas, PDataNode Node, int Column) {
  const TSpellFinding* finding = Finding(Node);
  if (!finding) return;
  // Branches are bold. With list colours on, every node takes its kind's colour, and a finding's
  // second column is grey.
  const bool branch = Node->Parent == DST->RootNode();
  if (branch) Canvas.Font()->SetStyle(Canvas.Font()->Style() | fsBold);
  if (Options && Checked(Options->CBListColors) && FBranchColours.count(finding->Kind))
    Canvas.Font()->SetColor(static_cast<TColor>(FBranchColours[finding->Kind]));
  if (!branch && Column == 1) Canvas.Font()->SetColor(clGrayText);
}

void TSCList::FocusChanged(PDataNode Node) {
  // A word's group shows where its first finding is now.
  if (Node && Node->ChildCount > 0 && Node->Parent != DST->RootNode()) Node = DST->GetFirstChild(Node);
  const TSpellFinding* finding = Finding(Node);
  if (!Visible() || !FEditor || !finding || finding->Length == 0) return;
  FEditor->SetSelection(finding->Start, finding->Start + finding->Length);
}

PDataNode TSCList::FocusedFinding() {
  PDataNode node = DST->FocusedNode();
  // Null for no focus or a branch; a group gives its first finding.
  if (!node || node->Parent == DST->RootNode()) return nullptr;
  if (node->ChildCount > 0) node = DST->GetFirstChild(node);
  return node;
}

PDataNode TSCList::NextFinding(PDataNode Node) {
  for (Node = DST->GetNext(Node); Node; Node = DST->GetNext(Node))
    if (Node->Parent != DST->RootNode() && Node->ChildCount == 0 && !Node->Has(vsDisabled)) return Node;
  return nullptr;
}

void TSCList::GetSuggestions() {
  PDataNode node = FocusedFinding();
  if (node && node->Has(vsDisabled)) node = NextFinding(node);
  // Finding after finding, until the user cancels or none is left.
  while (node && OnRecheck) {
    DST->SetFocusedNode(node);
    if (!OnRecheck(*Finding(node))) break;
    // The next finding is taken before DeleteVerified, which may delete this node and its group.
    PDataNode next = NextFinding(node);
    DeleteVerified(node);
    node = next;
  }
}

void TSCList::AddWord() {
  if (!OnAddWord) return;
  const TSpellFinding* finding = Finding(DST->FocusedNode());
  // A branch (length 0) or no focus sends an empty word with LCID 0; true marks a request from the
  // menu.
  if (finding && finding->Length > 0) OnAddWord(finding->Word, finding->Lcid, true);
  else OnAddWord("", 0, true);
}

void TSCList::CopyWord() {
  if (const TSpellFinding* finding = Finding(DST->FocusedNode()))
    Clipboard()->SetAsUnicodeText(WordText(*finding));
}

void TSCList::CopyBranch() {
  PDataNode branch = DST->FocusedNode();
  if (!branch) return;
  while (branch->Parent != DST->RootNode()) branch = branch->Parent;
  std::u16string words;
  for (PDataNode node = DST->GetFirstChild(branch); node; node = DST->GetNextSibling(node))
    words += WordText(*Finding(node)) + u"\r";
  Clipboard()->SetAsUnicodeText(words);
}

void TSCList::FormHide(TObject*) {
  // Hiding the window also signals a stop.
  if (OnStop) OnStop(this);
}

void TSCList::SpeedButton1Click(TObject*) {
  // The next Progress call reports the stop.
  FStopped = true;
  if (OnStop) OnStop(this);
}

void TSCList::DSTDblClick(TObject*) { GetSuggestions(); }
