/*
 * Builds a string tree on top of the base data tree. Node text comes from OnGetText, with the
 * default text as fallback, and is initialised on demand. The width of column 0 is cached in the
 * node's 4-byte internal data; new text, node invalidation and font changes zero it, and zero
 * means "measure again". Painting draws the text with selection, focus, drop-target and disabled
 * colouring, plus optional static text. Captions travel in stream chunk type 3. For editing,
 * PrepareEdit creates the TDTEdit that SetBounds and BeginEdit need, and EndEdit or CancelEdit
 * stops it once.
 */
#include "components/data_tree_string.h"

#include <cstring>

#include "components/data_tree_geometry.h"
#include "platform/code_pages.h"
#include "platform/gui/canvas_clip.h"
#include "platform/gui/controls/wide_edit.h"
#include "platform/gui/controls/wide_text.h"
#include "platform/streams.h"

// The in-place editor: Enter ends the edit, Escape cancels it, Up and Down move like Left
// and Right, and losing the focus ends the edit.
class TDTEdit : public TWideEdit {
public:
  TDTEdit(TComponent* owner, TBaseDataTree* tree) : TWideEdit(owner), tree_(tree) {
    // The editor regrows on every text change.
    OnChange = [this](TObject*) { Grow(); };
  }

  // As wide as the text + 8 (at least 30), ending at the latest 6 pixels before the tree's
  // right client edge; the window is 4 wider.
  void Grow() {
    // For example, with text width 100, a client width of 300 and left at 250, the width is
    // min(108, 44) = 44 and the window is 48 wide. Text of width 10 gives 30 + 4.
    TCanvas& canvas = *tree_->Canvas();
    canvas.Font()->Assign(*tree_->Font());
    int left = Left() - tree_->ClientOrigin().X;
    int width = std::max(WideTextWidth(canvas, WideText()) + 8, 30);
    width = std::min(width, tree_->ClientWidth() - left - 6);
    SetWidth(std::max(width, 30) + 4);
  }

protected:
  void KeyDown(uint16_t& key, TShiftState shift) override {
    // The base edit handles the key first. Setting key to 0 then consumes the handled keys.
    TWideEdit::KeyDown(key, shift);
    switch (key) {
      case VK_RETURN: key = 0; tree_->EndEditNode(); break;
      case VK_ESCAPE: key = 0; tree_->CancelEditNode(); break;
      case VK_UP: key = 0; SetCursorPosition(std::max(0, CursorPosition() - 1)); break;
      case VK_DOWN: key = 0; SetCursorPosition(CursorPosition() + 1); break;
      default: break;
    }
  }
  void DoExit() override {
    TWideEdit::DoExit();
    // IsEditing is checked so that an edit already ended by Enter or Escape is not ended again
    // when the focus leaves.
    if (tree_->IsEditing()) tree_->EndEditNode();
  }

private:
  TBaseDataTree* tree_;
};

TCustomDataStringTree::TCustomDataStringTree(TComponent* owner) : TBaseDataTree(owner) {}
TCustomDataStringTree::~TCustomDataStringTree() = default;

void TCustomDataStringTree::SetDefaultText(const std::u16string& Value) {
  if (Value == defaultText_) return;
  defaultText_ = Value;
  // FontChanged zeroes every cached width, because nodes without their own text are measured with
  // the default text.
  FontChanged();
}

void TCustomDataStringTree::SetStringOptions(TDSTOptions Value) {
  if (Value == stringOptions_) return;
  stringOptions_ = Value;
  // The whole view is repainted, since soShowStaticText changes what every node draws.
  InvalidateView();
}

std::u16string TCustomDataStringTree::DoGetText(PDataNode Node, int Column, TDSTTextType TextType) {
  if (!Node->Has(vsInitialized)) InitNode(Node);
  // Normal text starts as the default text and static text starts empty; OnGetText may replace
  // either.
  std::u16string text = TextType == ttNormal ? defaultText_ : std::u16string();
  if (OnGetText) OnGetText(this, Node, Column, TextType, text);
  return text;
}

void TCustomDataStringTree::DoNewText(PDataNode Node, int Column, const std::u16string& Text) {
  if (OnNewText) OnNewText(this, Node, Column, Text);
  // The cached width is zeroed, so the next GetNodeWidth measures the new text.
  if (void* cache = InternalData(Node)) std::memset(cache, 0, 4);
}

