/*
 * Maps font and paragraph properties of a rich edit onto the character and paragraph format
 * records of its control. Each getter reads a whole format, either the selection's or the default
 * one, and converts one field. Most setters fill a default-constructed format and write it with a
 * mask that names the fields they filled. Sizes, offsets, spacings and indents are held in the
 * format in twips, twenty to a point, and are exposed in points. Automatic colors in the format
 * stand for the window text and window background colors. Paragraph properties are always read
 * from the selection's paragraph format.
 */
#include "textcore/rich_edit_attributes.h"

#include <algorithm>
#include <cmath>

#include "platform/code_pages.h"
#include "platform/gui/rich_edit/rich_edit_control.h"
#include "textcore/rich_edit.h"
#include "platform/rich_text.h"

QM_CLASS_INFO(TTextAttributesW, TPersistent, [](TClassBuilder<TTextAttributesW>&) {})
QM_CLASS_INFO(TParaAttributesW, TPersistent, [](TClassBuilder<TParaAttributesW>&) {})

namespace {

// Rounds to the nearest twip instead of truncating: 10.26 points gives 205.2, which is stored as
// 205.
int ToTwips(double points) { return int(std::lround(points * 20)); }

// Any type other than atSelected reads the default character format.
TCharFormat Read(const TCustomRichEditW& owner, TAttributeType type) {
  return type == atSelected ? owner.Control().SelCharFormat() : owner.Control().DefaultCharFormat();
}

// Only atDefaultText writes the default format. For every other type the Word target is used while
// the owner's WordFormatting() is true, and the Selection target otherwise.
void Write(TCustomRichEditW& owner, TAttributeType type, const TCharFormat& f, uint32_t mask) {
  const TRichFormatTarget target = type == atDefaultText ? TRichFormatTarget::Default
                                   : owner.WordFormatting() ? TRichFormatTarget::Word
                                                            : TRichFormatTarget::Selection;
  owner.Control().SetCharFormat(f, mask, target);
}

// Builds a format with one field set and writes it.
template <class Set>
void Change(TCustomRichEditW& owner, TAttributeType type, uint32_t mask, Set set) {
  TCharFormat f;
  set(f);
  Write(owner, type, f, mask);
}

}  // namespace

// Each generated getter reads the whole format again, so every property read costs one query of
// the control.
#define QM_TEXT_GET(Type, Name, expr) \
  Type TTextAttributesW::Name() const { const TCharFormat f = Read(owner_, type_); return expr; }
// Each generated setter writes one field under its mask through Change. Here value is the
// expression that converts v, such as points to twips.
#define QM_TEXT_SET(Name, Type, mask, field, value) \
  void TTextAttributesW::Set##Name(Type v) { Change(owner_, type_, mask, [&](TCharFormat& f) { f.field = value; }); }

TColor TTextAttributesW::Color() const {
  const TCharFormat f = Read(owner_, type_);
  // The automatic color reads back as clWindowText, so a color set to clWindowText round-trips
  // through RichAutoColor.
  return f.Color == RichAutoColor ? clWindowText : TColor(f.Color);
}

void TTextAttributesW::SetColor(TColor color) {
  Change(owner_, type_, CFM_COLOR, [&](TCharFormat& f) {
    // Every other color, system colors included, is stored as the RGB value that ColorToRGB gives.
    f.Color = color == clWindowText ? RichAutoColor : uint32_t(ColorToRGB(color));
  });
}

// The UTF-16 face name is converted to the 8-bit string that the property exposes.
std::string TTextAttributesW::Name() const { return WideToAnsi(Read(owner_, type_).FaceName); }

void TTextAttributesW::SetName(const std::string& name) {
  Change(owner_, type_, CFM_FACE, [&](TCharFormat& f) {
    // Face names are cut to 31 UTF-16 units, so a 40-unit name keeps only its first 31.
    f.FaceName = AnsiToWide(name).substr(0, 31);
    // The current pitch and family are read back and written with the new face, so changing the
    // face leaves the pitch bits as they were.
    f.PitchAndFamily = Read(owner_, type_).PitchAndFamily;
  });
}

