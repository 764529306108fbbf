// TCollectForm: the "Clipboard" window. It shows the clipboard (text or picture) and, in capture mode,
// appends every new text that appears on the clipboard to the end of the main editor.
#pragma once

#include <string>
#include <vector>

#include "platform/gui/forms/form.h"
#include "tools/clip_collector.h"

class TClipboardViewer;
class TRichEditW;
class TSpeedButton;

class TCollectForm : public TForm {
  QM_CLASS(TCollectForm, TForm)
public:
  explicit TCollectForm(TComponent* owner);
  ~TCollectForm() override;

  TSpeedButton* BtnCollect = nullptr;  // "Capture Mode", down while capturing
  TClipboardViewer* ClipboardViewer1 = nullptr;  // the clipboard's contents
  // The editor captured text goes into (the main window's); null while its text may not change
  // (an operation runs).
  TRichEditW* Editor = nullptr;
  // Sets Editor; text captured while there was none is appended now, in the order it came.
  void BindEditor(TRichEditW* editor);
  // Runs when the window hides (the main window unchecks its menu item).
  TNotifyEvent OnHidden;

  // The clipboard changed (the viewer's OnChange): in capture mode new text is appended at the
  // editor's end without moving the user's caret. The program's own writes are not captured.
  void ClipboardChanged();

private:
  void FormCreate(TObject* Sender);
  void FormHide(TObject* Sender);
  void ClipboardViewer1Change(TObject* Sender);

  // Appends captured text at the editor's end, the user's caret and selection kept.
  void Append(const std::u16string& text);

  TClipCollector collector_;
  std::vector<std::u16string> waiting_;  // captured while no editor was bound
};

extern TCollectForm* CollectForm;
