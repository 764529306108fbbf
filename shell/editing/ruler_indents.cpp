/*
 * Converts paragraph indents in points to ruler marker pixels and back, scaled by the zoom, and
 * reads and writes the indents of the editor's selection. IndentsFromRuler undoes RulerPositions
 * up to rounding, and WriteIndents sets only the indents that changed, all within one undo step.
 */
#include "shell/editing/ruler_indents.h"

#include <cmath>

#include "textcore/rich_edit.h"
#include "textcore/rich_edit_attributes.h"

namespace {
// A pixel is 3/4 point at zoom 1; example: 40 pixels at zoom 2 gives 40 * 0.75 / 2 = 15 points.
// lround rounds halves away from zero.
int ToPoints(int pixels, double zoom) { return int(std::lround(pixels * 3.0 / 4.0 / zoom)); }
int ToPixels(int points, double zoom) { return int(std::lround(points * 4.0 / 3.0 * zoom)); }
constexpr int kRightGap = 10;
}  // namespace

TRulerPositions RulerPositions(const TParaIndents& in, int width, double zoom) {
  // The left marker sits at First + Left because Left counts from the first line; the right marker
  // is measured back from the ruler's end.
  return {ToPixels(in.First, zoom), ToPixels(in.First + in.Left, zoom), width - kRightGap - ToPixels(in.Right, zoom)};
}

TParaIndents IndentsFromRuler(int id, const TRulerPositions& markers, int width, TParaIndents current, double zoom) {
  switch (id) {
    case 0:
    case 3:
      current.First = ToPoints(markers.First, zoom);
      // Left is relative to First, so moving the first marker alone keeps the left marker's pixel
      // place and Left changes by the opposite amount.
      current.Left = ToPoints(markers.Left, zoom) - current.First;
      break;
    case 1: current.Left = ToPoints(markers.Left, zoom) - current.First; break;
    // The inverse of the right marker formula in RulerPositions.
    case 2: current.Right = ToPoints(width - markers.Right - kRightGap, zoom); break;
    default: break;
  }
  return current;
}

TParaIndents ReadIndents(TCustomRichEditW& editor) {
  const TParaAttributesW& p = *editor.Paragraph();
  return {p.FirstIndent(), p.LeftIndent(), p.RightIndent()};
}

void WriteIndents(TCustomRichEditW& editor, const TParaIndents& before, const TParaIndents& after) {
  // No undo step is opened when nothing changed.
  if (after == before) return;
  // One drag is one undo step, however many of the three indents it changed.
  const TEditorUndoStep step(editor);
  TParaAttributesW& p = *editor.Paragraph();
  if (after.First != before.First) p.SetFirstIndent(after.First);
  if (after.Left != before.Left) p.SetLeftIndent(after.Left);
  if (after.Right != before.Right) p.SetRightIndent(after.Right);
}
