/*
 * Translates the rich edit model's character and paragraph formats to and from Qt text formats:
 * each model field is written to a user property of its own, and where Qt has a matching display
 * attribute that is set as well. ApplyCharFormat and ApplyParaFormat write just the fields named
 * in a CFM_ or PFM_ mask; the Read functions rebuild a model format from the stored property, then
 * from Qt's own attribute, then from a default; the Difference functions give the mask of fields
 * in which two model formats differ. Display-only link marking keeps, beside the fields it
 * changes, the values they had before, so StoredCharFormat can hand back the text's own format.
 * Numbering is shown by grouping runs of alike-numbered blocks into QTextLists whose format
 * carries the numbering's kind, start and follower, from which MarkerText builds each marker.
 */
#include "platform/gui/rich_edit/rich_edit_formats.h"

#include <algorithm>

#include <QBrush>
#include <QColor>
#include <QFont>
#include <QList>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextList>
#include <QTextOption>

#include "platform/gui/rich_edit/rich_edit_control.h"

namespace rich_edit {
namespace {

// Character properties.
enum : int {
  // Ids run from UserProperty + 1 to + 29, clear of the paragraph ids that start at + 40.
  PCharset = QTextFormat::UserProperty + 1,
  PPitch,
  PSize,
  PUnderlineType,
  PProtected,
  PLink,
  PLinkTarget,
  PHidden,
  PShadow,
  PEmboss,
  PImprint,
  POutline,
  PSmallCaps,
  PAllCaps,
  PSubscript,
  POffset,
  PSpacing,
  PKerning,
  PAnimation,
  PLcid,
  PColor,
  PBackColor,
  // Display-only link marking: the CFM_ bits it set (0: none), the values it set, and the
  // values the text had before it.
  PAutoLink,
  PAutoColor,
  PAutoUnderline,
  PWasLink,
  PWasLinkTarget,
  PWasColor,
  PWasUnderline,
};

// Paragraph properties.
enum : int {
  // Ids run from UserProperty + 40 to + 53, clear of the list ids at + 60.
  PAlignment = QTextFormat::UserProperty + 40,
  PLeftIndent,
  PFirstIndent,
  PRightIndent,
  PSpaceBefore,
  PSpaceAfter,
  PLineRule,
  PLineSpacing,
  PTabs,
  PNumbering,
  PNumberingStart,
  PNumberingStyle,
  PNumberingTab,
  PPageBreak,
};

// List properties: the numbering kind, start and follower the list's markers show.
enum : int { PListKind = QTextFormat::UserProperty + 60, PListStart, PListFollower };

// Model colours keep red in the low byte, then green, then blue: 0x0000FF gives full red.
QColor ToQColor(uint32_t rgb) { return QColor(rgb & 0xFF, (rgb >> 8) & 0xFF, (rgb >> 16) & 0xFF); }

// Qt has fewer underline styles: long dashes show as dashes, the three wave kinds as one wave, and
// any other type as a single line; the exact type stays in PUnderlineType.
QTextCharFormat::UnderlineStyle QtUnderline(uint8_t type) {
  switch (type) {
    case ulNone: return QTextCharFormat::NoUnderline;
    case ulDotted: return QTextCharFormat::DotLine;
    case ulDash: case ulLongDash: return QTextCharFormat::DashUnderline;
    case ulDashDot: return QTextCharFormat::DashDotLine;
    case ulDashDotDot: return QTextCharFormat::DashDotDotLine;
    case ulWave: case ulDoubleWave: case ulHeavyWave: return QTextCharFormat::WaveUnderline;
    default: return QTextCharFormat::SingleUnderline;
  }
}

// An absent property reads as the fallback rather than as Qt's zero or false, which is what lets
// ReadCharFormat tell an unset field from one set to zero.
int IntProperty(const QTextFormat& f, int id, int fallback) {
  return f.hasProperty(id) ? f.intProperty(id) : fallback;
}
bool BoolProperty(const QTextFormat& f, int id, bool fallback) {
  return f.hasProperty(id) ? f.boolProperty(id) : fallback;
}

// All caps wins over small caps; both stored flags are read, so setting one never loses the other.
void ShowCapitalization(QTextCharFormat& t) {
  const bool all = t.boolProperty(PAllCaps), small = t.boolProperty(PSmallCaps);
  t.setFontCapitalization(all ? QFont::AllUppercase : small ? QFont::SmallCaps : QFont::MixedCase);
}

// Hidden text takes next to no room and shows nothing; shown again, it gets its size, colour
// and spacing back.
void ShowHidden(QTextCharFormat& t, uint32_t mask) {
  if (t.boolProperty(PHidden)) {
    t.setFontPointSize(0.1);
    t.setForeground(Qt::transparent);
    t.setFontLetterSpacingType(QFont::AbsoluteSpacing);
    t.setFontLetterSpacing(0);
    return;
  }
  // Text that was not just unhidden keeps what the setters in ApplyCharFormat gave it; a
  // CFM_HIDDEN change to shown text must undo the collapsed size, transparent colour and zero
  // spacing from the stored properties.
  if (!(mask & CFM_HIDDEN)) return;
  // A stored size of 240 twips shows at 12 pt; a non-positive size also shows at 12 pt.
  if (t.hasProperty(PSize)) t.setFontPointSize(t.intProperty(PSize) > 0 ? t.intProperty(PSize) / 20.0 : 12.0);
  // An absent PColor counts as the automatic colour, shown by clearing the foreground.
  const uint32_t color = t.hasProperty(PColor) ? uint32_t(t.property(PColor).toUInt()) : RichAutoColor;
  if (color == RichAutoColor) t.clearForeground(); else t.setForeground(ToQColor(color));
  if (t.hasProperty(PSpacing)) t.setFontLetterSpacing(TwipsToPixels(t.intProperty(PSpacing)));
}

// Qt's baseline offset is a percentage of the font height: an offset of 60 twips on a 240-twip
// size gives 25, and a non-positive size counts as 240.
void SetBaselineOffset(QTextCharFormat& t, int offset, int size) {
  if (offset == 0) t.setBaselineOffset(0);
  else t.setBaselineOffset(100.0 * offset / (size > 0 ? size : 240));
}

}  // namespace

// Each masked field is first stored in its own property, then shown where Qt can; properties
// outside the mask keep whatever `t` held, so this merges into an existing format.
void ApplyCharFormat(QTextCharFormat& t, const TCharFormat& f, uint32_t mask) {
  if (mask & CFM_FACE) {
    // An empty face name clears both family properties, so the text falls back to the document's
    // font.
    if (f.FaceName.empty()) {
      t.clearProperty(QTextFormat::FontFamilies);  // the document's font
      t.clearProperty(QTextFormat::FontFamily);
    } else {
      t.setFontFamilies(QStringList{QString::fromStdU16String(f.FaceName)});
    }
    t.setProperty(PPitch, f.PitchAndFamily);
    // Fixed pitch when the low two bits of PitchAndFamily equal 1.
    t.setFontFixedPitch((f.PitchAndFamily & 3) == 1);
  }
  if (mask & CFM_CHARSET) t.setProperty(PCharset, f.Charset);
  if (mask & CFM_SIZE) {
    t.setProperty(PSize, f.Size);
    t.setFontPointSize(f.Size > 0 ? f.Size / 20.0 : 12.0);
  }
  // An explicit weight wins over bold and is clamped to 1..1000; with Weight 0, bold gives 700 and
  // plain 400. CFM_BOLD alone switches between Qt's Bold and Normal.
  if (mask & CFM_WEIGHT) t.setFontWeight(f.Weight > 0 ? std::clamp(f.Weight, 1, 1000) : f.Bold ? 700 : 400);
  else if (mask & CFM_BOLD) t.setFontWeight(f.Bold ? QFont::Bold : QFont::Normal);
  if (mask & CFM_ITALIC) t.setFontItalic(f.Italic);
  // Either bit writes the whole underline type, the stored one and the shown style together.
  if (mask & (CFM_UNDERLINE | CFM_UNDERLINETYPE)) {
    t.setProperty(PUnderlineType, int(f.UnderlineType));
    t.setUnderlineStyle(QtUnderline(f.UnderlineType));
  }
  if (mask & CFM_STRIKEOUT) t.setFontStrikeOut(f.StrikeOut);
  // The automatic colours are an empty brush, not an absent one: a format merged over text
  // must take the text's own colour away.
  if (mask & CFM_COLOR) {
    t.setProperty(PColor, uint(f.Color));
    t.setForeground(f.Color == RichAutoColor ? QBrush() : QBrush(ToQColor(f.Color)));
  }
  if (mask & CFM_BACKCOLOR) {
    t.setProperty(PBackColor, uint(f.BackColor));
    t.setBackground(f.BackColor == RichAutoColor ? QBrush() : QBrush(ToQColor(f.BackColor)));
  }
  if (mask & CFM_PROTECTED) t.setProperty(PProtected, f.Protected);
  if (mask & CFM_LINK) {
    t.setProperty(PLink, f.Link);
    t.setProperty(PLinkTarget, QString::fromStdU16String(f.LinkTarget));
    t.setProperty(PAutoLink, 0);  // a link set as a format is the text's own
  }
  if (mask & CFM_HIDDEN) t.setProperty(PHidden, f.Hidden);
  if (mask & CFM_SHADOW) t.setProperty(PShadow, f.Shadow);
  if (mask & CFM_EMBOSS) t.setProperty(PEmboss, f.Emboss);
  if (mask & CFM_IMPRINT) t.setProperty(PImprint, f.Imprint);
  if (mask & CFM_OUTLINE) {
    t.setProperty(POutline, f.Outline);
    // Outlined text is drawn with a black pen; turning it off removes the pen property.
    if (f.Outline) t.setTextOutline(QPen(Qt::black)); else t.clearProperty(QTextFormat::TextOutline);
  }
  if (mask & CFM_SMALLCAPS) { t.setProperty(PSmallCaps, f.SmallCaps); ShowCapitalization(t); }
  if (mask & CFM_ALLCAPS) { t.setProperty(PAllCaps, f.AllCaps); ShowCapitalization(t); }
  if (mask & CFM_SUBSCRIPT) {
    t.setProperty(PSubscript, int(f.SubscriptStyle));
    // SubscriptStyle 1 lowers, 2 raises, any other value keeps the normal baseline.
    t.setVerticalAlignment(f.SubscriptStyle == 1   ? QTextCharFormat::AlignSubScript
                           : f.SubscriptStyle == 2 ? QTextCharFormat::AlignSuperScript
                                                   : QTextCharFormat::AlignNormal);
  }
  if (mask & CFM_OFFSET) t.setProperty(POffset, f.Offset);
  // The shift needs both offset and size; with one of them missing from the mask the shown shift
  // is left as it was, and ShowOffset can recompute it from the stored properties.
  if ((mask & CFM_OFFSET) && (mask & CFM_SIZE)) SetBaselineOffset(t, f.Offset, f.Size);
  if (mask & CFM_SPACING) {
    t.setProperty(PSpacing, f.Spacing);
    t.setFontLetterSpacingType(QFont::AbsoluteSpacing);
    // Spacing is in twips and shown as absolute pixels: 30 twips gives 2 px.
    t.setFontLetterSpacing(TwipsToPixels(f.Spacing));
  }
  if (mask & CFM_KERNING) {
    t.setProperty(PKerning, f.Kerning);
    // Any positive kerning value turns Qt kerning on; the value itself lives in PKerning.
    t.setFontKerning(f.Kerning > 0);
  }
  if (mask & CFM_ANIMATION) t.setProperty(PAnimation, f.Animation);
  if (mask & CFM_LCID) t.setProperty(PLcid, uint(f.Lcid));
  // Runs last so hidden text's collapsed display overrides the size, colour and spacing just set:
  // a size change on hidden text stores the new size in PSize yet still shows 0.1 pt.
  if (mask & (CFM_HIDDEN | CFM_SIZE | CFM_COLOR | CFM_SPACING)) ShowHidden(t, mask);
}

TCharFormat ReadCharFormat(const QTextCharFormat& s, const TCharFormat& d) {
  TCharFormat f;
  if (s.hasProperty(QTextFormat::FontFamilies)) {
    const QStringList families = s.fontFamilies().toStringList();
    // Just the first family counts; an empty list reads as the default face.
    f.FaceName = families.isEmpty() ? d.FaceName : families.front().toStdU16String();
  } else {
    f.FaceName = d.FaceName;
  }
  f.PitchAndFamily = IntProperty(s, PPitch, d.PitchAndFamily);
  f.Charset = IntProperty(s, PCharset, d.Charset);
  // Without PSize, Qt's point size is converted back to twips: 11.5 pt gives 230.
  f.Size = s.hasProperty(PSize) ? s.intProperty(PSize)
           : s.hasProperty(QTextFormat::FontPointSize) ? qRound(s.fontPointSize() * 20)
                                                       : d.Size;
  if (s.hasProperty(QTextFormat::FontWeight)) {
    const int weight = s.fontWeight();
    // Qt weights from DemiBold (600) up count as bold, and the weight is kept only when it differs
    // from the plain value for that boldness: 700 reads as Bold with Weight 0, 600 as Bold with
    // Weight 600, 300 as not bold with Weight 300.
    f.Bold = weight >= QFont::DemiBold;
    f.Weight = weight == (f.Bold ? QFont::Bold : QFont::Normal) ? 0 : weight;
  } else {
    f.Bold = d.Bold;
    f.Weight = d.Weight;
  }
  f.Italic = BoolProperty(s, QTextFormat::FontItalic, d.Italic);
  // Without PUnderlineType, any Qt underline reads as type 1 and none as 0.
  f.UnderlineType = uint8_t(IntProperty(s, PUnderlineType,
      s.hasProperty(QTextFormat::TextUnderlineStyle)
          ? (s.underlineStyle() == QTextCharFormat::NoUnderline ? 0 : 1) : d.UnderlineType));
  f.StrikeOut = BoolProperty(s, QTextFormat::FontStrikeOut, d.StrikeOut);
  // Colours come from the stored property or the default; a Qt brush alone is not read back.
  f.Color = s.hasProperty(PColor) ? uint32_t(s.property(PColor).toUInt()) : d.Color;
  f.BackColor = s.hasProperty(PBackColor) ? uint32_t(s.property(PBackColor).toUInt()) : d.BackColor;
  f.Protected = BoolProperty(s, PProtected, d.Protected);
  f.Link = BoolProperty(s, PLink, d.Link);
  f.LinkTarget = s.hasProperty(PLinkTarget) ? s.stringProperty(PLinkTarget).toStdU16String() : d.LinkTarget;
  f.Hidden = BoolProperty(s, PHidden, d.Hidden);
  f.Shadow = BoolProperty(s, PShadow, d.Shadow);
  f.Emboss = BoolProperty(s, PEmboss, d.Emboss);
  f.Imprint = BoolProperty(s, PImprint, d.Imprint);
  f.Outline = BoolProperty(s, POutline, d.Outline);
  f.SmallCaps = BoolProperty(s, PSmallCaps, d.SmallCaps);
  f.AllCaps = BoolProperty(s, PAllCaps, d.AllCaps);
  f.SubscriptStyle = uint8_t(IntProperty(s, PSubscript, d.SubscriptStyle));
  f.Offset = IntProperty(s, POffset, d.Offset);
  f.Spacing = IntProperty(s, PSpacing, d.Spacing);
  f.Kerning = IntProperty(s, PKerning, d.Kerning);
  f.Animation = IntProperty(s, PAnimation, d.Animation);
  f.Lcid = s.hasProperty(PLcid) ? LCID(s.property(PLcid).toUInt()) : d.Lcid;
  return f;
}

// The size comes from PSize, else Qt's point size in twips, else 240; an absent offset reads as 0
// and resets the baseline.
void ShowOffset(QTextCharFormat& format) {
  const int size = format.hasProperty(PSize) ? format.intProperty(PSize)
                   : format.hasProperty(QTextFormat::FontPointSize) ? qRound(format.fontPointSize() * 20)
                                                                   : 240;
  SetBaselineOffset(format, format.intProperty(POffset), size);
}

// Builds the CFM_ bits the marking touches, the link always and colour or underline when `change`
// sets them, and copies their new values into PAutoColor and PAutoUnderline so StoredCharFormat
// can later tell whether the text still shows the marking's value.
void MarkAutoLink(QTextCharFormat& change, const QTextCharFormat& current, const TCharFormat& defaults) {
  uint32_t fields = CFM_LINK;
  if (change.hasProperty(PColor)) {
    fields |= CFM_COLOR;
    change.setProperty(PAutoColor, change.property(PColor));
  }
  if (change.hasProperty(PUnderlineType)) {
    fields |= CFM_UNDERLINETYPE;
    change.setProperty(PAutoUnderline, change.property(PUnderlineType));
  }
  // The pre-marking values are recorded just when the text is not marked yet; marking marked text
  // adds its bits to the old ones and keeps the earlier record, so the text's own values are not
  // overwritten by an earlier marking's.
  const uint32_t marked = current.property(PAutoLink).toUInt();
  if (marked == 0) {
    // Unmarked text reads as its own format here, so ReadCharFormat suffices.
    const TCharFormat was = ReadCharFormat(current, defaults);
    change.setProperty(PWasLink, was.Link);
    change.setProperty(PWasLinkTarget, QString::fromStdU16String(was.LinkTarget));
    change.setProperty(PWasColor, uint(was.Color));
    change.setProperty(PWasUnderline, int(was.UnderlineType));
  }
  change.setProperty(PAutoLink, uint(fields | marked));
}

// An absent PAutoLink reads as 0, which counts as unmarked.
bool IsAutoLink(const QTextCharFormat& format) { return format.property(PAutoLink).toUInt() != 0; }

// Undoes the marking field by field, and a field only while it still holds the marking's value:
// colour changed to blue after the marking stays blue as the text's own.
TCharFormat StoredCharFormat(const QTextCharFormat& source, const TCharFormat& defaults) {
  TCharFormat f = ReadCharFormat(source, defaults);
  const uint32_t marked = source.property(PAutoLink).toUInt();
  if (marked == 0) return f;
  // The link attribute and target return only while the text is still a link.
  if ((marked & CFM_LINK) && f.Link) {
    f.Link = source.boolProperty(PWasLink);
    f.LinkTarget = source.stringProperty(PWasLinkTarget).toStdU16String();
  }
  if ((marked & CFM_COLOR) && f.Color == source.property(PAutoColor).toUInt())
    f.Color = uint32_t(source.property(PWasColor).toUInt());
  if ((marked & CFM_UNDERLINETYPE) && f.UnderlineType == source.intProperty(PAutoUnderline))
    f.UnderlineType = uint8_t(source.intProperty(PWasUnderline));
  return f;
}

uint32_t CharFormatDifference(const TCharFormat& a, const TCharFormat& b) {
  uint32_t m = 0;
  if (a.FaceName != b.FaceName || a.PitchAndFamily != b.PitchAndFamily) m |= CFM_FACE;
  if (a.Charset != b.Charset) m |= CFM_CHARSET;
  if (a.Size != b.Size) m |= CFM_SIZE;
  // A bold change marks CFM_WEIGHT too; ApplyCharFormat then takes the weight path, which still
  // gives 700 or 400 from Bold when Weight is 0.
  if (a.Bold != b.Bold) m |= CFM_BOLD | CFM_WEIGHT;
  if (a.Weight != b.Weight) m |= CFM_WEIGHT;
  if (a.Italic != b.Italic) m |= CFM_ITALIC;
  // Turning underline on or off sets CFM_UNDERLINE; a change between two non-zero types sets just
  // CFM_UNDERLINETYPE.
  if ((a.UnderlineType != 0) != (b.UnderlineType != 0)) m |= CFM_UNDERLINE;
  if (a.UnderlineType != b.UnderlineType) m |= CFM_UNDERLINETYPE;
  if (a.StrikeOut != b.StrikeOut) m |= CFM_STRIKEOUT;
  if (a.Color != b.Color) m |= CFM_COLOR;
  if (a.BackColor != b.BackColor) m |= CFM_BACKCOLOR;
  if (a.Protected != b.Protected) m |= CFM_PROTECTED;
  if (a.Link != b.Link || a.LinkTarget != b.LinkTarget) m |= CFM_LINK;
  if (a.Hidden != b.Hidden) m |= CFM_HIDDEN;
  if (a.Shadow != b.Shadow) m |= CFM_SHADOW;
  if (a.Emboss != b.Emboss) m |= CFM_EMBOSS;
  if (a.Imprint != b.Imprint) m |= CFM_IMPRINT;
  if (a.Outline != b.Outline) m |= CFM_OUTLINE;
  if (a.SmallCaps != b.SmallCaps) m |= CFM_SMALLCAPS;
  if (a.AllCaps != b.AllCaps) m |= CFM_ALLCAPS;
  if (a.SubscriptStyle != b.SubscriptStyle) m |= CFM_SUBSCRIPT;
  if (a.Offset != b.Offset) m |= CFM_OFFSET;
  if (a.Spacing != b.Spacing) m |= CFM_SPACING;
  if (a.Kerning != b.Kerning) m |= CFM_KERNING;
  if (a.Animation != b.Animation) m |= CFM_ANIMATION;
  if (a.Lcid != b.Lcid) m |= CFM_LCID;
  return m;
}

// Lengths are stored in twips and shown in pixels at 15 twips per pixel, so ReadParaFormat can
// recover the exact twips.
void ApplyParaFormat(QTextBlockFormat& t, const TParaFormat& f, uint32_t mask) {
  if (mask & PFM_ALIGNMENT) {
    t.setProperty(PAlignment, int(f.Alignment));
    t.setAlignment(f.Alignment == raRight    ? Qt::AlignRight
                   : f.Alignment == raCenter ? Qt::AlignHCenter
                   : f.Alignment == raJustify ? Qt::AlignJustify
                                              : Qt::AlignLeft);
  }
  // Either bit writes both indents, as Qt's text indent, like FirstIndent, is measured from the
  // left margin.
  if (mask & (PFM_STARTINDENT | PFM_OFFSET)) {
    t.setProperty(PLeftIndent, f.LeftIndent);
    t.setProperty(PFirstIndent, f.FirstIndent);
    t.setLeftMargin(TwipsToPixels(f.LeftIndent));
    t.setTextIndent(TwipsToPixels(f.FirstIndent));
  }
  if (mask & PFM_RIGHTINDENT) {
    t.setProperty(PRightIndent, f.RightIndent);
    t.setRightMargin(TwipsToPixels(f.RightIndent));
  }
  if (mask & PFM_SPACEBEFORE) {
    t.setProperty(PSpaceBefore, f.SpaceBefore);
    t.setTopMargin(TwipsToPixels(f.SpaceBefore));
  }
  if (mask & PFM_SPACEAFTER) {
    t.setProperty(PSpaceAfter, f.SpaceAfter);
    t.setBottomMargin(TwipsToPixels(f.SpaceAfter));
  }
  if (mask & PFM_LINESPACING) {
    t.setProperty(PLineRule, int(f.LineSpacingRule));
    t.setProperty(PLineSpacing, f.LineSpacing);
    switch (f.LineSpacingRule) {
      // lsMultiple takes LineSpacing times 5 as a percentage: 30 gives 150%.
      case lsOneAndHalf: t.setLineHeight(150, QTextBlockFormat::ProportionalHeight); break;
      case lsDouble: t.setLineHeight(200, QTextBlockFormat::ProportionalHeight); break;
      case lsAtLeast: t.setLineHeight(TwipsToPixels(f.LineSpacing), QTextBlockFormat::MinimumHeight); break;
      case lsExactly: t.setLineHeight(TwipsToPixels(f.LineSpacing), QTextBlockFormat::FixedHeight); break;
      case lsMultiple: t.setLineHeight(f.LineSpacing * 5.0, QTextBlockFormat::ProportionalHeight); break;
      default: t.setLineHeight(100, QTextBlockFormat::SingleHeight); break;
    }
  }
  // Tabs are stored as flat triples of position, alignment and leader, so two stops give six
  // values; alignment 3 is a delimiter tab aligned on '.'.
  if (mask & PFM_TABSTOPS) {
    QVariantList encoded;
    QList<QTextOption::Tab> shown;
    for (const TTabStop& tab : f.Tabs) {
      encoded << QVariant(tab.Position) << QVariant(int(tab.Alignment)) << QVariant(int(tab.Leader));
      const QTextOption::TabType type = tab.Alignment == 1   ? QTextOption::CenterTab
                                        : tab.Alignment == 2 ? QTextOption::RightTab
                                        : tab.Alignment == 3 ? QTextOption::DelimiterTab
                                                             : QTextOption::LeftTab;
      // A stop at 1440 twips shows at 96 px.
      shown << QTextOption::Tab(TwipsToPixels(tab.Position), type, tab.Alignment == 3 ? QChar('.') : QChar());
    }
    t.setProperty(PTabs, encoded);
    t.setTabPositions(shown);
  }
  if (mask & PFM_NUMBERING) t.setProperty(PNumbering, int(f.Numbering));
  if (mask & PFM_NUMBERINGSTART) t.setProperty(PNumberingStart, f.NumberingStart);
  if (mask & PFM_NUMBERINGSTYLE) t.setProperty(PNumberingStyle, int(f.NumberingStyle));
  if (mask & PFM_NUMBERINGTAB) t.setProperty(PNumberingTab, f.NumberingTab);
  if (mask & PFM_PAGEBREAKBEFORE) {
    t.setProperty(PPageBreak, f.PageBreakBefore);
    t.setPageBreakPolicy(f.PageBreakBefore ? QTextFormat::PageBreak_AlwaysBefore : QTextFormat::PageBreak_Auto);
  }
}

TParaFormat ReadParaFormat(const QTextBlockFormat& s) {
  TParaFormat f;
  // Without either alignment, TParaFormat's default alignment remains.
  if (s.hasProperty(PAlignment)) {
    f.Alignment = TRichAlignment(s.intProperty(PAlignment));
  } else if (s.hasProperty(QTextFormat::BlockAlignment)) {
    // Just the horizontal bits count; vertical alignment never changes the result.
    const Qt::Alignment a = s.alignment() & Qt::AlignHorizontal_Mask;
    f.Alignment = (a & Qt::AlignJustify) == Qt::AlignJustify ? raJustify
                  : (a & Qt::AlignHCenter)                   ? raCenter
                  : (a & Qt::AlignRight)                     ? raRight
                                                             : raLeft;
  }
  // Without the stored property, Qt's pixels convert back to twips: a 48 px margin reads as 720.
  f.LeftIndent = IntProperty(s, PLeftIndent, qRound(s.leftMargin() * 15));
  f.FirstIndent = IntProperty(s, PFirstIndent, qRound(s.textIndent() * 15));
  f.RightIndent = IntProperty(s, PRightIndent, qRound(s.rightMargin() * 15));
  f.SpaceBefore = IntProperty(s, PSpaceBefore, qRound(s.topMargin() * 15));
  f.SpaceAfter = IntProperty(s, PSpaceAfter, qRound(s.bottomMargin() * 15));
  f.LineSpacingRule = TRichLineSpacingRule(IntProperty(s, PLineRule, lsSingle));
  f.LineSpacing = IntProperty(s, PLineSpacing, 0);
  const QVariantList tabs = s.property(PTabs).toList();
  // Reads whole triples; an incomplete trailing group is dropped.
  for (qsizetype i = 0; i + 2 < tabs.size(); i += 3)
    f.Tabs.push_back({tabs[i].toInt(), uint8_t(tabs[i + 1].toInt()), uint8_t(tabs[i + 2].toInt())});
  f.Numbering = TRichNumbering(IntProperty(s, PNumbering, nkNone));
  f.NumberingStart = IntProperty(s, PNumberingStart, 0);
  f.NumberingStyle = TRichNumberingStyle(IntProperty(s, PNumberingStyle, nsParen));
  f.NumberingTab = IntProperty(s, PNumberingTab, 0);
  f.PageBreakBefore = BoolProperty(s, PPageBreak, false);
  return f;
}

void ShowNumbering(QTextDocument& document, int first, int last) {
  // A negative `first` starts at block 0; the loop stops after `last` or at the document's end.
  QTextBlock block = document.findBlockByNumber(std::max(0, first));
  for (; block.isValid() && block.blockNumber() <= last; block = block.next()) {
    const TParaFormat f = ReadParaFormat(block.blockFormat());
    // The list only groups the paragraphs numbered alike in a row: the markers are ours, from
    // the numbering's own kind, start and follower (Qt counts neither from a start nor in
    // Cyrillic letters), and they stand in the paragraph's own indents.
    QTextListFormat list;
    if (f.Numbering != nkNone) {
      list.setStyle(f.Numbering == nkBullet ? QTextListFormat::ListDisc : QTextListFormat::ListDecimal);
      list.setIndent(0);
      list.setProperty(PListKind, int(f.Numbering));
      if (f.Numbering != nkBullet) {
        list.setProperty(PListStart, f.NumberingStart);
        list.setProperty(PListFollower, int(f.NumberingStyle));
      }
    }
    // A block already in an equal list is left alone; list formats compare every property, so a
    // different start or follower means a different list.
    QTextList* current = block.textList();
    if (current && current->format() == list) continue;
    if (current) current->remove(block);
    // Without numbering the style stays undefined, and the block just taken out stays out of any
    // list.
    if (list.style() == QTextListFormat::ListStyleUndefined) continue;
    // Joining the previous block's list makes a run of alike-numbered paragraphs one list, so item
    // numbers count along it; otherwise the block starts a new list.
    QTextList* previous = block.previous().isValid() ? block.previous().textList() : nullptr;
    if (previous && previous->format() == list) previous->add(block);
    else QTextCursor(block).createList(list);
  }
}

std::u16string NumberText(TRichNumbering kind, int start, int index) {
  if (kind == nkCharSequence) {
    // For a character sequence a positive start is the first character's code, else 0x0430; the
    // index is added and capped at 0xFFFD.
    const int first = start > 0 ? start : 0x0430;
    return std::u16string(1, char16_t(std::min(first + index, 0xFFFD)));
  }
  // A start below 1 counts from 1.
  const int n = std::max(start, 1) + index;
  switch (kind) {
    case nkLowerLetter:
    case nkUpperLetter:  // a to z, then aa to zz, aaa...
      // n = 1 gives "a", 26 gives "z", 27 "aa", 28 "bb": the letter repeats once per completed
      // round of 26.
      return std::u16string(size_t((n - 1) / 26 + 1), char16_t((kind == nkLowerLetter ? u'a' : u'A') + (n - 1) % 26));
    case nkLowerRoman:
    case nkUpperRoman: {
      // Numbers above 3999 fall through to decimal digits.
      if (n > 3999) break;
      static constexpr struct { int value; const char16_t* digits; } kRoman[] = {
          {1000, u"m"}, {900, u"cm"}, {500, u"d"}, {400, u"cd"}, {100, u"c"}, {90, u"xc"}, {50, u"l"},
          {40, u"xl"}, {10, u"x"}, {9, u"ix"}, {5, u"v"}, {4, u"iv"}, {1, u"i"}};
      std::u16string text;
      int rest = n;
      // Greedy from the largest value: 14 gives "x" then "iv", "xiv".
      for (const auto& r : kRoman)
        for (; rest >= r.value; rest -= r.value) text += r.digits;
      if (kind == nkUpperRoman)
        for (char16_t& c : text) c = char16_t(c - u'a' + u'A');
      return text;
    }
    default: break;
  }
  // Every other kind, and roman beyond range, shows decimal digits.
  const std::string digits = std::to_string(n);
  return std::u16string(digits.begin(), digits.end());
}

QString MarkerText(const QTextBlock& block) {
  const QTextList* list = block.textList();
  if (!list) return {};
  const QTextListFormat f = list->format();
  const auto kind = TRichNumbering(f.intProperty(PListKind));
  if (kind == nkBullet) return QString(QChar(0x2022));
  // itemNumber counts from 0 within the list, so the third item of a decimal list starting at 1
  // gives "3".
  const QString number = QString::fromStdU16String(NumberText(kind, f.intProperty(PListStart), list->itemNumber(block)));
  // Follower choice for item 3: nsPeriod "3.", nsParens "(3)", nsPlain "3", anything else "3)".
  switch (TRichNumberingStyle(f.intProperty(PListFollower))) {
    case nsPeriod: return number + '.';
    case nsParens: return '(' + number + ')';
    case nsPlain: return number;
    default: return number + ')';
  }
}

uint32_t ParaFormatDifference(const TParaFormat& a, const TParaFormat& b) {
  uint32_t m = 0;
  if (a.Alignment != b.Alignment) m |= PFM_ALIGNMENT;
  // The start indent is where the first line begins: left 720 with first -360 and left 360 with
  // first 0 both start at 360, so only PFM_OFFSET is set.
  if (a.LeftIndent + a.FirstIndent != b.LeftIndent + b.FirstIndent) m |= PFM_STARTINDENT;
  if (a.FirstIndent != b.FirstIndent) m |= PFM_OFFSET;
  if (a.RightIndent != b.RightIndent) m |= PFM_RIGHTINDENT;
  if (a.SpaceBefore != b.SpaceBefore) m |= PFM_SPACEBEFORE;
  if (a.SpaceAfter != b.SpaceAfter) m |= PFM_SPACEAFTER;
  if (a.LineSpacingRule != b.LineSpacingRule || a.LineSpacing != b.LineSpacing) m |= PFM_LINESPACING;
  if (a.Tabs != b.Tabs) m |= PFM_TABSTOPS;
  if (a.Numbering != b.Numbering) m |= PFM_NUMBERING;
  if (a.NumberingStart != b.NumberingStart) m |= PFM_NUMBERINGSTART;
  if (a.NumberingStyle != b.NumberingStyle) m |= PFM_NUMBERINGSTYLE;
  if (a.NumberingTab != b.NumberingTab) m |= PFM_NUMBERINGTAB;
  if (a.PageBreakBefore != b.PageBreakBefore) m |= PFM_PAGEBREAKBEFORE;
  return m;
}

}  // namespace rich_edit
