/*
 * Maps a non-spelling finding to one of six message texts and shows the buttons that fit its kind.
 * Prepare must run before the window is shown, since it sets the label and the Fix and Delete
 * buttons. After the modal loop, AnswerOf turns the window's modal result into a TFindingAnswer.
 */
#include "proofing/spell_message_form.h"

#include "platform/gui/controls/std_controls.h"

// The index is both the key suffix and the MsgBox row, so wcMissingSpace gives 4, the key
// "SpellFinding4" and row 4 of MsgBox.
int FindingMessageIndex(TWordClass Kind) {
  switch (Kind) {
    case wcRepeated: return 0;
    case wcExtraSpace: return 1;
    case wcUrl: return 2;
    case wcFileName: return 3;
    case wcMissingSpace: return 4;
    case wcUncapitalized: return 5;
    default: return -1;
  }
}

QM_CLASS_INFO(TSCMessage, TForm, [](TClassBuilder<TSCMessage>&) {})

TSCMessage::TSCMessage(TComponent* Owner) : TForm(Owner) {
  Field("Label1", Label1);
  Field("MsgBox", MsgBox);
  Field("BtnIgnore", BtnIgnore);
  Field("BtnIgnoreAll", BtnIgnoreAll);
  Field("BtnDelete", BtnDelete);
  Field("BtnDeleteAll", BtnDeleteAll);
  Field("BtnFix", BtnFix);
  Field("BtnFixAll", BtnFixAll);
  Field("BtnCancel", BtnCancel);
  ReadForm();
}

void TSCMessage::Prepare(TWordClass Kind, const std::function<std::string(const std::string& Key)>& Message) {
  const int index = FindingMessageIndex(Kind);
  // The callback is asked only for a kind with an index. An empty answer falls through to MsgBox's
  // row, and a kind without an index gets an empty caption.
  std::string text = index >= 0 && Message ? Message("SpellFinding" + std::to_string(index)) : "";
  if (text.empty() && index >= 0 && index < MsgBox->Items()->Count()) text = MsgBox->Items()->Strings(index);
  Label1->SetCaption(text);
  // URL and file-name findings get neither Fix nor Delete. Prepare never hides Ignore, Ignore All
  // or Cancel, so those always stay.
  const bool fix = Kind == wcMissingSpace || Kind == wcUncapitalized;
  const bool remove = Kind == wcExtraSpace || Kind == wcRepeated;
  BtnFix->SetVisible(fix);
  BtnFixAll->SetVisible(fix);
  BtnDelete->SetVisible(remove);
  BtnDeleteAll->SetVisible(remove);
}

// Results 7, 9, 6 and 10 are the same values the popup's kPopupIgnore, kPopupIgnoreAll,
// kPopupReplace and kPopupReplaceAll use. Every other result gives Cancel.
TFindingAnswer TSCMessage::AnswerOf(int ModalResult) {
  switch (ModalResult) {
    case 7: return TFindingAnswer::Ignore;
    case 9: return TFindingAnswer::IgnoreAll;
    case 6: return TFindingAnswer::Fix;
    case 10: return TFindingAnswer::FixAll;
    default: return TFindingAnswer::Cancel;
  }
}