TFontPitch TTextAttributesW::Pitch() const {
  // Only the low two bits carry the pitch: 1 means fixed and 2 means variable, while 0 and 3 both
  // read as fpDefault.
  switch (Read(owner_, type_).PitchAndFamily & 3) {
    case 1: return fpFixed;
    case 2: return fpVariable;
    default: return fpDefault;
  }
}

// Size, spacing and kerning divide as integers, so 230 twips read as 11 points, and setting 11
// writes 220. A weight of 0 in the format falls back to the bold flag, giving 700 when bold and
// 400 when not.
QM_TEXT_GET(int, Charset, f.Charset)
QM_TEXT_SET(Charset, int, CFM_CHARSET, Charset, v)
QM_TEXT_GET(int, Size, f.Size / 20)
QM_TEXT_SET(Size, int, CFM_SIZE, Size, v * 20)
QM_TEXT_GET(int, Weight, f.Weight > 0 ? f.Weight : f.Bold ? 700 : 400)

void TTextAttributesW::SetWeight(int weight) {
  // Weights are clamped to 1..1000, so 0 becomes 1 and 1200 becomes 1000. The bold field follows
  // the weight: 650 sets it and 550 clears it.
  Change(owner_, type_, CFM_WEIGHT, [&](TCharFormat& f) {
    f.Weight = std::clamp(weight, 1, 1000);
    f.Bold = f.Weight >= 600;
  });
}

TColor TTextAttributesW::BackColor() const {
  const TCharFormat f = Read(owner_, type_);
  // The automatic background reads back as clWindow.
  return f.BackColor == RichAutoColor ? clWindow : TColor(f.BackColor);
}

void TTextAttributesW::SetBackColor(TColor color) {
  Change(owner_, type_, CFM_BACKCOLOR, [&](TCharFormat& f) {
    // clWindow and clDefault both store the automatic background, so either one reads back as
    // clWindow.
    f.BackColor = color == clWindow || color == clDefault ? RichAutoColor : uint32_t(ColorToRGB(color));
  });
}

// The offset keeps fractions, so 205 twips read as 10.25 points. SubscriptStyle and UnderlineType
// are narrowed to uint8_t when set, so 256 is stored as 0.
QM_TEXT_GET(LCID, Language, f.Lcid)
QM_TEXT_SET(Language, LCID, CFM_LCID, Lcid, v)
QM_TEXT_GET(int, SubscriptStyle, f.SubscriptStyle)
QM_TEXT_SET(SubscriptStyle, int, CFM_SUBSCRIPT, SubscriptStyle, uint8_t(v))
QM_TEXT_GET(double, Offset, f.Offset / 20.0)
QM_TEXT_SET(Offset, double, CFM_OFFSET, Offset, ToTwips(v))
QM_TEXT_GET(int, Spacing, f.Spacing / 20)
QM_TEXT_SET(Spacing, int, CFM_SPACING, Spacing, v * 20)
QM_TEXT_GET(int, Kerning, f.Kerning / 20)
QM_TEXT_SET(Kerning, int, CFM_KERNING, Kerning, v * 20)
QM_TEXT_GET(int, UnderlineType, f.UnderlineType)
QM_TEXT_SET(UnderlineType, int, CFM_UNDERLINETYPE, UnderlineType, uint8_t(v))
QM_TEXT_GET(int, Animation, f.Animation)
QM_TEXT_SET(Animation, int, CFM_ANIMATION, Animation, v)
QM_TEXT_GET(bool, Bold, f.Bold)
QM_TEXT_SET(Bold, bool, CFM_BOLD, Bold, v)
QM_TEXT_GET(bool, Italic, f.Italic)
QM_TEXT_SET(Italic, bool, CFM_ITALIC, Italic, v)
QM_TEXT_GET(bool, StrikeOut, f.StrikeOut)
QM_TEXT_SET(StrikeOut, bool, CFM_STRIKEOUT, StrikeOut, v)
QM_TEXT_GET(bool, Protected, f.Protected)
QM_TEXT_SET(Protected, bool, CFM_PROTECTED, Protected, v)
QM_TEXT_GET(bool, SmallCaps, f.SmallCaps)
QM_TEXT_SET(SmallCaps, bool, CFM_SMALLCAPS, SmallCaps, v)
QM_TEXT_GET(bool, AllCaps, f.AllCaps)
QM_TEXT_SET(AllCaps, bool, CFM_ALLCAPS, AllCaps, v)
QM_TEXT_GET(bool, Hidden, f.Hidden)
QM_TEXT_SET(Hidden, bool, CFM_HIDDEN, Hidden, v)
QM_TEXT_GET(bool, Outline, f.Outline)
QM_TEXT_SET(Outline, bool, CFM_OUTLINE, Outline, v)
QM_TEXT_GET(bool, Shadow, f.Shadow)
QM_TEXT_SET(Shadow, bool, CFM_SHADOW, Shadow, v)
QM_TEXT_GET(bool, Emboss, f.Emboss)
QM_TEXT_SET(Emboss, bool, CFM_EMBOSS, Emboss, v)
QM_TEXT_GET(bool, Imprint, f.Imprint)
QM_TEXT_SET(Imprint, bool, CFM_IMPRINT, Imprint, v)
QM_TEXT_GET(bool, Link, f.Link)
QM_TEXT_SET(Link, bool, CFM_LINK, Link, v)

