/*
 * Each overridden hook forwards to its event when one is set. The node width defaults to 4, the
 * hint size comes from the rectangle OnGetHintSize fills, and cells and hints stay unpainted
 * without a handler.
 */
#include "components/data_tree_draw.h"

int TDataDrawTree::GetNodeWidth(PDataNode Node, int Column) {
  int width = 4;
  if (OnGetNodeWidth) OnGetNodeWidth(this, Node, Column, width);
  return width;
}

TRect TDataDrawTree::HintSize(PDataNode Node, int Column) {
  TRect r;
  if (OnGetHintSize) OnGetHintSize(this, Node, Column, r);
  return r;
}

void TDataDrawTree::DrawHint(TCanvas& Canvas, PDataNode Node, const TRect& R, int Column) {
  if (OnDrawHint) OnDrawHint(this, Canvas, Node, R, Column);
}

TRect TDataDrawTree::NodeHintSize(PDataNode Node, int Column, const std::u16string&) {
  const TRect r = HintSize(Node, Column);
  // Only the size of the event's rectangle is kept, moved to the origin: (10,20,110,50) becomes
  // (0,0,100,30).
  return Rect(0, 0, r.Width(), r.Height());
}

void TDataDrawTree::PaintNodeHint(TCanvas& Canvas, PDataNode Node, int Column, const std::u16string&, const TRect& R) {
  DrawHint(Canvas, Node, R, Column);
}

void TDataDrawTree::DoPaintNode(TCanvas& Canvas, PDataNode Node, int Column, const TRect& Cell, const TRect& Content) {
  if (OnDrawNode) OnDrawNode(this, Canvas, Node, Column, Cell, Content);
}

QM_CLASS_INFO(TDataDrawTree, TBaseDataTree, [](TClassBuilder<TDataDrawTree>&) {})
