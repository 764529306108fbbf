// Where the windows of the interactive check go: near the word without covering it.
#pragma once

#include "platform/gui/gui_types.h"

// The top-left of a window `Width` by `Height` asking about the word at the screen rectangle
// `Word`: beside the word (below it, else above it, else at its side), wholly inside the
// screen's available `Area` and clear of the word whenever the area leaves room for that.
TPoint PlaceBeside(int Width, int Height, TRect Word, TRect Area);
// The top-left of the results window, `Width` by `Height` with its frame: inside the top-right
// corner of the editor's screen rectangle `Editor` (clear of its scroll bar), wholly inside the
// screen's available `Area` where it fits.
TPoint PlaceResults(int Width, int Height, TRect Editor, TRect Area);
