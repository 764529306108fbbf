// What the text tools do to the editor: take the selection (or the whole text) and mark
// ranges of it with a colour or a language.
#pragma once

#include <functional>
#include <string>

#include "platform/gui/gui_types.h"
#include "platform/rich_text.h"

class TRichEditW;

// The selection, or the whole text when nothing is selected, and where it starts.
struct TEditorRange {
  int Start = 0;
  std::u16string Text;
};
TEditorRange EditorWorkRange(TRichEditW& editor);

// Sets the text colour, or the language, of ranges of the editor, in plain text as in formatted
// text: only the range marked takes the mark (a plain text shows it, and keeps it when saved in a
// formatted file).
class TEditorMarks {
public:
  explicit TEditorMarks(TRichEditW& editor);
  void Colour(int start, int end, TColor colour);
  void Language(int start, int end, unsigned lcid);

private:
  void Mark(int start, int end, const TCharFormat& format, uint32_t mask);

  TRichEditW& editor_;
  const bool plain_;
};

// Reports how far a tool is (done of total); answers true to stop. A report of the whole
// (done == total) is the last before the tool writes its result: it answers true also for a
// Stop pressed while it handled messages, which no later report would see.
using TToolStep = std::function<bool(int64_t done, int64_t total)>;

// The program's settings key, under which each tool keeps its own section.
inline constexpr const char* kToolsRegistryKey = "Software\\Vortanel\\Quillomark";