std::u16string TCustomDataStringTree::NodeHintText(PDataNode Node, int Column) {
  // In tooltip mode the hint is the node's own text; otherwise OnGetHint supplies it, starting
  // from an empty string.
  if (HintMode == hmTooltip) return DoGetText(Node, Column);
  std::u16string text;
  if (OnGetHint) OnGetHint(this, Node, Column, ttNormal, text);
  return text;
}

int TCustomDataStringTree::EllipsisWidth() {
  TCanvas& canvas = *Canvas();
  canvas.Font()->Assign(*Font());
  return 3 * WideTextWidth(canvas, u".");
}

int TCustomDataStringTree::MeasureText(PDataNode Node, int Column, const std::u16string& Text) {
  TCanvas& canvas = *Canvas();
  canvas.Font()->Assign(*Font());
  // OnPaintText may set the font as it will be painted, so the measured width matches the drawn
  // one. The result is the text width plus 8, and never below 8.
  if (OnPaintText) OnPaintText(this, canvas, Node, Column, ttNormal);
  return Text.empty() ? 8 : WideTextWidth(canvas, Text) + 8;
}

std::vector<TShownText> TCustomDataStringTree::ShownItems() {
  std::vector<TShownText> items;
  TDTHeader& header = *Header();
  // Column captions are listed only when the header uses columns. A caption of width 60 with a
  // negative margin needs 60 + 2 + 4 + 2 = 68.
  if (header.UseColumns()) {
    TCanvas& canvas = *Canvas();
    canvas.Font()->Assign(*Font());
    for (int i = 0; i < header.Count(); ++i) {
      const TDataTreeColumn& column = *header.Column(i);
      if (!column.Visible() || column.Text().empty()) continue;
      // The caption starts past the frame and the margin and ends before the frame.
      const int need = WideTextWidth(canvas, column.Text()) + 2 + (column.Margin < 0 ? 4 : column.Margin) + 2;
      items.push_back({".Columns[" + std::to_string(i) + "]", "column", WideToAnsi(column.Text()), false, need, column.Width()});
    }
  }
  int row = 0;
  // Rows cover only top-level nodes and use the main column's text; a negative main column is read
  // as column 0.
  for (PDataNode node = GetFirstChild(RootNode()); node; node = GetNextSibling(node), ++row)
    items.push_back({".Items[" + std::to_string(row) + "]", "item", WideToAnsi(DoGetText(node, std::max(0, header.MainColumn())))});
  return items;
}

int TCustomDataStringTree::GetNodeWidth(PDataNode Node, int Column) {
  if (!Node || Node == RootNode()) return 0;
  // Only column 0 or a negative column uses the cache. MeasureText never answers 0, so a zero
  // cache always means the node has not been measured.
  bool cached = Column <= 0;
  uint32_t width = 0;
  if (cached) std::memcpy(&width, InternalData(Node), 4);
  if (width == 0) {
    width = uint32_t(MeasureText(Node, Column, DoGetText(Node, Column)));
    if (cached) std::memcpy(InternalData(Node), &width, 4);
  }
  return int(width);
}

void TCustomDataStringTree::FontChanged() {
  TBaseDataTree::FontChanged();
  // GetNext walks the existing records without initialising any, so only created nodes are reset.
  for (PDataNode run = RootNode()->FirstChild; run; run = GetNext(run)) std::memset(InternalData(run), 0, 4);
}

void TCustomDataStringTree::InvalidateNode(PDataNode Node) {
  // The cache is cleared before the repaint, so the node is measured again.
  if (void* cache = InternalData(Node)) std::memset(cache, 0, 4);
  TBaseDataTree::InvalidateNode(Node);
}

TRect TCustomDataStringTree::TextRect(PDataNode Node, int Column) { return GetDisplayRect(Node, Column, true); }

