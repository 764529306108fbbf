// The look of combo boxes: flat (no frame of its own; the owner draws a light one) or raised.
#pragma once

class TComboBox;

// Turns the combo box's own frame off (flat) or on.
void SetComboFlat(TComboBox& combo, bool flat);
// Shows the combo box's dropped list at least `droppedWidth` pixels wide (0: as wide as the
// box) and its items "-" as separator lines, which cannot be chosen: the items it has and every
// item it gets later.
void SetComboListStyle(TComboBox& combo, int droppedWidth);
