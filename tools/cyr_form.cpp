/*
 * Runs the Cyrillic decoder window on top of the search engine. The constructor binds the handlers
 * and controls and makes the queue list draw each row from `queue_` by its index. SetQueue is the
 * only place that changes `queue_`; it also rebuilds the rows and the button states. AutoDecode
 * turns the caller's hooks into search events and offers each candidate in one lazily made status
 * dialog. It keeps the outcome in `lastSearch_` for LastSearch and ReportLastSearch; interface
 * texts come from OnGetMessage and are empty when it is unset.
 */
#include "tools/cyr_form.h"

#include "components/data_tree_header.h"
#include "components/data_tree_string.h"
#include "platform/code_pages.h"
#include "platform/gui/controls/common_controls.h"
#include "platform/gui/forms/dialogs.h"
#include "platform/gui/controls/std_controls.h"
#include "textcore/cyr_codes.h"
#include "textcore/locale_text.h"
#include "tools/auto_form.h"

// The destructor clears this only while it still points at the form being destroyed.
TCyrForm* CyrForm = nullptr;

namespace {

constexpr unsigned kWorkCodePage = 1251;
// Code-table columns used as the starting selections, so both the simple change and the queue
// start as KOI to WIN.
constexpr int kWin = 0, kKoi = 3;
// Modal results of the status dialog: Continue goes on deeper after a failure, Accept takes the
// offered chain.
constexpr int mrContinue = 5, mrAccept = 6;

// `text` with each "%d" in turn replaced by the next of `values`.
std::string FormatCounts(std::string text, std::initializer_list<int64_t> values) {
  // Values beyond the last "%d" are dropped, and a "%d" beyond the last value stays: "Pass %d of
  // %d" with {2, 6} gives "Pass 2 of 6".
  size_t from = 0;
  for (int64_t value : values) {
    const size_t at = text.find("%d", from);
    if (at == std::string::npos) break;
    const std::string digits = std::to_string(value);
    text.replace(at, 2, digits);
    // The next search starts after the inserted digits, never inside them.
    from = at + digits.size();
  }
  return text;
}

}  // namespace

QM_CLASS_INFO(TCyrForm, TForm, [](TClassBuilder<TCyrForm>&) {})

TCyrForm::TCyrForm(TComponent* owner) : TForm(owner) {
  Handler("FormCreate", &TCyrForm::FormCreate);
  Handler("FormShow", &TCyrForm::FormShow);
  Handler("BtnEnqueueClick", &TCyrForm::BtnEnqueueClick);
  Handler("BtnRemoveClick", &TCyrForm::BtnRemoveClick);
  Handler("BtnClearClick", &TCyrForm::BtnClearClick);
  Handler("Button2Click", &TCyrForm::Button2Click);
  Field("PageControl1", PageControl1);
  Field("TabSimple", TabSimple);
  Field("TabQueue", TabQueue);
  Field("TabAuto", TabAuto);
  Field("Enc1", Enc1);
  Field("Enc2", Enc2);
  Field("Enc11", Enc11);
  Field("Enc12", Enc12);
  Field("BtnApplyOne", BtnApplyOne);
  Field("BtnEnqueue", BtnEnqueue);
  Field("BtnApplyAll", BtnApplyAll);
  Field("BtnRemove", BtnRemove);
  Field("BtnClear", BtnClear);
  Field("BtnAuto", BtnAuto);
  Field("BtnClose", BtnClose);
  Field("Button2", Button2);
  Field("CueList", CueList);
  Field("DecodeDepth", DecodeDepth);
  ReadForm();
  // A flat list of two columns under their captions, a change a row.
  for (int column = 0; column < 2; ++column) CueList->Header()->AddColumn()->SetWidth(70);
  CueList->Header()->SetOptions(CueList->Header()->Options() | hoVisible);
  CueList->SetOptions((CueList->Options() | voFullRowSelect) & ~(voShowButtons | voShowRoot | voShowTreeLines));
  CueList->OnGetText = [this](TCustomDataStringTree*, PDataNode node, int column, TDSTTextType, std::u16string& text) {
    const size_t row = node->Index();
    // The list may briefly hold more rows than the queue; such rows get no text.
    if (row >= queue_.size()) return;
    const TCyrStep& step = queue_[row];
    // Column 1 shows the target of the step and column 0 its source, both names read from code
    // page 1251.
    text = AnsiToWide(CyrCodeNames[size_t(column == 1 ? step.To : step.From)], kWorkCodePage);
  };
  CueList->OnFocusChanged = [this](TDataTreeModel*, PDataNode, int) { UpdateQueueButtons(); };
}