void TCustomDataStringTree::DoPaintNode(TCanvas& Canvas, PDataNode Node, int Column, const TRect& Cell, const TRect& Content) {
  Canvas.Font()->Assign(*Font());
  if (HasOption(voHotTrack)) {
    TFontStyles style = Canvas.Font()->Style();
    Canvas.Font()->SetStyle(Node == HotNode() ? style | fsUnderline : style & ~fsUnderline);
  }
  std::u16string text = DoGetText(Node, Column);
  if (OnPaintText) OnPaintText(this, Canvas, Node, Column, ttNormal);
  else Canvas.Brush()->SetColor(Color());
  // The text is centred vertically: a node 18 high with a line height of 14 gives an offset of 2.
  int offset = (Node->NodeHeight - FontLineHeight(Canvas)) / 2;
  // Without columns, every cell counts as the focused column.
  bool focusedColumn = Column == FocusedColumn() || !Header()->UseColumns();
  if (focusedColumn || HasOption(voFullRowSelect)) {
    // With voGridExtensions the highlight fills the whole cell; otherwise it fills the content
    // rectangle only.
    TRect fill = HasOption(voGridExtensions) ? Cell : Content;
    if (Selected(Node)) {
      // In an unfocused tree, selected nodes get a button-face background and keep their font
      // colour.
      if (TreeFocused()) {
        Canvas.Brush()->SetColor(clHighlight);
        Canvas.Font()->SetColor(clHighlightText);
      } else {
        Canvas.Brush()->SetColor(clBtnFace);
      }
      Canvas.FillRect(fill);
    } else if (Node == DropTarget() && DropMode() == dmOnNode) {
      Canvas.Brush()->SetColor(clHighlight);
      Canvas.Font()->SetColor(clHighlightText);
      Canvas.FillRect(fill);
    }
  }
  if (focusedColumn && TreeFocused() && Node == FocusedNode()) Canvas.DrawFocusRect(Content);
  if (Node->Has(vsDisabled) || !Enabled()) Canvas.Font()->SetColor(clGrayText);
  // A clear brush lets the text draw over the fill just made.
  Canvas.Brush()->SetStyle(bsClear);
  if (!text.empty()) {
    if (Column >= 0) {
      int ellipsis = 3 * WideTextWidth(Canvas, u".");
      // For column 0 and above, the text is shortened with an ellipsis to the content width minus
      // 6.
      text = ShortenString(text, Content.Width() - 6, ellipsis, [&](const std::u16string& t) { return WideTextWidth(Canvas, t); });
    }
    WideTextRect(Canvas, Cell, Content.Left + 4, Content.Top + offset, text);
  }
  // Static text starts 4 pixels after the node's measured width, using a fresh font that
  // OnPaintText may change for ttStatic.
  if (stringOptions_ & soShowStaticText) {
    std::u16string extra = DoGetText(Node, Column, ttStatic);
    if (!extra.empty()) {
      Canvas.Font()->Assign(*Font());
      if (OnPaintText) OnPaintText(this, Canvas, Node, Column, ttStatic);
      int staticOffset = (Node->NodeHeight - FontLineHeight(Canvas)) / 2;
      WideTextRect(Canvas, Cell, Content.Left + GetNodeWidth(Node, Column) + 4, Content.Top + staticOffset, extra);
    }
  }
  // The solid brush is restored for later drawing.
  Canvas.Brush()->SetStyle(bsSolid);
}

std::unique_ptr<IDTEditLink> TCustomDataStringTree::CreateEditor(PDataNode Node, int Column) {
  // An OnCreateEditor handler takes the base tree's path; otherwise a plain string edit link is
  // used.
  if (OnCreateEditor) return TBaseDataTree::CreateEditor(Node, Column);
  return std::make_unique<TStringEditLink>();
}

// --- captions in the stream ---

void TCustomDataStringTree::WriteChunks(TStream& Stream, PDataNode Node) {
  TBaseDataTree::WriteChunks(Stream, Node);
  // The base chunks come first. Captions are written only with soSaveCaptions, for initialised
  // non-root nodes, and never when empty.
  if (!(stringOptions_ & soSaveCaptions) || Node == RootNode() || !Node->Has(vsInitialized)) return;
  std::u16string caption = DoGetText(Node, Header()->MainColumn());
  if (caption.empty()) return;
  unsigned char header[8] = {3, 0, 0, 0};
  // The size is 2 bytes per UTF-16 unit, with each unit stored low byte first; "Ab" gives size 4.
  uint32_t size = uint32_t(caption.size() * 2);
  for (int k = 0; k < 4; ++k) header[4 + k] = uint8_t(size >> (8 * k));
  Stream.WriteBuffer(header, 8);
  std::string bytes;
  for (char16_t c : caption) {
    bytes += char(uint8_t(c));
    bytes += char(uint8_t(c >> 8));
  }
  Stream.WriteBuffer(bytes.data(), int(bytes.size()));
}

