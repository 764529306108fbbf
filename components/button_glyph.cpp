/*
 * Builds a per-state button image from a glyph strip and keeps the images in image lists shared by
 * size. StateImage creates a state's image on first use and stores its index. TGlyphList hands out
 * slots and reuses freed ones, and TGlyphCache keeps one list per width and height, dropping a
 * list once it holds no images. Changing the glyph, its count or the disabled style calls
 * Invalidate, which returns every slot so the images are rebuilt on the next draw.
 */
#include "components/button_glyph.h"

#include <algorithm>

#include "platform/gui/controls/image_list.h"

// A state beyond the strip falls back to the first image: with 2 glyphs, a state valued 2 or more
// gives 0.
int GlyphStripIndex(TButtonState state, int numGlyphs) { return int(state) < numGlyphs ? int(state) : 0; }

// This is true when the strip has no image at the disabled state's index, so StateImage derives
// one from the first image.
bool GlyphDerivesDisabled(int numGlyphs) { return numGlyphs <= int(bsDisabled); }

// --- TGlyphList --------------------------------------------------------------------------------

TGlyphList::TGlyphList(int width, int height) : width_(width), height_(height), images_(std::make_unique<TImageList>(nullptr)) {
  images_->SetWidth(width);
  images_->SetHeight(height);
}

TGlyphList::~TGlyphList() = default;

int TGlyphList::Add(const TBitmap& image, TColor maskColor) {
  // The first freed slot is reused by replacing its image, and the image list grows only when no
  // slot is free.
  auto free = std::find(used_.begin(), used_.end(), false);
  const int index = int(free - used_.begin());
  if (free == used_.end()) {
    images_->Add(image, maskColor);
    used_.push_back(true);
  } else {
    images_->Replace(index, image, maskColor);
    *free = true;
  }
  ++count_;
  return index;
}

void TGlyphList::Delete(int index) {
  // Indices out of range or already free are ignored. The image stays in the list until its slot
  // is reused.
  if (index < 0 || index >= int(used_.size()) || !used_[size_t(index)]) return;
  used_[size_t(index)] = false;
  --count_;
}

// --- TGlyphCache -------------------------------------------------------------------------------

TGlyphList& TGlyphCache::GetList(int width, int height) {
  for (auto it = lists_.rbegin(); it != lists_.rend(); ++it)
    if ((*it)->Width() == width && (*it)->Height() == height) return **it;
  lists_.push_back(std::make_unique<TGlyphList>(width, height));
  return *lists_.back();
}

void TGlyphCache::ReturnList(TGlyphList& list) {
  // A list still holding images is kept, and an empty one is destroyed.
  if (list.Count() > 0) return;
  lists_.erase(std::remove_if(lists_.begin(), lists_.end(), [&](const auto& l) { return l.get() == &list; }), lists_.end());
}

TGlyphCache& GlyphCache() {
  static TGlyphCache cache;
  return cache;
}

// --- TButtonGlyph ------------------------------------------------------------------------------

TButtonGlyph::TButtonGlyph() = default;

TButtonGlyph::~TButtonGlyph() { Invalidate(); }

void TButtonGlyph::SetGlyph(const TBitmap& bitmap) {
  glyph_.Assign(bitmap);
  Invalidate();
}

void TButtonGlyph::SetNumGlyphs(int v) {
  numGlyphs_ = std::clamp(v, 1, 5);
  Invalidate();
}

void TButtonGlyph::SetOldDisabledStyle(bool v) {
  oldDisabledStyle_ = v;
  Invalidate();
}

// The strip is split evenly: 80 pixels and 4 glyphs give 20 per glyph.
int TButtonGlyph::GlyphWidth() const { return glyph_.Empty() ? 0 : glyph_.Width() / numGlyphs_; }
int TButtonGlyph::GlyphHeight() const { return glyph_.Empty() ? 0 : glyph_.Height(); }

void TButtonGlyph::Invalidate() {
  if (list_) {
    for (int& image : images_) {
      if (image >= 0) list_->Delete(image);
      image = -1;
    }
    // Returning the list may destroy it, which is why list_ is cleared right after.
    GlyphCache().ReturnList(*list_);
    list_ = nullptr;
  }
}

int TButtonGlyph::StateImage(TButtonState state) {
  if (glyph_.Empty()) return -1;
  if (images_[state] >= 0) return images_[state];
  const int w = GlyphWidth(), h = GlyphHeight();
  if (!list_) list_ = &GlyphCache().GetList(w + 1, h + 1);
  // The bottom-left pixel of the strip gives the transparent colour.
  const TColor transparent = ColorToRGB(glyph_.Canvas()->Pixel(0, glyph_.Height() - 1));
  // One pixel wider and higher than the glyph: room for the embossed copy.
  TBitmap image(w + 1, h + 1);
  image.Canvas()->Brush()->SetColor(transparent);
  image.Canvas()->FillRect(Rect(0, 0, w + 1, h + 1));
  const int source = GlyphStripIndex(state, numGlyphs_);
  if (state == bsDisabled && GlyphDerivesDisabled(numGlyphs_)) {
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x) {
        const TColor c = ColorToRGB(glyph_.Canvas()->Pixel(x, y));
        if (c == transparent) continue;
        if (oldDisabledStyle_) {
          // Luminance weights are 30/59/11 per hundred. Pixels darker than 192 get a highlight one
          // pixel down and right, and a shadow at their own place, which gives an embossed look.
          const int lum = (GetRValue(c) * 30 + GetGValue(c) * 59 + GetBValue(c) * 11) / 100;
          if (lum < 192) {
            image.Canvas()->SetPixel(x + 1, y + 1, ColorToRGB(clBtnHighlight));
            image.Canvas()->SetPixel(x, y, ColorToRGB(clBtnShadow));
          }
        } else {
          const int lum = (GetRValue(c) * 30 + GetGValue(c) * 59 + GetBValue(c) * 11) / 100;
          // Maps luminance 0..255 onto greys 128..255: lum 100 gives 178.
          const int grey = 128 + lum / 2;
          image.Canvas()->SetPixel(x, y, RGB(grey, grey, grey));
        }
      }
  } else {
    // Copies this state's part of the strip: source 2 with w 20 starts at x 40.
    image.Canvas()->CopyRect(Rect(0, 0, w, h), *glyph_.Canvas(), Bounds(source * w, 0, w, h));
  }
  images_[state] = list_->Add(image, transparent);
  return images_[state];
}

void TButtonGlyph::Draw(TCanvas& canvas, int x, int y, TButtonState state) {
  const int index = StateImage(state);
  if (index >= 0) list_->Images().Draw(&canvas, x, y, index);
}