TCyrForm::~TCyrForm() {
  if (CyrForm == this) CyrForm = nullptr;
}

void TCyrForm::FormCreate(TObject*) {
  PageControl1->SetActivePage(TabSimple);
  Enc1->SetItemIndex(kKoi);
  Enc11->SetItemIndex(kKoi);
  Enc2->SetItemIndex(kWin);
  Enc12->SetItemIndex(kWin);
}

void TCyrForm::FormShow(TObject*) {
  // The column captions in the interface language as it is now.
  const std::string captions[] = {Message("DecoderFrom"), Message("DecoderTo")};
  for (int column = 0; column < 2; ++column)
    CueList->Header()->Column(column)->SetText(
        AnsiToWide(captions[column].empty() ? (column == 0 ? "From" : "To") : captions[column], SystemCodePage()));
  UpdateQueueButtons();
  // "Options..." is enabled only when the main window wired OnOptions.
  Button2->SetEnabled(bool(OnOptions));
}

void TCyrForm::UpdateQueueButtons() {
  BtnRemove->SetEnabled(CueList->FocusedNode() != nullptr);
  BtnApplyAll->SetEnabled(!queue_.empty());
}

void TCyrForm::SetQueue(const TCyrChain& queue) {
  // Every step is checked before `queue_` is touched, so a step that is refused leaves the old
  // queue and rows in place.
  for (const TCyrStep& step : queue) CyrStepName(step);  // refuses a change out of range
  queue_ = queue;
  CueList->Clear();
  // Each row is an empty node; OnGetText supplies its text by index.
  for (size_t row = 0; row < queue_.size(); ++row) CueList->AddChild(nullptr);
  UpdateQueueButtons();
}

void TCyrForm::ApplyQueue(std::string& text) const { ApplyCyrChain(text, queue_); }

void TCyrForm::BtnEnqueueClick(TObject*) {
  // An index of -1 (no selection) adds nothing.
  if (Enc11->ItemIndex() < 0 || Enc12->ItemIndex() < 0) return;
  TCyrChain queue = queue_;
  queue.push_back({Enc11->ItemIndex(), Enc12->ItemIndex()});
  SetQueue(queue);
}

void TCyrForm::BtnRemoveClick(TObject*) {
  if (!CueList->FocusedNode()) return;
  const int index = int(CueList->FocusedNode()->Index());
  // This guards against a focused row that has no step behind it.
  if (index >= int(queue_.size())) return;
  TCyrChain queue = queue_;
  queue.erase(queue.begin() + index);
  SetQueue(queue);
}

void TCyrForm::BtnClearClick(TObject*) { SetQueue({}); }

void TCyrForm::Button2Click(TObject* Sender) {
  if (OnOptions) OnOptions(Sender);
}

std::string TCyrForm::Message(const std::string& key) const { return OnGetMessage ? OnGetMessage(key) : std::string(); }

std::string TCyrForm::StepName(const TCyrStep& step) const {
  // "%s to %s" in the interface language: the source and the target column.
  return CyrStepName(step, Message("AutoDecodeStep"));
}

std::string TCyrForm::ChainText(const TCyrChain& chain) const {
  std::string text;
  for (const TCyrStep& step : chain) text += StepName(step) + "\r";
  return text;
}

TAutoForm& TCyrForm::StatusDialog() {
  // One dialog is made on first use and reused by every Variant and Fail.
  if (!AutoForm) AutoForm = new TAutoForm(this);
  return *AutoForm;
}