bool TCustomDataStringTree::ReadChunk(TStream& Stream, PDataNode Node, uint32_t ChunkType, uint32_t ChunkSize, int Depth) {
  // Chunk types other than 3 go to the base tree's reader.
  if (ChunkType != 3) return TBaseDataTree::ReadChunk(Stream, Node, ChunkType, ChunkSize, Depth);
  int64_t end = Stream.Position() + ChunkSize;
  // An odd size is rounded down: for size 5, 4 bytes are read and the position is set past the
  // fifth.
  std::string bytes(ChunkSize / 2 * 2, '\0');
  if (!bytes.empty()) Stream.ReadBuffer(bytes.data(), int(bytes.size()));
  std::u16string caption;
  for (size_t i = 0; i + 1 < bytes.size(); i += 2) caption += char16_t(uint8_t(bytes[i]) | uint8_t(bytes[i + 1]) << 8);
  Stream.SetPosition(end);  // an odd size leaves no byte behind
  // The caption reaches the tree through DoNewText, which passes it to OnNewText and zeroes the
  // cached width.
  DoNewText(Node, Header()->MainColumn(), caption);
  return true;
}

// --- edit link ---

TStringEditLink::~TStringEditLink() { delete edit_; }

bool TStringEditLink::PrepareEdit(TBaseDataTree* Tree, PDataNode Node, int Column) {
  // Only string trees can be edited this way; any other tree gets false.
  tree_ = dynamic_cast<TCustomDataStringTree*>(Tree);
  if (!tree_) return false;
  node_ = Node;
  column_ = Column;
  // The editor has no owner and the link's destructor deletes it. It stays hidden until BeginEdit.
  edit_ = new TDTEdit(nullptr, tree_);
  edit_->Hide();
  edit_->SetParent(tree_);
  edit_->Font()->Assign(*tree_->Font());
  edit_->SetWideText(tree_->DoGetText(Node, Column));
  return true;
}

void TStringEditLink::SetBounds(const TRect& R) {
  if (stopped_ || !edit_) return;
  // The width is the rectangle's width plus 4, at least 30 and at most the client width (30 if the
  // client is narrower). For example, R.Width 100 with client 80 gives 80.
  int width = std::min(std::max(R.Width() + 4, 30), std::max(tree_->ClientWidth(), 30));
  // The editor sits on the client area, which starts below the header strip.
  edit_->SetBounds(R.Left, R.Top + tree_->StripHeight(), width, R.Height());
}

bool TStringEditLink::BeginEdit() {
  // Answers false once the edit has stopped or when PrepareEdit created no editor.
  if (stopped_ || !edit_) return false;
  edit_->Show();
  edit_->SelectAll();
  if (edit_->CanFocus()) edit_->SetFocus();
  return true;
}

bool TStringEditLink::EndEdit() {
  // stopped_ makes repeated calls answer true without doing anything.
  if (stopped_) return true;
  stopped_ = true;
  // New text is reported only when the user modified it.
  if (edit_->Modified()) tree_->DoNewText(node_, column_, edit_->WideText());
  bool hadFocus = edit_->Focused();
  edit_->Hide();
  // The tree takes the focus back only from its own editor, never from another control.
  if (hadFocus && tree_->CanFocus()) tree_->SetFocus();
  return true;
}

void TStringEditLink::CancelEdit() {
  if (stopped_) return;
  stopped_ = true;
  // Cancelling hides the editor without passing any text to the tree.
  if (edit_) edit_->Hide();
}

QM_CLASS_INFO(TCustomDataStringTree, TBaseDataTree, [](TClassBuilder<TCustomDataStringTree>&) {})
QM_CLASS_INFO(TDataStringTree, TCustomDataStringTree, [](TClassBuilder<TDataStringTree>& c) {
  // Registers StringOptions as an unsigned set with the flag names soSaveCaptions and
  // soShowStaticText, read and written through StringOptions and SetStringOptions.
  c.Set<unsigned>("StringOptions", {"soSaveCaptions", "soShowStaticText"},
                  [](TDataStringTree& t) { return t.StringOptions(); },
                  [](TDataStringTree& t, unsigned v) { t.SetStringOptions(v); });
})
