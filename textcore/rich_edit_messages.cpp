// The rich edit messages a TRichEditW answers through Perform.
#include "textcore/rich_edit_messages.h"

#include <algorithm>
#include <cstdlib>

#include "platform/gui/rich_edit/rich_edit_control.h"
#include "textcore/rich_edit.h"

namespace {

// Character classes of the word-break procedure: 0 letters and digits, 1 blanks, 2 marks.
int CharClass(char16_t c) {
  // U+00A0, the no-break space, counts as a blank just like the ASCII whitespace.
  if (c == u' ' || c == u'\t' || c == u'\r' || c == u'\v' || c == u'\n' || c == 0xA0) return 1;
  // ASCII letters, digits and '_' are word characters; all other ASCII characters are marks.
  if ((c >= u'0' && c <= u'9') || (c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z') || c == u'_') return 0;
  // Characters from 0x80 up count as word characters, except the en and em dashes, the guillemets,
  // the ellipsis and the quotation marks U+2018 to U+201E, which are marks.
  if (c >= 0x80 && c != 0x2013 && c != 0x2014 && c != 0xAB && c != 0xBB && c != 0x2026 &&
      !(c >= 0x2018 && c <= 0x201E))
    return 0;
  return 2;
}

// EM_FINDWORDBREAK over `text` (the whole text) from `pos`.
intptr_t WordBreak(const std::u16string& text, unsigned action, int pos) {
  const int n = int(text.size());
  // pos is clamped to 0..n first, so a negative or oversized position starts at one end.
  pos = std::clamp(pos, 0, n);
  auto cls = [&](int i) { return CharClass(text[size_t(i)]); };
  switch (action) {
    case WB_CLASSIFY: {
      // At the end of the text, the position reads as a white line break of class 1.
      if (pos >= n) return WBF_ISWHITE | WBF_BREAKLINE | 1;
      const int k = cls(pos);
      const char16_t c = text[size_t(pos)];
      // Blanks carry class 1 and the white flag. Only CR and VT also mark a line break; LF and tab
      // do not.
      return k == 1 ? (WBF_ISWHITE | ((c == u'\r' || c == u'\v') ? WBF_BREAKLINE : 0) | 1) : k;
    }
    case WB_ISDELIMITER:
      return pos < n && cls(pos) == 1;
    case WB_MOVEWORDRIGHT:
    case WB_RIGHT:
    case WB_RIGHTBREAK: {
      // Moving right skips the run of one class at pos, then skips the blanks after it unless the
      // action is WB_RIGHTBREAK. In u"ab, cd", starting from 2 skips the comma to 3 and the space
      // to 4, while starting from 0 stops at 2.
      if (pos < n && cls(pos) != 1) {
        const int k = cls(pos);
        while (pos < n && cls(pos) == k) ++pos;
      }
      if (action != WB_RIGHTBREAK)
        while (pos < n && cls(pos) == 1) ++pos;
      return pos;
    }
    // Moving left skips the blanks before pos, then the run of one class before those. In u"ab,
    // cd", starting from 4 moves past the space to 3 and past the comma to 2.
    case WB_MOVEWORDLEFT:
    case WB_LEFT:
    case WB_LEFTBREAK: {
      while (pos > 0 && cls(pos - 1) == 1) --pos;
      if (pos > 0) {
        const int k = cls(pos - 1);
        while (pos > 0 && cls(pos - 1) == k) --pos;
      }
      return pos;
    }
    default:
      // Unknown actions answer 0.
      return 0;
  }
}

}  // namespace

void TCustomRichEditW::WndProc(TMessage& m) {
  RichEditControl& c = *control_;
  // For the range messages, LParam points to a CHARRANGE that the caller owns.
  auto range = [&]() -> CHARRANGE& { return *reinterpret_cast<CHARRANGE*>(m.LParam); };
  switch (m.Msg) {
    case EM_GETSEL:
      // Each out pointer is written only when it is nonzero. The result packs the low 16 bits of
      // both ends, so a start of 5 and an end of 70000 give 5 | (4464 << 16).
      if (m.WParam) *reinterpret_cast<int*>(m.WParam) = c.SelStart();
      if (m.LParam) *reinterpret_cast<int*>(m.LParam) = c.SelEnd();
      m.Result = (c.SelStart() & 0xFFFF) | (intptr_t(c.SelEnd() & 0xFFFF) << 16);
      return;
    case EM_SETSEL: c.SetSel(int(intptr_t(m.WParam)), int(m.LParam)); return;
    case EM_EXGETSEL: range() = {c.SelStart(), c.SelEnd()}; return;
    // The answer is the selection end as the control holds it after SetSel.
    case EM_EXSETSEL: c.SetSel(range().cpMin, range().cpMax); m.Result = c.SelEnd(); return;
    case EM_HIDESELECTION: c.HideSelection(m.WParam != 0); return;
    case EM_LINEINDEX: m.Result = c.LineIndex(int(intptr_t(m.WParam))); return;
    case EM_EXLINEFROMCHAR: m.Result = c.LineFromChar(int(m.LParam)); return;
    case EM_GETLINECOUNT: m.Result = c.LineCount(); return;
    case EM_LINELENGTH: m.Result = c.LineLength(int(intptr_t(m.WParam))); return;
    case EM_LINESCROLL: {
      // Scrolling stops where the text ends, however many lines were asked for.
      const int64_t lines = int64_t(m.LParam);
      // Lines are scrolled one at a time in the direction of the sign, and the answer is 1 in
      // every case.
      for (int64_t i = 0; i < std::abs(lines); ++i)
        if (!c.ScrollLines(lines < 0 ? -1 : 1)) break;
      m.Result = 1;
      return;
    }
    case EM_SCROLLCARET: c.ScrollCaret(); return;
    case EM_POSFROMCHAR: {
      // WParam points to a POINTL that receives the position of the character at LParam.
      const auto [x, y] = c.PosFromChar(int(m.LParam));
      *reinterpret_cast<POINTL*>(m.WParam) = {x, y};
      return;
    }
    case EM_CHARFROMPOS: {
      const POINTL& p = *reinterpret_cast<const POINTL*>(m.LParam);
      m.Result = c.CharFromPos(p.x, p.y);
      return;
    }
    case EM_CANPASTE: m.Result = c.CanPaste(); return;
    case EM_CANUNDO: m.Result = c.CanUndo(); return;
    // The answer is whether undo was possible before Undo ran.
    case EM_UNDO: m.Result = c.CanUndo(); c.Undo(); return;
    case EM_CANREDO: m.Result = c.CanRedo(); return;
    case EM_REDO: m.Result = c.CanRedo(); c.Redo(); return;
    // The answer is read from undoLimit_ after SetUndoLimit has run.
    case EM_SETUNDOLIMIT: SetUndoLimit(int(intptr_t(m.WParam))); m.Result = undoLimit_; return;
    case EM_GETMODIFY: m.Result = c.Modified(); return;
    case EM_SETMODIFY: c.SetModified(m.WParam != 0); return;
    case EM_GETEVENTMASK: m.Result = intptr_t(EventMask()); return;
    // The old mask is read before the new one is set, so the answer is the previous mask.
    case EM_SETEVENTMASK: m.Result = intptr_t(EventMask()); SetEventMask(uint32_t(m.LParam)); return;
    case EM_SETBKGNDCOLOR:
      // The old background comes back as RGB. A nonzero WParam selects clWindow; otherwise the low
      // 24 bits of LParam give the new color.
      m.Result = ColorToRGB(Color());
      SetColor(m.WParam ? clWindow : TColor(m.LParam & 0xFFFFFF));
      return;
    case EM_FINDTEXTW:
    case EM_FINDTEXTEXW: {
      auto& find = *reinterpret_cast<FINDTEXTW*>(m.LParam);
      // A null search string is searched for as an empty text.
      const std::u16string text = find.lpstrText ? std::u16string(find.lpstrText) : std::u16string();
      m.Result = c.FindText(text, find.chrg.cpMin, find.chrg.cpMax, unsigned(m.WParam));
      if (m.Msg == EM_FINDTEXTEXW) {
        auto& ex = *reinterpret_cast<FINDTEXTEXW*>(m.LParam);
        // The found range starts at the match and spans the string's length, so a match at 12 of a
        // 3-unit string gives 12..15. No match gives -1..-1.
        ex.chrgText = m.Result < 0 ? CHARRANGE{-1, -1} : CHARRANGE{int(m.Result), int(m.Result + text.size())};
      }
      return;
    }
    case EM_FINDWORDBREAK: m.Result = WordBreak(c.Text(), unsigned(m.WParam), int(m.LParam)); return;
    case EM_GETZOOM:
      *reinterpret_cast<int*>(m.WParam) = ZoomNumerator();
      *reinterpret_cast<int*>(m.LParam) = ZoomDenominator();
      // The answer is always 1.
      m.Result = 1;
      return;
    case EM_SETZOOM: m.Result = SetZoom(int(intptr_t(m.WParam)), int(m.LParam)); return;
    case WM_SETREDRAW: c.SetRedraw(m.WParam != 0); return;
    case WM_PASTE: c.Paste(); return;
    case WM_COPY: c.Copy(); return;
    case WM_CUT: c.Cut(); return;
    case WM_CLEAR: c.ClearSelection(); return;
    case WM_UNDO: m.Result = c.CanUndo(); c.Undo(); return;
    default:
      // Messages not handled above go to TWinControl::WndProc.
      TWinControl::WndProc(m);
  }
}