#undef QM_TEXT_GET
#undef QM_TEXT_SET

TFontStyles TTextAttributesW::Style() const {
  // Any underline type other than ulNone counts as fsUnderline.
  const TCharFormat f = Read(owner_, type_);
  return (f.Bold ? fsBold : 0) | (f.Italic ? fsItalic : 0) | (f.StrikeOut ? fsStrikeOut : 0) |
         (f.UnderlineType != ulNone ? fsUnderline : 0);
}

void TTextAttributesW::SetStyle(TFontStyles style) {
  // All four fields are written together under one mask, so each flag missing from the set is
  // cleared. fsUnderline always gives ulSingle.
  Change(owner_, type_, CFM_BOLD | CFM_ITALIC | CFM_STRIKEOUT | CFM_UNDERLINETYPE, [&](TCharFormat& f) {
    f.Bold = style & fsBold;
    f.Italic = style & fsItalic;
    f.StrikeOut = style & fsStrikeOut;
    f.UnderlineType = (style & fsUnderline) ? ulSingle : ulNone;
  });
}

TConsistentAttributes TTextAttributesW::ConsistentAttributes() const {
  // Only atSelected is examined; every other type reports an empty set.
  if (type_ != atSelected) return 0;
  uint32_t mask = 0;
  // The returned format is discarded; only the mask that the call fills in is used.
  owner_.Control().SelCharFormat(&mask);
  static constexpr std::pair<uint32_t, TConsistentAttributes> kBits[] = {
      {CFM_BOLD, caBold}, {CFM_COLOR, caColor}, {CFM_FACE, caFace}, {CFM_ITALIC, caItalic},
      {CFM_SIZE, caSize}, {CFM_STRIKEOUT, caStrikeOut}, {CFM_UNDERLINE, caUnderline},
      {CFM_PROTECTED, caProtected}, {CFM_WEIGHT, caWeight}, {CFM_BACKCOLOR, caBackColor},
      {CFM_LCID, caLanguage}, {CFM_SUBSCRIPT, caSubscript}, {CFM_OFFSET, caOffset},
      {CFM_SPACING, caSpacing}, {CFM_KERNING, caKerning}, {CFM_UNDERLINETYPE, caUnderlineType},
      {CFM_ANIMATION, caAnimation}, {CFM_SMALLCAPS, caSmallCaps}, {CFM_ALLCAPS, caAllCaps},
      {CFM_HIDDEN, caHidden}, {CFM_OUTLINE, caOutline}, {CFM_SHADOW, caShadow},
      {CFM_EMBOSS, caEmboss}, {CFM_IMPRINT, caImprint}, {CFM_LINK, caLink}};
  TConsistentAttributes result = 0;
  // An attribute is reported only when every bit of its mask value came back set.
  for (const auto& [bits, member] : kBits)
    if ((mask & bits) == bits) result |= member;
  return result;
}

