/*
 * Collects clipboard text into the main editor. The viewer's change event calls ClipboardChanged,
 * which hands new Unicode text to collector_. Text it returns is appended at the editor's end, or
 * kept in waiting_ while no editor is bound; BindEditor later flushes the queue in order.
 */
#include "tools/collect_form.h"

#include <utility>

#include "components/clipboard_viewer.h"
#include "platform/gui/desktop/clipboard.h"
#include "platform/gui/rich_edit/rich_edit_control.h"
#include "platform/gui/controls/std_controls.h"
#include "textcore/rich_edit.h"

TCollectForm* CollectForm = nullptr;

QM_CLASS_INFO(TCollectForm, TForm, [](TClassBuilder<TCollectForm>&) {})

TCollectForm::TCollectForm(TComponent* owner) : TForm(owner) {
  Handler("FormCreate", &TCollectForm::FormCreate);
  Handler("FormHide", &TCollectForm::FormHide);
  Handler("ClipboardViewer1Change", &TCollectForm::ClipboardViewer1Change);
  Field("BtnCollect", BtnCollect);
  Field("ClipboardViewer1", ClipboardViewer1);
  ReadForm();
}

TCollectForm::~TCollectForm() {
  if (CollectForm == this) CollectForm = nullptr;
}

void TCollectForm::FormCreate(TObject*) { CollectForm = this; }

void TCollectForm::FormHide(TObject*) {
  if (OnHidden) OnHidden(this);
}

void TCollectForm::ClipboardViewer1Change(TObject*) { ClipboardChanged(); }

void TCollectForm::ClipboardChanged() {
  TClipboard& clipboard = *Clipboard();
  // Nothing is captured unless the capture button is down, the program is not writing the
  // clipboard itself, and Unicode text is present.
  if (!BtnCollect->Down() || clipboard.Writing() || !clipboard.HasFormat(CF_UNICODETEXT)) return;
  const auto appended = collector_.Capture(clipboard.AsUnicodeText());
  // No text comes back from the collector: nothing to append.
  if (!appended) return;
  if (Editor) Append(*appended);
  else waiting_.push_back(*appended);
}

void TCollectForm::BindEditor(TRichEditW* editor) {
  Editor = editor;
  if (Editor)
    for (const std::u16string& text : std::exchange(waiting_, {})) Append(text);
}

void TCollectForm::Append(const std::u16string& text) {
  // Append at the end, then give the user back the caret and selection.
  const int start = Editor->SelStart(), length = Editor->SelLength();
  // The saved start and length stay valid because the text goes in after them.
  Editor->SetSelStart(Editor->Control().TextLength());
  Editor->SetSelLength(0);
  Editor->SetSelTextW(text);
  Editor->SetSelStart(start);
  Editor->SetSelLength(length);
}
