// TCyrForm: the Cyrillic decoder window. Its three tabs give the main window a simple change
// (modal result 6, Enc1 to Enc2), a queue of changes (10, ApplyQueue) and the automatic search
// (1, AutoDecode).
#pragma once

#include <functional>
#include <string>

#include "platform/gui/forms/form.h"
#include "textcore/interface_hooks.h"
#include "tools/cyr_decoder.h"

class TAutoForm;
class TButton;
class TComboBox;
class TDataStringTree;
class TPageControl;
class TTabSheet;
class TUpDown;

class TCyrForm : public TForm {
  QM_CLASS(TCyrForm, TForm)
public:
  explicit TCyrForm(TComponent* owner);
  ~TCyrForm() override;

  TPageControl* PageControl1 = nullptr;
  TTabSheet *TabSimple = nullptr, *TabQueue = nullptr, *TabAuto = nullptr;
  TComboBox *Enc1 = nullptr, *Enc2 = nullptr, *Enc11 = nullptr, *Enc12 = nullptr;
  TButton *BtnApplyOne = nullptr, *BtnEnqueue = nullptr, *BtnApplyAll = nullptr, *BtnRemove = nullptr,
          *BtnClear = nullptr, *BtnAuto = nullptr, *BtnClose = nullptr, *Button2 = nullptr;
  TDataStringTree* CueList = nullptr;  // the queue: a row a change, columns "From" and "To"
  TUpDown* DecodeDepth = nullptr;  // hidden: the depth a "Continue" goes on to (1..6)

  // Wired by the main window: the progress of the search (true stops it), its caption, the
  // interface messages by key, whether the dictionary knows a Russian word, the frequency class
  // of a Russian word, "Options...".
  TProgressCallback OnProgress;
  std::function<void(const std::string& caption)> OnProgressCaption;
  std::function<std::string(const std::string& key)> OnGetMessage;
  std::function<bool(const std::string& word)> OnKnownWord;
  std::function<int(const std::string& word)> OnWordClass;
  TNotifyEvent OnOptions;

  // The queue of changes, first to last.
  const TCyrChain& Queue() const { return queue_; }
  void SetQueue(const TCyrChain& queue);
  // Converts `text` (code page 1251) by every change of the queue in order.
  void ApplyQueue(std::string& text) const;
  // Searches for the chain of wrong changes `text` went through (at most `maxDepth` steps).
  // Each chain found is offered in the status dialog. True when a
  // chain was accepted: it becomes the queue and `text` is repaired by it (UndoCyrDamage). Otherwise `text` stays as it was. `shown`, when it is `text` as the
  // document holds it (UTF-16, a character a byte), gives the status dialog's sample its signs.
  bool AutoDecode(std::string& text, int maxDepth, std::u16string_view shown = {});
  // The result of the last AutoDecode.
  const TCyrSearchResult& LastSearch() const { return lastSearch_; }
  // Tells the user the outcome of the last AutoDecode (the chain found and what the search
  // took, or that the text was right); nothing after a failed or stopped search. Shown once
  // the editor holds the repaired text.
  void ReportLastSearch() const;

private:
  void FormCreate(TObject* Sender);
  void FormShow(TObject* Sender);
  void BtnEnqueueClick(TObject* Sender);
  void BtnRemoveClick(TObject* Sender);
  void BtnClearClick(TObject* Sender);
  void Button2Click(TObject* Sender);
  std::string Message(const std::string& key) const;
  // "KOI to WIN" in the interface language; the chain's steps, each followed by a carriage return.
  std::string StepName(const TCyrStep& step) const;
  std::string ChainText(const TCyrChain& chain) const;
  TAutoForm& StatusDialog();
  void UpdateQueueButtons();

  TCyrChain queue_;
  TCyrSearchResult lastSearch_;
};

extern TCyrForm* CyrForm;