void TTextAttributesW::Assign(const TTextAttributesW& source) {
  // Assigning an object to itself returns at once without touching the control.
  if (&source == this) return;
  TCharFormat f = Read(source.owner_, source.type_);
  if (f.Color == RichAutoColor && source.Color() != clWindowText) f.Color = uint32_t(source.Color());
  // The whole source format is written under CFM_ALL2, so every field under that mask is replaced
  // in a single call.
  Write(owner_, type_, f, CFM_ALL2);
}

void TTextAttributesW::Assign(const TFont& font) {
  // Face, size, the four style flags and the color change together in one write.
  Change(owner_, type_, CFM_FACE | CFM_SIZE | CFM_BOLD | CFM_ITALIC | CFM_STRIKEOUT | CFM_UNDERLINETYPE | CFM_COLOR,
         [&](TCharFormat& f) {
           f.FaceName = AnsiToWide(font.Name()).substr(0, 31);
           // fpFixed maps to 1 and fpVariable to 2, the same low bits that Pitch() decodes; every
           // other pitch gives 0.
           f.PitchAndFamily = font.Pitch() == fpFixed ? 1 : font.Pitch() == fpVariable ? 2 : 0;
           // Whole points become twips, so a 12-point font stores 240.
           f.Size = font.Size() * 20;
           f.Bold = font.Style() & fsBold;
           f.Italic = font.Style() & fsItalic;
           f.StrikeOut = font.Style() & fsStrikeOut;
           f.UnderlineType = (font.Style() & fsUnderline) ? ulSingle : ulNone;
           // clWindowText becomes the automatic color, matching the way Color() reads it back.
           f.Color = font.Color() == clWindowText ? RichAutoColor : uint32_t(ColorToRGB(font.Color()));
         });
}

void TTextAttributesW::AssignTo(TFont& font) const {
  // Each property is read through its own getter, so the control is queried five times.
  font.SetName(Name());
  font.SetSize(Size());
  font.SetStyle(Style());
  font.SetColor(Color());
  font.SetPitch(Pitch());
}

// --- Paragraph -----------------------------------------------------------------------------------

namespace {

TParaFormat ReadPara(const TCustomRichEditW& owner) { return owner.Control().SelParaFormat(); }

template <class Set>
void ChangePara(TCustomRichEditW& owner, uint32_t mask, Set set) {
  // As with Change, f starts default-constructed and the mask marks the fields that were set.
  TParaFormat f;
  set(f);
  owner.Control().SetParaFormat(f, mask);
}

}  // namespace

int TParaAttributesW::FirstIndent() const {
  const TParaFormat f = ReadPara(owner_);
  // The first line's indent is the sum of both fields: a LeftIndent of 400 and a FirstIndent of
  // -200 read as 10 points.
  return (f.LeftIndent + f.FirstIndent) / 20;
}

void TParaAttributesW::SetFirstIndent(int points) {
  ChangePara(owner_, PFM_STARTINDENT, [&](TParaFormat& f) { f.LeftIndent = points * 20; });
}

// FirstIndent holds the left indent negated: -200 twips read as 10 points, and SetLeftIndent(10)
// stores -200.
int TParaAttributesW::LeftIndent() const { return -ReadPara(owner_).FirstIndent / 20; }

void TParaAttributesW::SetLeftIndent(int points) {
  ChangePara(owner_, PFM_OFFSET, [&](TParaFormat& f) { f.FirstIndent = -points * 20; });
}

int TParaAttributesW::RightIndent() const { return ReadPara(owner_).RightIndent / 20; }

void TParaAttributesW::SetRightIndent(int points) {
  ChangePara(owner_, PFM_RIGHTINDENT, [&](TParaFormat& f) { f.RightIndent = points * 20; });
}

// The division keeps fractions, so 250 twips read as 12.5 points.
double TParaAttributesW::LineSpacing() const { return ReadPara(owner_).LineSpacing / 20.0; }

