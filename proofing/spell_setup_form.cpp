/*
 * Fills the languages window from a spelling component. The language list gets one checkable row
 * per language. Focusing a row refills the dictionary list with that language's dictionaries, and
 * their check marks mirror each dictionary's SavedEnabled. Both lists produce their text on demand
 * through OnGetText, which indexes the component by row position, so rows must stay in the
 * component's order. StoreChecks writes the marks back before every language switch and after the
 * modal loop. Execute takes a snapshot of the flags first so that Cancel can restore them, while
 * OK and Default go through Apply.
 */
#include "proofing/spell_setup_form.h"

#include <algorithm>

#include "components/data_tree_header.h"
#include "components/data_tree_string.h"
#include "platform/code_pages.h"
#include "platform/locale_names.h"
#include "platform/files.h"
#include "platform/locale.h"
#include "proofing/spell.h"

namespace {

// The columns' widths as designed: a language's name and flag; a dictionary's title, state and
// number of words.
constexpr std::initializer_list<int> kLanguageColumns = {180, 26}, kDictionaryColumns = {130, 160, 80};

// The lists have columns but show no header strip: the columns count while the header is
// visible, so it is visible and takes no height. Column `Free` takes the width the others leave;
// a text cut off there shows whole in a hint under the mouse.
void AddColumns(TDataStringTree& Tree, std::initializer_list<int> Widths, int Free) {
  // The columns are added in the order of Widths, so column c is the c-th width; FitColumns
  // depends on that pairing.
  for (int width : Widths) Tree.Header()->AddColumn()->SetWidth(width);
  Tree.Header()->SetHeight(0);
  Tree.Header()->SetOptions(Tree.Header()->Options() | hoVisible | hoAutoResize);
  Tree.Header()->SetAutoSizeIndex(Free);
  // Every row gets a check box; expand buttons are off because both lists only ever add top-level
  // rows (AddChild with a null parent).
  Tree.SetOptions((Tree.Options() | voCheckSupport) & ~voShowButtons);
  Tree.HintMode = hmTooltip;
  Tree.SetShowHint(true);
}

// Each column but the free one widened to its widest text.
void FitColumns(TDataStringTree& Tree, std::initializer_list<int> Widths) {
  TDTHeader& header = *Tree.Header();
  int c = 0;
  for (int width : Widths) {
    // The free column is skipped here; AutoFit at the end hands it whatever width the other
    // columns leave.
    if (c != header.AutoSizeIndex()) {
      // Only top-level siblings are walked, which is every row in these lists. The width never
      // drops below the designed one: a title that needs 150 pixels, offset and margin included,
      // widens the 130 column to 150.
      for (PDataNode node = Tree.GetFirst(); node; node = Tree.GetNextSibling(node))
        width = std::max(width, Tree.ContentOffset(node, c, true) + Tree.GetNodeWidth(node, c) + Tree.Margin());
      header.Column(c)->SetWidth(width);
    }
    ++c;
  }
  header.AutoFit();
}

// The component and the message source deliver narrow strings, converted through the system ANSI
// code page.
std::u16string Wide(const std::string& Text) { return AnsiToWide(Text, SystemCodePage()); }

}  // namespace

// The description passed in comes from DictionaryText, so it may already be in the interface
// language.
std::string DictionaryStateText(bool Ready, const std::string& Description) {
  return Ready ? "(" + Description + ")" : "Unpacking failed!";
}

QM_CLASS_INFO(TSCSetup, TForm, [](TClassBuilder<TSCSetup>&) {})

TSCSetup::TSCSetup(TComponent* Owner) : TForm(Owner) {
  // Both list pointers are registered under their form names before ReadForm, and the column setup
  // after it dereferences them.
  Field("LngList", LngList);
  Field("DicList", DicList);
  ReadForm();
  AddColumns(*LngList, kLanguageColumns, 0);
  AddColumns(*DicList, kDictionaryColumns, 1);
  // The row index is the language index. Only column 0 has text, so the flag column stays empty,
  // and before Execute sets FSpell every cell is empty.
  LngList->OnGetText = [this](TCustomDataStringTree*, PDataNode Node, int Column, TDSTTextType, std::u16string& Text) {
    Text = FSpell && Column == 0 ? Wide(LocaleName(FSpell->Language(int(Node->Index())).Lcid(), lnLocalized))
                                 : std::u16string();
  };
  DicList->OnGetText = [this](TCustomDataStringTree*, PDataNode Node, int Column, TDSTTextType, std::u16string& Text) {
    // FSpell and FLanguage are not checked here: dictionary rows exist only after SelectLanguage,
    // which sets FLanguage for a non-null FSpell.
    const TQDictionary& d = FSpell->Language(FLanguage).Dictionary(int(Node->Index()));
    Text = Wide(Column == 0   ? DictionaryText(d, "SpellDictTitle_", d.Title())
                : Column == 1 ? DictionaryStateText(d.IsReady(), DictionaryText(d, "SpellDictNote_", d.Description()))
                              : std::to_string(d.WordCount()));
  };
  // A null node (the list emptied) changes nothing; a row switches the language, storing the
  // previous one's marks first.
  LngList->OnFocusChanged = [this](TDataTreeModel*, PDataNode Node, int) {
    if (Node) SelectLanguage(int(Node->Index()));
  };
}

