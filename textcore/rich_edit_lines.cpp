/*
 * Presents the lines of a rich edit control as string lists, one for UTF-16 text and one for 8-bit
 * text. The UTF-16 list edits the control directly, by selecting a line's range and replacing the
 * selection. The 8-bit list converts through the owner's code page and hands each line operation
 * to the owner's WideLines(). Loading and saving run the other way: the UTF-16 list forwards them
 * to the 8-bit Lines(), which streams through LoadRichEditStream and SaveRichEditStream. Bulk
 * additions run with the owner's selection-change handler detached.
 */
#include "textcore/rich_edit_lines.h"

#include "platform/gui/rich_edit/rich_edit_control.h"
#include "platform/scope_exit.h"
#include "platform/streams.h"
#include "textcore/locale_text.h"
#include "textcore/rich_edit.h"
#include "textcore/rich_edit_streaming.h"

namespace {

// The text that a list of lines makes in the control: each line followed by a paragraph end.
std::u16string ParagraphsOf(const std::u16string& text) {
  // Each break of one or two characters becomes a single '\r', and one more '\r' follows the last
  // line.
  std::u16string out;
  out.reserve(text.size() + 1);
  size_t start = 0;
  while (start < text.size()) {
    // CR, LF and CRLF each end a line. So u"a\r\nb\nc" becomes u"a\rb\rc\r", and a trailing break
    // adds no empty line: u"a\r\n" becomes u"a\r".
    size_t end = text.find_first_of(u"\r\n", start);
    if (end == std::u16string::npos) end = text.size();
    out.append(text, start, end - start);
    out += u'\r';
    start = end;
    if (start < text.size() && text[start] == u'\r') ++start;
    // A CR followed by an LF counts as one break. An LF followed by a CR counts as two, which
    // leaves an empty line between them.
    if (start < text.size() && text[start] == u'\n') ++start;
  }
  return out;
}

// Keeps the control's OnSelectionChange unset while it lives, for changes made line by line.
class TSelectionEventsOff {
public:
  // The handler is moved out and cleared, and the destructor moves it back, even when the guarded
  // code throws.
  explicit TSelectionEventsOff(TCustomRichEditW& owner)
      : owner_(owner), saved_(std::move(owner.OnSelectionChange)) {
    owner_.OnSelectionChange = nullptr;
  }
  ~TSelectionEventsOff() { owner_.OnSelectionChange = std::move(saved_); }
  // Copying is deleted so that the saved handler is restored exactly once.
  TSelectionEventsOff(const TSelectionEventsOff&) = delete;
  TSelectionEventsOff& operator=(const TSelectionEventsOff&) = delete;

private:
  TCustomRichEditW& owner_;
  TNotifyEvent saved_;
};

}  // namespace

// --- UTF-16 lines ------------------------------------------------------------------------------

int TWideRichEditStringsW::GetCount() const {
  const RichEditControl& c = owner_.Control();
  int count = c.LineCount();
  // An empty last line is left out, so text that ends in a paragraph end counts no extra line.
  if (count > 0 && c.LineLength(c.LineIndex(count - 1)) == 0) --count;
  return count;
}

std::u16string TWideRichEditStringsW::Get(int Index) const {
  // A negative index gives an empty string without asking the control.
  return Index < 0 ? std::u16string() : owner_.Control().Line(Index);
}

void TWideRichEditStringsW::Put(int Index, const std::u16string& S) {
  if (Index < 0) return;
  RichEditControl& c = owner_.Control();
  const int start = c.LineIndex(Index);
  // A negative LineIndex means the index lies past the text, and then nothing is changed.
  if (start < 0) return;
  // The range covers the line's characters but not its paragraph end, so the break survives the
  // replacement.
  c.SetSel(start, start + c.LineLength(start));
  c.ReplaceSel(S, false);
}

void TWideRichEditStringsW::Insert(int Index, const std::u16string& S) {
  if (Index < 0) return;
  RichEditControl& c = owner_.Control();
  int at = c.LineIndex(Index);
  std::u16string text;
  if (at >= 0) {
    text = S + u'\r';
  } else {
    // Past the last line, the text is joined after the end of line Index-1 with a break before it:
    // after "xy" starting at 10, "\rS" goes in at 12. A missing or empty previous line ends the
    // call.
    at = c.LineIndex(Index - 1);
    if (at < 0) return;
    const int length = c.LineLength(at);
    if (length == 0) return;
    at += length;
    text = u'\r' + S;
  }
  c.SetSel(at, at);
  c.ReplaceSel(text, false);
  // The caret must end just past the inserted text; any other position raises EOutOfResources.
  if (c.SelStart() != at + int(text.size())) throw EOutOfResources("RichEdit line insertion error");
}