bool TCyrForm::AutoDecode(std::string& text, int maxDepth, std::u16string_view shown) {
  TCyrSearchEvents events;
  events.IsKnownWord = OnKnownWord;
  events.WordClass = OnWordClass;
  if (OnProgress) events.Progress = [this](int percent) { return OnProgress(this, percent); };
  events.Pass = [this](int depth, int limit) {
    if (OnProgressCaption) OnProgressCaption(FormatCounts(Message("StatAutoDecode"), {depth, limit}));
  };
  // The sample as the document holds it: its signs outside code page 1251 repaired as well.
  const std::string_view sample = CyrDecoderSample(text);
  // `shown` slices only when it matches `text` character for byte; the sample's offset in `text`
  // picks the same span. A sample starting at byte 40 takes shown[40..40+size).
  const std::u16string_view shownSample =
      shown.size() == text.size() ? shown.substr(size_t(sample.data() - text.data()), sample.size()) : std::u16string_view();
  // The lambda captures by reference, which is sound only because the search runs and ends within
  // this call.
  events.Variant = [&](const TCyrChain& chain, TCyrDamage damage, std::string_view decoded, int& limit) {
    TAutoForm& dialog = StatusDialog();
    std::u16string preview = AnsiToWideString(decoded, kWorkCodePage);
    // A decoded sample of another length keeps the plain code page 1251 preview.
    if (shownSample.size() == decoded.size()) {
      if (damage == TCyrDamage::Misreading) {
        preview = RepairCyrChainWide(shownSample, chain);
      } else {
        // Undone conversions moved only letters: every other character shows as the document
        // holds it.
        for (size_t i = 0; i < decoded.size(); ++i)
          if (decoded[i] == sample[i]) preview[i] = shownSample[i];
      }
    }
    dialog.ShowVariant(Message("AutoDecodeVariant1") + "\r\r" + ChainText(chain) + "\r" + Message("AutoDecodeVariant2"),
                       preview);
    if (dialog.ShowModal() == mrAccept) return true;
    // On refusal, the search goes on up to the hidden depth control's value.
    limit = DecodeDepth->Position();
    return false;
  };
  events.Fail = [this](int limit) {
    TAutoForm& dialog = StatusDialog();
    // "Continue" is offered only below the deepest chain.
    dialog.ShowFail(FormatCounts(Message("AutoDecodeFail"), {limit}), limit < kCyrMaxDepth);
    if (dialog.ShowModal() != mrContinue || limit >= kCyrMaxDepth) return 0;
    if (DecodeDepth->Position() < kCyrMaxDepth) DecodeDepth->SetPosition(DecodeDepth->Position() + 1);
    // The control is raised by one, capped at 6, and the answer is never below limit+1. With limit
    // 3 and the control at 3, it moves to 4 and 4 is returned.
    return std::max(DecodeDepth->Position(), limit + 1);
  };
  // The result is stored before the switch, so a refused or failed search is still reported by
  // LastSearch.
  lastSearch_ = SearchCyrChain(text, maxDepth, events);
  switch (lastSearch_.Outcome) {
    case TCyrSearchOutcome::Accepted:
      // The queue shows the chain; the text is repaired through the real code pages, or the
      // conversions are undone.
      SetQueue(lastSearch_.Chain);
      // The repair runs on the whole text, not only on the sample the search judged.
      UndoCyrDamage(text, lastSearch_.Chain, lastSearch_.Damage, OnKnownWord, OnWordClass);
      break;
    case TCyrSearchOutcome::AlreadyRight:
      // A right text leaves no queue behind to reapply.
      SetQueue({});
      break;
    default:
      // Nothing found or stopped: the text stays as it was; the queue is not applied to it.
      break;
  }
  return lastSearch_.Outcome == TCyrSearchOutcome::Accepted;
}

void TCyrForm::ReportLastSearch() const {
  std::string message;
  if (lastSearch_.Outcome == TCyrSearchOutcome::Accepted)
    message = Message("AutoDecodeSuccess1") + "\r\r" + ChainText(lastSearch_.Chain) + "\r" +
              FormatCounts(Message("AutoDecodeSuccess2"), {lastSearch_.ElapsedMs / 1000, lastSearch_.CandidatesTested});
  else if (lastSearch_.Outcome == TCyrSearchOutcome::AlreadyRight)
    message = Message("AutoDecodeSuccess3");
  if (!message.empty()) MessageDlg(message, mtInformation, mbOK);
}
