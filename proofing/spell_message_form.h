// TSCMessage: the finding window of the interactive check. It names a finding that is not a
// spelling error and offers the buttons that fit its kind.
#pragma once

#include <functional>
#include <string>

#include "platform/gui/forms/form.h"
#include "proofing/spell_interfaces.h"

class TButton;
class TComboBox;
class TLabel;

class TSCMessage : public TForm {
  QM_CLASS(TSCMessage, TForm)
public:
  explicit TSCMessage(TComponent* Owner);

  TLabel* Label1 = nullptr;
  TComboBox* MsgBox = nullptr;  // hidden: holds the six message texts in English
  TButton *BtnIgnore = nullptr, *BtnIgnoreAll = nullptr, *BtnDelete = nullptr, *BtnDeleteAll = nullptr,
          *BtnFix = nullptr, *BtnFixAll = nullptr, *BtnCancel = nullptr;

  // The message of the kind and its buttons: Fix for kinds 6 and 10, Delete for 7 and 8,
  // neither (nor Fix All) for 4 and 5. The message is `Message`'s text of "SpellFinding" and
  // its index in MsgBox, else MsgBox's English one.
  void Prepare(TWordClass Kind, const std::function<std::string(const std::string& Key)>& Message = {});
  // The answer for a modal result of the window.
  static TFindingAnswer AnswerOf(int ModalResult);
};

// The index of a kind's text in MsgBox; -1 for kinds without one.
int FindingMessageIndex(TWordClass Kind);