void TWideRichEditStringsW::Delete(int Index) {
  if (Index < 0) return;
  RichEditControl& c = owner_.Control();
  const int start = c.LineIndex(Index);
  if (start < 0) return;
  // The range runs to the start of the next line so that the line's break goes with it. The last
  // line has no next start and loses only its own characters.
  int end = c.LineIndex(Index + 1);
  if (end < 0) end = start + c.LineLength(start);
  c.SetSel(start, end);
  c.ReplaceSel(u"", false);
}

void TWideRichEditStringsW::Clear() { owner_.Clear(); }

void TWideRichEditStringsW::SetUpdateState(bool Updating) {
  // Redraw is off for the duration of an update and comes back on when it ends.
  owner_.Control().SetRedraw(!Updating);
  // The end of an update is announced as one change of the text.
  if (!Updating) owner_.Change();
}

void TWideRichEditStringsW::SetText(const std::u16string& Text) {
  // changeLock_ stays raised across both Clear and SetText, and the ScopeExit lowers it on every
  // exit, including a throw.
  ++owner_.changeLock_;
  const ScopeExit unlock([this] { --owner_.changeLock_; });
  owner_.Clear();
  owner_.Control().SetText(ParagraphsOf(Text));
}

void TWideRichEditStringsW::AddStrings(const TWideStrings& Strings) {
  // The handler stays detached until quiet goes out of scope, which happens after the base class
  // has added every string.
  TSelectionEventsOff quiet(owner_);
  TWideStrings::AddStrings(Strings);
}

void TWideRichEditStringsW::SetLocale(LCID Locale) { owner_.SetLanguage(Locale); }
LCID TWideRichEditStringsW::GetLocale() const { return owner_.Language(); }
// File and stream work goes through the owner's 8-bit lines object.
void TWideRichEditStringsW::LoadFromFile(const std::string& FileName) { owner_.Lines()->LoadFromFile(FileName); }
void TWideRichEditStringsW::LoadFromStream(TStream& Stream) { owner_.Lines()->LoadFromStream(Stream); }
void TWideRichEditStringsW::SaveToFile(const std::string& FileName) const { owner_.Lines()->SaveToFile(FileName); }
void TWideRichEditStringsW::SaveToStream(TStream& Stream) const { owner_.Lines()->SaveToStream(Stream); }

// --- 8-bit lines -------------------------------------------------------------------------------

int TRichEditStringsW::GetCount() const { return owner_.WideLines()->GetCount(); }

std::string TRichEditStringsW::Get(int Index) const {
  // The text is converted through the owner's code page on every call, both in and out.
  return WideStringToAnsi(owner_.WideLines()->Get(Index), owner_.CodePage());
}

void TRichEditStringsW::Put(int Index, const std::string& S) {
  owner_.WideLines()->Put(Index, AnsiToWideString(S, owner_.CodePage()));
}

void TRichEditStringsW::Insert(int Index, const std::string& S) {
  owner_.WideLines()->Insert(Index, AnsiToWideString(S, owner_.CodePage()));
}

void TRichEditStringsW::Delete(int Index) { owner_.WideLines()->Delete(Index); }
void TRichEditStringsW::Clear() { owner_.Clear(); }
void TRichEditStringsW::SetUpdateState(bool Updating) { owner_.WideLines()->SetUpdateState(Updating); }

void TRichEditStringsW::AddStrings(const TStrings& Strings) {
  TSelectionEventsOff quiet(owner_);
  TStrings::AddStrings(Strings);
}

void TRichEditStringsW::SetTextStr(const std::string& Value) {
  owner_.WideLines()->SetText(AnsiToWideString(Value, owner_.CodePage()));
}

void TRichEditStringsW::LoadFromFile(const std::string& FileName) {
  // The file is opened for reading, and writes by others are denied while it loads.
  TFileStream stream(FileName, fmOpenRead | fmShareDenyWrite);
  LoadFromStream(stream);
}

void TRichEditStringsW::LoadFromStream(TStream& Stream) { LoadRichEditStream(owner_, Stream); }

void TRichEditStringsW::SaveToFile(const std::string& FileName) const {
  // The content is built in memory and written to the file only after SaveToStream has returned.
  TMemoryStream stream;
  SaveToStream(stream);
  stream.SaveToFile(FileName);
}

void TRichEditStringsW::SaveToStream(TStream& Stream) const { SaveRichEditStream(owner_, Stream); }