void TParaAttributesW::SetLineSpacing(double points) {
  // Rule and spacing are written together under PFM_LINESPACING, so the current rule is read first
  // and written back unchanged.
  const int rule = LineSpacingRule();
  ChangePara(owner_, PFM_LINESPACING, [&](TParaFormat& f) {
    f.LineSpacingRule = TRichLineSpacingRule(rule);
    f.LineSpacing = ToTwips(points);
  });
}

int TParaAttributesW::LineSpacingRule() const { return ReadPara(owner_).LineSpacingRule; }

void TParaAttributesW::SetLineSpacingRule(int rule) {
  // The current spacing is likewise kept when only the rule changes. Rules outside 0..5 are
  // clamped, so 9 becomes 5 and -1 becomes 0.
  const int spacing = ReadPara(owner_).LineSpacing;
  ChangePara(owner_, PFM_LINESPACING, [&](TParaFormat& f) {
    f.LineSpacingRule = TRichLineSpacingRule(std::clamp(rule, 0, 5));
    f.LineSpacing = spacing;
  });
}

// Sets the rule and the spacing in one write, with the same clamp and the same rounding.
void TParaAttributesW::SetLineSpacing(int rule, double points) {
  ChangePara(owner_, PFM_LINESPACING, [&](TParaFormat& f) {
    f.LineSpacingRule = TRichLineSpacingRule(std::clamp(rule, 0, 5));
    f.LineSpacing = ToTwips(points);
  });
}

TParaAlignment TParaAttributesW::Alignment() const {
  const int a = ReadPara(owner_).Alignment;
  // Stored alignments 1..4 map to the enum's 0..3, so 3 gives TParaAlignment(2). Any other stored
  // value reads as paLeftJustify.
  return a >= 1 && a <= 4 ? TParaAlignment(a - 1) : paLeftJustify;
}

void TParaAttributesW::SetAlignment(TParaAlignment alignment) {
  // Shifts back the other way: the stored value is the enum value plus one.
  ChangePara(owner_, PFM_ALIGNMENT, [&](TParaFormat& f) { f.Alignment = TRichAlignment(int(alignment) + 1); });
}

int TParaAttributesW::Numbering() const { return ReadPara(owner_).Numbering; }

void TParaAttributesW::SetNumbering(int numbering) {
  // Numbering is clamped to 0..7, so 10 stores 7.
  ChangePara(owner_, PFM_NUMBERING, [&](TParaFormat& f) { f.Numbering = TRichNumbering(std::clamp(numbering, 0, 7)); });
}

int TParaAttributesW::NumberingStart() const { return ReadPara(owner_).NumberingStart; }

void TParaAttributesW::SetNumberingStart(int start) {
  // The start number is written without any clamp.
  ChangePara(owner_, PFM_NUMBERINGSTART, [&](TParaFormat& f) { f.NumberingStart = start; });
}

int TParaAttributesW::NumberingStyle() const { return ReadPara(owner_).NumberingStyle; }

void TParaAttributesW::SetNumberingStyle(int style) {
  // Numbering styles are clamped to 0..3.
  ChangePara(owner_, PFM_NUMBERINGSTYLE,
             [&](TParaFormat& f) { f.NumberingStyle = TRichNumberingStyle(std::clamp(style, 0, 3)); });
}

// Spaces divide as integers, so 250 twips read as 12 points.
int TParaAttributesW::SpaceBefore() const { return ReadPara(owner_).SpaceBefore / 20; }

void TParaAttributesW::SetSpaceBefore(int points) {
  ChangePara(owner_, PFM_SPACEBEFORE, [&](TParaFormat& f) { f.SpaceBefore = points * 20; });
}

int TParaAttributesW::SpaceAfter() const { return ReadPara(owner_).SpaceAfter / 20; }

void TParaAttributesW::SetSpaceAfter(int points) {
  ChangePara(owner_, PFM_SPACEAFTER, [&](TParaFormat& f) { f.SpaceAfter = points * 20; });
}