std::string TSCSetup::DictionaryText(const TQDictionary& Dictionary, const char* Key, const std::string& Own) const {
  // The key suffix is the lower-case file name without its extension: a data file
  // "Dicts/RU_Main.dic" with Key "SpellDictTitle_" asks for "SpellDictTitle_ru_main".
  const std::string name = AnsiLowerCase(ChangeFileExt(ExtractFileName(Dictionary.DataFileName()), ""));
  // With no Message callback, or an empty answer, the dictionary's own text is used.
  const std::string text = Message ? Message(Key + name) : std::string();
  return text.empty() ? Own : text;
}

void TSCSetup::StoreChecks() {
  // FLanguage is -1 until the first SelectLanguage, so that call stores nothing.
  if (!FSpell || FLanguage < 0) return;
  TQLanguage& language = FSpell->Language(FLanguage);
  int i = 0;
  // Rows and dictionaries are paired by position, stopping at whichever runs out first; only
  // csCheckedNormal counts as on.
  for (PDataNode node = DicList->GetFirst(); node && i < language.DictionaryCount(); node = DicList->GetNextSibling(node), ++i)
    language.Dictionary(i).SavedEnabled = node->CheckState == csCheckedNormal;
}

void TSCSetup::SelectLanguage(int Index) {
  // This must come before FLanguage changes, since StoreChecks writes into the language at
  // FLanguage.
  StoreChecks();
  FLanguage = Index;
  DicList->Clear();
  const TQLanguage& language = FSpell->Language(Index);
  for (int i = 0; i < language.DictionaryCount(); ++i) {
    PDataNode node = DicList->AddChild(nullptr);
    DicList->SetCheckType(node, ctCheckBox);
    DicList->SetCheckState(node, language.Dictionary(i).SavedEnabled ? csCheckedNormal : csUncheckedNormal);
  }
  // Widths are refitted after each refill because they depend on the texts of the language now
  // shown.
  FitColumns(*DicList, kDictionaryColumns);
}

int TSCSetup::Execute(TQSpell& Spell) {
  FSpell = &Spell;
  // Reset so that the first SelectLanguage cannot store marks into a language of a previous
  // showing.
  FLanguage = -1;
  // The saved copies as they are before the window touches them: Cancel brings them back.
  std::vector<std::vector<bool>> saved;
  LngList->Clear();
  for (int l = 0; l < Spell.LanguageCount(); ++l) {
    TQLanguage& language = Spell.Language(l);
    language.SaveDictionaryStates();
    saved.emplace_back();
    // The snapshot is taken after SaveDictionaryStates, so Cancel restores the values that call
    // leaves; saved[l][i] assumes counts stay the same during the modal loop.
    for (int i = 0; i < language.DictionaryCount(); ++i) saved.back().push_back(language.Dictionary(i).SavedEnabled);
    PDataNode node = LngList->AddChild(nullptr);
    LngList->SetCheckType(node, ctCheckBox);
    LngList->SetCheckState(node, language.Active ? csCheckedNormal : csUncheckedNormal);
  }
  FitColumns(*LngList, kLanguageColumns);
  SetActiveControl(LngList);  // the window opens with the keys in the language list
  // With no languages, the dictionary list stays empty and FLanguage stays -1.
  if (Spell.LanguageCount() > 0) {
    LngList->SetFocusedNode(LngList->GetFirst());
    SelectLanguage(0);
  }
  const int result = ShowModal();
  // The marks of the language on show are stored in every case; Cancel then overwrites them from
  // the snapshot.
  StoreChecks();
  // mrIgnore is the Default button's result.
  if (result == mrOk || result == mrIgnore) {
    Apply(result);
  } else {
    for (int l = 0; l < Spell.LanguageCount(); ++l)
      for (int i = 0; i < Spell.Language(l).DictionaryCount(); ++i)
        Spell.Language(l).Dictionary(i).SavedEnabled = saved[l][i];
  }
  return result;
}

// Language rows are walked by position. OK takes each language's Active from its mark and
// re-evaluates its dictionaries. Default ignores every check mark, including the stored dictionary
// marks, and resets each language to its default dictionaries.
void TSCSetup::Apply(int Result) {
  int l = 0;
  for (PDataNode node = LngList->GetFirst(); node && l < FSpell->LanguageCount(); node = LngList->GetNextSibling(node), ++l) {
    TQLanguage& language = FSpell->Language(l);
    if (Result == mrOk) {
      language.Active = node->CheckState == csCheckedNormal;
      language.ReevaluateDictionaries();
    } else {
      language.SetDefaultDictionaries();
      language.SaveDictionaryStates();
    }
  }
}
