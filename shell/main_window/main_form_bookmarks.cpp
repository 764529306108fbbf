// Bookmarks of the main window's document: added at the caret, chosen in the bookmark list,
// deleted, kept in step with the edits and stored beside the document.
#include "platform/code_pages.h"
#include "platform/files.h"
#include "platform/gui/controls/actions.h"
#include "platform/gui/controls/ext_controls.h"
#include "platform/gui/rich_edit/rich_edit_control.h"
#include "platform/gui/controls/std_controls.h"
#include "shell/main_window/main_form.h"
#include "shell/documents/open_save.h"
#include "shell/preferences/preferences.h"
#include "textcore/rich_edit.h"

// Keeps the document's bookmarks in bookmarks_ and mirrors them in the BmSet list, with BmPanel
// shown only while there are any. Adding records the caret position, the first visible line and a
// numbered name. Choosing one puts the caret back and restores the scroll, while deleting and
// clearing rebuild the list through ShowBookmarks. ShowBookmarks and AdjustBookmarks set
// choosingBookmark_ while they set the list index, so BmSetChange does not move the caret.
// AdjustBookmarks compares the line count and text length with the last values seen and passes the
// differences to MoveBookmarks. Bookmarks are stored in a file named from the document's file name
// and clamped to the text when loaded.
void TMainForm::BindBookmarks() {
  Handler("FindAddBookmarkExecute", &TMainForm::FindAddBookmarkExecute);
  Handler("FindAddBookmarkUpdate", &TMainForm::FindAddBookmarkUpdate);
  Handler("BmSetChange", &TMainForm::BmSetChange);
  Handler("DeleteBm1Click", &TMainForm::DeleteBm1Click);
  Field("BmPanel", BmPanel);
  Field("BmSet", BmSet);
  Field("FindAddBookmark", FindAddBookmark);
}

void TMainForm::FindAddBookmarkExecute(TObject*) {
  const std::string name = BookmarkName(int(bookmarks_.size()) + 1, WideToAnsi(Editor->GetSelTextW(), 1251));
  bookmarks_.push_back(TBookmark{Editor->SelStart(), Editor->GetFirstVisibleLine(), name});
  ShowBookmarks(int(bookmarks_.size()) - 1);
}

void TMainForm::FindAddBookmarkUpdate(TObject*) {
  const int caret = Editor->SelStart();
  // Adding is disabled while a bookmark already sits at the caret, so no two bookmarks share a
  // position.
  FindAddBookmark->SetEnabled(
      std::none_of(bookmarks_.begin(), bookmarks_.end(), [caret](const TBookmark& b) { return b.Position == caret; }));
}

void TMainForm::BmSetChange(TObject*) {
  const int chosen = BmSet->ItemIndex();
  // Changes raised while the code sets the index itself are ignored, and so is any index outside
  // the list, such as -1 for no choice.
  if (choosingBookmark_ || chosen < 0 || chosen >= int(bookmarks_.size())) return;
  const TBookmark& b = bookmarks_[size_t(chosen)];
  Editor->SetSelStart(b.Position);
  Editor->SetSelLength(0);
  Editor->Control().ScrollLines(b.TopLine - Editor->GetFirstVisibleLine());
  if (Editor->CanFocus()) Editor->SetFocus();
}

void TMainForm::DeleteBm1Click(TObject*) {
  const int chosen = BmSet->ItemIndex();
  if (chosen < 0 || chosen >= int(bookmarks_.size())) return;
  bookmarks_.erase(bookmarks_.begin() + chosen);
  // The same row stays chosen, or the new last row; deleting the only bookmark gives -1, so
  // nothing is chosen.
  ShowBookmarks(std::min(chosen, int(bookmarks_.size()) - 1));
}

void TMainForm::ClearBookmarks() {
  bookmarks_.clear();
  // Zero means not yet measured, so the next AdjustBookmarks takes the current counts as its
  // baseline instead of moving anything.
  bookmarkLines_ = bookmarkLength_ = 0;
  ShowBookmarks(-1);
}

void TMainForm::ShowBookmarks(int chosen) {
  choosingBookmark_ = true;
  BmSet->Items()->Clear();
  for (const TBookmark& b : bookmarks_) BmSet->Items()->Add(b.Name);
  BmSet->SetItemIndex(chosen);
  choosingBookmark_ = false;
  BmPanel->SetVisible(!bookmarks_.empty());
}

void TMainForm::SaveBookmarks() {
  const std::string file = BookmarkFileName(OS->FileName());
  // An empty list removes the file, so a later load finds no bookmarks.
  if (bookmarks_.empty())
    DeleteFile(file);
  else
    WriteFileAtomic(file, FormatBookmarks(bookmarks_));
}

void TMainForm::LoadBookmarks() {
  const std::string file = BookmarkFileName(OS->FileName());
  if (!FileExists(file)) return;
  bookmarks_ = ParseBookmarks(ReadFileBytes(file));
  ClampBookmarks(bookmarks_, int(Editor->GetTextW().size()), Editor->Control().LineCount());
  ShowBookmarks(bookmarks_.empty() ? -1 : 0);
}

void TMainForm::AdjustBookmarks() {
  const int caret = Editor->SelStart();
  // The bookmark at the caret is shown as chosen, without going to it.
  for (size_t i = 0; i < bookmarks_.size(); ++i) {
    if (bookmarks_[i].Position != caret) continue;
    choosingBookmark_ = true;
    BmSet->SetItemIndex(int(i));
    choosingBookmark_ = false;
  }
  const int lines = Editor->Control().LineCount();
  const int length = Editor->Control().TextLength();
  if (bookmarkLines_ == 0) bookmarkLines_ = lines;
  if (bookmarkLength_ == 0) bookmarkLength_ = length;
  // For example, a length going from 100 to 105 with 10 lines before and after gives a lengthDelta
  // of 5 and a lineDelta of 0.
  const int lineDelta = lines - bookmarkLines_, lengthDelta = length - bookmarkLength_;
  if (lineDelta == 0 && lengthDelta == 0) return;
  MoveBookmarks(bookmarks_, caret, lengthDelta, lineDelta);
  bookmarkLines_ = lines;
  bookmarkLength_ = length;
}
