// The texts of the main window's status bar and of "Copy Info", and the zoom typed into the
// zoom box.
#pragma once

#include <initializer_list>
#include <optional>
#include <string>

// `pattern` with each "%d", "%u" or "%x" replaced by the next of `numbers` (hexadecimal for
// "%x") and "%%" by "%"; anything else, other "%" forms too, stands as written, so a pattern
// from a language file can never read past the numbers given.
std::string FillNumbers(const std::string& pattern, std::initializer_list<long long> numbers);

// The main window's status-bar panels, left to right.
enum TStatusPanelIndex : int {
  kPanelLine, kPanelPosition, kPanelCode,
  kPanelModified, kPanelAutoSpell, kPanelAutoSwitch, kPanelAutoDeTrans,  // indicators
  kPanelInputMode, kPanelEncoding, kPanelRunTime,
};

// The panels' texts follow the interface language (keys "StatusCode", "StatusSel", "StatusPos",
// "StatusLine"), English when it has none.
// Panel 2: "Code: %d (#%x)" of the character at `position` (the one before it at the end of
// the text); a surrogate pair is one character. Empty for an empty text.
std::string CharCodeText(const std::u16string& text, int position);
// Panel 1: "Sel: %d to %d (%d chars)" with a selection, else "Pos: %d of %d".
std::string PositionText(int selStart, int selLength, int textLength);
// Panel 0: "Line: %d of %d    Col: %d" (1-based line and column).
std::string LineText(int line, int lineCount, int column);
// Panel 9: "Processed in" and a time span given in days as "%d h %d m %d s", "%d min %d sec" or
// "%d sec" (keys "StatusProcessed", "StatusHours", "StatusMinutes", "StatusSeconds"; whole
// seconds, hours go on counting past a day).
std::string RunTimeText(double days);
// The brief forms a panel too narrow for the full text shows (a large document, a long run):
// "LINE:COLUMN"; "POSITION/LENGTH" or "START-END (LENGTH)"; the code alone, in decimal; the run
// time without "Processed in".
std::string BriefLineText(int line, int column);
std::string BriefPositionText(int selStart, int selLength, int textLength);
std::string BriefCharCodeText(const std::u16string& text, int position);
std::string RunSpanText(double days);
// "Offs:%d; Length:%d; Line: %d; Column: %d;" (0-based offset, line and column).
std::string CopyInfoText(int selStart, int selLength, int line, int column);
// The image of an indicator panel (3 modified, 4 spelling while typing, 5 automatic keyboard
// switching, 6 automatic de-transliteration): 56, 58, 57, 59; -1 for any other panel.
int IndicatorImage(int panel);
// The letter the indicator's picture carries ("M", "S", "K", "C"), empty for other panels.
std::string IndicatorLetter(int panel);
// The zoom in percent typed into the zoom box: a number with or without "%", blanks around it
// allowed; an empty box gives 100. Not a number, and a number outside 2..6400 (1/64 to 64
// times), give nothing.
std::optional<int> ParseZoom(const std::string& text);
