/*
 * Turns a TRichDocument into RTF text. WriteRtf makes one RtfWriter, whose Write first collects
 * the font and colour tables from the kept RTF entries, every run and every paragraph mark, then
 * writes the header and then each paragraph in turn: its format, its runs, and its paragraph, cell
 * or row end. Runs of a link with one target become one HYPERLINK field, and each table row gets a
 * row definition before its first paragraph. Character format is written only when it changes:
 * current_ holds the format last written, and a field saves and restores it around its own group.
 * All output goes into one string, which is moved out at the end.
 */
#include "platform/rtf_writer.h"

#include <algorithm>
#include <cstdint>
#include <map>
#include <optional>
#include <set>
#include <string_view>
#include <tuple>
#include <unordered_map>
#include <vector>

#include "platform/code_pages.h"
#include "platform/exceptions.h"

namespace {

// Progress is reported after every 1024th paragraph, when p + 1 is a multiple of this.
constexpr std::size_t kProgressParagraphs = 1024;
// Only the first 32 tab stops of a paragraph are written; the rest are dropped.
constexpr std::size_t kMaxTabStops = 32;
constexpr char kHexDigits[] = "0123456789abcdef";

using FontKey = std::tuple<std::u16string, int, int>;  // face name, character set, pitch/family

// The byte of each character in a single-byte code page, for the fallbacks after \u.
class FallbackTable {
public:
  // Converts each byte from 0x80 to 0xFF on its own and keeps only those that give exactly one
  // UTF-16 unit. If two bytes give the same character, the lower byte wins. An unsupported code
  // page leaves the table empty, so Find gives -1 and every fallback becomes '?'. A conversion
  // error stops the scan but keeps the bytes found so far.
  explicit FallbackTable(unsigned codePage) {
    if (!IsCodePageSupported(codePage)) return;
    for (int b = 0x80; b < 0x100; ++b) {
      try {
        std::u16string wide = AnsiToWide(std::string(1, static_cast<char>(b)), codePage);
        if (wide.size() == 1) bytes_.emplace(wide[0], static_cast<unsigned char>(b));
      } catch (const EConvertError&) {
        return;
      }
    }
  }
  // The byte for `ch`, or -1.
  int Find(char16_t ch) const {
    auto it = bytes_.find(ch);
    return it == bytes_.end() ? -1 : it->second;
  }

private:
  std::unordered_map<char16_t, unsigned char> bytes_;
};

// Divides and rounds halves away from zero, then clamps the result so that it fits an int: 15/10
// gives 2, 14/10 gives 1, -15/10 gives -2.
int RoundDiv(long long value, int divisor) {
  long long q = value >= 0 ? (value + divisor / 2) / divisor : -((-value + divisor / 2) / divisor);
  return static_cast<int>(std::clamp<long long>(q, -2000000000LL, 2000000000LL));
}

class RtfWriter {
public:
  // The option's code page wins when it is nonzero, else the document's; CP_ACP is turned into the
  // system code page, so \ansicpg and the fallbacks always name a real page.
  RtfWriter(const TRichDocument& doc, const TRtfWriteOptions& options)
      : doc_(doc), options_(options),
        codePage_(options.CodePage ? options.CodePage : doc.CodePage) {
    if (codePage_ == CP_ACP) codePage_ = SystemCodePage();
  }

  std::string Write();

private:
  // Both references must outlive the writer; WriteRtf keeps it to one expression.
  const TRichDocument& doc_;
  const TRtfWriteOptions& options_;
  unsigned codePage_;
  std::string out_;
  // Maps a font to its number in \fonttbl; when a key occurs twice, the first number stays.
  std::map<FontKey, int> fontIndex_;
  // Keeps the font table's order.
  std::vector<std::pair<int, FontKey>> fonts_;  // the font table: numbers and fonts
  int nextFont_ = 0;                            // the lowest number our next font may take
  std::set<int> keptFonts_;                     // numbers the kept fonts have
  // Maps a colour's low 24 bits to its number in \colortbl, counted from 1, because entry 0 is the
  // auto colour.
  std::unordered_map<std::uint32_t, int> colorIndex_;
  // Entry i is colour number i + 1; RichAutoColor entries are kept numbers with no colour and are
  // written as empty entries.
  std::vector<std::uint32_t> colors_;
  std::map<unsigned, FallbackTable> fallbacks_;
  // Empty until the first format is written, so the first EnsureFormat always writes.
  std::optional<TCharFormat> current_;  // the format in effect, when one was written
  // Set only when some paragraph is bulleted.
  int bulletFont_ = 0;                  // the symbol font of bullets

  // Pitch and family 0x12 is written by Header as \froman\fprq2.
  static TCharFormat SymbolFont() {
    TCharFormat format;
    format.FaceName = u"Symbol";
    format.Charset = 2;
    format.PitchAndFamily = 0x12;
    return format;
  }
  void CollectTables();
  void AddFont(const TCharFormat& format);
  void AddColor(std::uint32_t color);
  int FontOf(const TCharFormat& format) const;
  unsigned FontCodePage(const TCharFormat& format) const {
    return CharsetCodePage(format.Charset, codePage_);
  }
  const FallbackTable& Fallback(unsigned codePage);

  // No delimiter is added after the word or number, so the caller must end a run of words with a
  // blank or something else that cannot extend the last word.
  void Word(std::string_view word) { out_ += word; }
  void Word(std::string_view word, long long value) {
    out_ += word;
    out_ += std::to_string(value);
  }
  void Text(std::u16string_view text, unsigned codePage);
  void Bytes(std::string_view bytes);
  void Hex(std::string_view bytes);
  void Header();
  void ParagraphFormat(const TParaFormat& format);
  // The definition of the table row that starts at paragraph `first` (the row of the cell end
  // that closes it), written before the row's text.
  void RowDefinition(std::size_t first);
  void Numbering(const TParaFormat& format);
  void CharFormat(const TCharFormat& format);
  void EnsureFormat(const TCharFormat& format);
  void Runs(const std::vector<TRichRun>& runs, std::size_t begin, std::size_t end);
  void RunContent(const TRichRun& run);
  // The group that opens a subscript or superscript ("" for neither).
  static std::string_view ScriptGroup(const TCharFormat& format);
  void Hyperlink(const std::vector<TRichRun>& runs, std::size_t begin, std::size_t end);
  void Object(const TRichObject& object);
  void Picture(const TRichPicture& picture);
};

// Numbers that kept fonts hold are skipped first. A key already present keeps its number and does
// not use up nextFont_: with kept fonts 0 and 1, the first new font is 2.
void RtfWriter::AddFont(const TCharFormat& format) {
  FontKey key{format.FaceName, format.Charset, format.PitchAndFamily};
  while (keptFonts_.count(nextFont_)) ++nextFont_;
  if (fontIndex_.emplace(key, nextFont_).second) fonts_.emplace_back(nextFont_++, std::move(key));
}

// The auto colour takes no entry and is written as the absence of \cf. The high byte is dropped,
// so colours that differ only there share one entry.
void RtfWriter::AddColor(std::uint32_t color) {
  if (color == RichAutoColor) return;
  color &= 0xFFFFFF;
  if (colorIndex_.emplace(color, static_cast<int>(colors_.size()) + 1).second)
    colors_.push_back(color);
}

// Throws std::out_of_range for a format CollectTables never saw, so every format written must come
// from the document.
int RtfWriter::FontOf(const TCharFormat& format) const {
  return fontIndex_.at(FontKey{format.FaceName, format.Charset, format.PitchAndFamily});
}

// Must run before Header and before any CharFormat. Kept colour numbers outside 1 to 100000 are
// ignored, and colors_ grows to the highest number. Kept numbers 1 and 3 give [c1, auto, c3], and
// new colours start at 4. A kept colour value that occurs twice keeps its first number in
// colorIndex_.
void RtfWriter::CollectTables() {
  // The fonts and colours that kept RTF names keep their numbers; ours come after them.
  const TRichDocumentExtras& extras = doc_.Extras;
  for (const TRichKeptFont& font : extras.Fonts) {
    FontKey key{font.FaceName, font.Charset, font.PitchAndFamily};
    fontIndex_.emplace(key, font.Number);
    fonts_.emplace_back(font.Number, std::move(key));
    keptFonts_.insert(font.Number);
  }
  for (const auto& [number, color] : extras.Colors) {
    if (number < 1 || number > 100000) continue;
    if (colors_.size() < static_cast<std::size_t>(number)) colors_.resize(number, RichAutoColor);
    if (color == RichAutoColor) continue;  // a number kept free
    colors_[number - 1] = color & 0xFFFFFF;
    colorIndex_.emplace(color & 0xFFFFFF, number);
  }
  auto add = [&](const TCharFormat& format) {
    AddFont(format);
    AddColor(format.Color);
    AddColor(format.BackColor);
  };
  bool bullets = false;
  for (const TRichParagraph& paragraph : doc_.Paragraphs) {
    for (const TRichRun& run : paragraph.Runs) add(run.Format);
    add(paragraph.MarkFormat);
    bullets = bullets || paragraph.Format.Numbering == nkBullet;
  }
  // Every paragraph adds its mark's font, so this happens only with no paragraphs and no kept
  // fonts; it makes the \deff0 of the header name a font that exists.
  if (fonts_.empty()) AddFont(TCharFormat());
  if (bullets) {
    // Bullets are U+2022, and the symbol font's character 0xB7 for readers without Unicode.
    AddFont(SymbolFont());
    // Looked up instead of assumed, because a run may already have put the same symbol font in the
    // table under another number.
    bulletFont_ = FontOf(SymbolFont());
  }
}

// Tables are built once for each code page. std::map keeps references valid across later inserts,
// so Text can hold a pointer while more tables are added.
const FallbackTable& RtfWriter::Fallback(unsigned codePage) {
  auto it = fallbacks_.find(codePage);
  if (it == fallbacks_.end()) it = fallbacks_.emplace(codePage, FallbackTable(codePage)).first;
  return it->second;
}

void RtfWriter::Text(std::u16string_view text, unsigned codePage) {
  const FallbackTable* fallback = nullptr;
  for (char16_t ch : text) {
    if (ch >= 0x20 && ch < 0x80) {
      if (ch == u'\\' || ch == u'{' || ch == u'}') out_ += '\\';
      out_ += static_cast<char>(ch);
      continue;
    }
    if (ch == u'\t') {
      out_ += "\\tab ";
      continue;
    }
    if (ch == RichLineBreak) {
      out_ += "\\line ";
      continue;
    }
    if (ch < 0x20) {
      // Other control characters are kept as bytes; CR and LF never stand inside a run.
      if (ch == u'\r' || ch == u'\n') continue;
      out_ += "\\'";
      out_ += kHexDigits[ch >> 4];
      out_ += kHexDigits[ch & 15];
      continue;
    }
    out_ += "\\u";
    out_ += std::to_string(static_cast<std::int16_t>(ch));
    // The fallback table is fetched only when the first non-ASCII character turns up, and only
    // once for each call.
    if (!fallback) fallback = &Fallback(codePage);
    int byte = fallback->Find(ch);
    if (byte < 0) {
      out_ += '?';
    } else {
      out_ += "\\'";
      out_ += kHexDigits[byte >> 4];
      out_ += kHexDigits[byte & 15];
    }
  }
}

// 8-bit text kept as bytes (an object's class name).
void RtfWriter::Bytes(std::string_view bytes) {
  // Each byte outside printable ASCII, and each backslash, brace and semicolon, is written as
  // \'hh.
  for (unsigned char b : bytes) {
    if (b >= 0x20 && b < 0x80 && b != '\\' && b != '{' && b != '}' && b != ';') {
      out_ += static_cast<char>(b);
    } else {
      out_ += "\\'";
      out_ += kHexDigits[b >> 4];
      out_ += kHexDigits[b & 15];
    }
  }
}

// Writes two lowercase hex digits for each byte, with a CRLF before every block of 64 bytes,
// including the first. Empty data writes nothing.
void RtfWriter::Hex(std::string_view bytes) {
  out_.reserve(out_.size() + bytes.size() * 2 + bytes.size() / 64 * 2 + 2);
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    if (i % 64 == 0) out_ += "\r\n";
    unsigned char b = static_cast<unsigned char>(bytes[i]);
    out_ += kHexDigits[b >> 4];
    out_ += kHexDigits[b & 15];
  }
}

// \deff names the kept default font when there are kept fonts, else 0, our first font. \deftab is
// left out at 720 twips.
void RtfWriter::Header() {
  Word("{\\rtf1\\ansi\\ansicpg", codePage_);
  Word("\\deff", doc_.Extras.Fonts.empty() ? 0 : doc_.Extras.DefaultFont);
  if (!options_.Plain && doc_.DefaultLcid) Word("\\deflang", doc_.DefaultLcid);
  if (doc_.DefaultTabWidth != 720) Word("\\deftab", doc_.DefaultTabWidth);
  Word("{\\fonttbl");
  for (const auto& [number, font] : fonts_) {
    const auto& [name, charset, pitchAndFamily] = font;
    Word("{\\f", number);
    static constexpr std::string_view kFamilies[] = {"\\fnil", "\\froman", "\\fswiss",
                                                     "\\fmodern", "\\fscript", "\\fdecor"};
    // The high nibble of pitch and family picks the family word, and values 6 to 15 fall back to
    // \fnil; the low two bits are the pitch, written only when nonzero.
    int family = (pitchAndFamily >> 4) & 15;
    Word(family < 6 ? kFamilies[family] : kFamilies[0]);
    if (pitchAndFamily & 3) Word("\\fprq", pitchAndFamily & 3);
    Word("\\fcharset", std::clamp(charset, 0, 255));
    out_ += ' ';
    // A name is written like text, with its ';' escaped so that it cannot end the entry.
    unsigned codePage = CharsetCodePage(charset, codePage_);
    std::size_t start = 0;
    for (std::size_t semicolon; (semicolon = name.find(u';', start)) != std::u16string::npos;
         start = semicolon + 1) {
      Text(std::u16string_view(name).substr(start, semicolon - start), codePage);
      out_ += "\\'3b";
    }
    Text(std::u16string_view(name).substr(start), codePage);
    out_ += ";}";
  }
  // The leading ';' is the auto entry, so colour number n is the nth entry after it.
  out_ += "}\r\n{\\colortbl ;";
  for (std::uint32_t color : colors_) {
    if (color == RichAutoColor) {  // a number of the table read that nothing kept names
      out_ += ';';
      continue;
    }
    // Colours are stored with red in the low byte: 0x0000FF gives \red255\green0\blue0.
    Word("\\red", color & 0xFF);
    Word("\\green", (color >> 8) & 0xFF);
    Word("\\blue", (color >> 16) & 0xFF);
    out_ += ';';
  }
  out_ += "}\r\n";
  const TRichDocumentExtras& extras = doc_.Extras;
  const std::pair<const char*, int> page[] = {
      {"\\paperw", extras.PaperWidth}, {"\\paperh", extras.PaperHeight}, {"\\margl", extras.MarginLeft},
      {"\\margr", extras.MarginRight}, {"\\margt", extras.MarginTop}, {"\\margb", extras.MarginBottom}};
  // Negative page values are left out.
  for (const auto& [word, value] : page)
    if (value >= 0) Word(word, value);
  // Kept groups go in verbatim, after the page setup.
  out_ += extras.Groups;
  out_ += "\\viewkind4\\uc1\r\n";
}

void RtfWriter::ParagraphFormat(const TParaFormat& format) {
  // \pard resets the paragraph format, so only values that differ from the defaults need writing.
  Word("\\pard");
  // Numbering kinds past nkCharSequence write no numbering group.
  if (format.Numbering != nkNone && format.Numbering <= nkCharSequence) Numbering(format);
  // The alignment always comes after the numbering group, so that the format ends with a
  // control word and the blank after it is a delimiter, not text.
  switch (format.Alignment) {
    case raRight: Word("\\qr"); break;
    case raCenter: Word("\\qc"); break;
    case raJustify: Word("\\qj"); break;
    default: Word("\\ql"); break;
  }
  if (format.LeftIndent) Word("\\li", format.LeftIndent);
  if (format.RightIndent) Word("\\ri", format.RightIndent);
  if (format.FirstIndent) Word("\\fi", format.FirstIndent);
  if (format.SpaceBefore) Word("\\sb", format.SpaceBefore);
  if (format.SpaceAfter) Word("\\sa", format.SpaceAfter);
  int sl;
  bool multiple;
  LineSpacingToRtf(format.LineSpacingRule, format.LineSpacing, sl, multiple);
  // A zero spacing from LineSpacingToRtf writes neither \sl nor \slmult.
  if (sl) {
    Word("\\sl", sl);
    Word("\\slmult", multiple ? 1 : 0);
  }
  std::size_t tabs = std::min(format.Tabs.size(), kMaxTabStops);
  for (std::size_t i = 0; i < tabs; ++i) {
    const TTabStop& tab = format.Tabs[i];
    static constexpr std::string_view kLeaders[] = {"", "\\tldot", "\\tlhyph", "\\tlul",
                                                    "\\tlth", "\\tleq"};
    // A leader out of range writes none. Alignment 4 is a bar tab, written as \tb instead of \tx;
    // alignments 0 to 3 are left, centre, right and decimal, and larger ones fall back to left.
    if (tab.Leader < 6) Word(kLeaders[tab.Leader]);
    if (tab.Alignment == 4) {
      Word("\\tb", tab.Position);
      continue;
    }
    static constexpr std::string_view kAlignments[] = {"", "\\tqc", "\\tqr", "\\tqdec"};
    if (tab.Alignment < 4) Word(kAlignments[tab.Alignment]);
    Word("\\tx", tab.Position);
  }
  if (format.PageBreakBefore) Word("\\pagebb");
  out_ += ' ';
}

// Old-style paragraph numbering, which common word processors and the rich edit control read.
void RtfWriter::Numbering(const TParaFormat& format) {
  if (format.Numbering == nkBullet) {
    // The bullet as shown (\pntext) for readers that do not number themselves.
    Word("{\\pntext\\f", bulletFont_);
    Word("\\'b7\\tab}{\\*\\pn\\pnlvlblt\\pnf", bulletFont_);
    if (format.NumberingTab) Word("\\pnindent", format.NumberingTab);
    if (format.NumberingStart) Word("\\pnstart", format.NumberingStart);
    Word("{\\pntxtb\\u8226\\'b7}}");
    return;
  }
  Word("{\\*\\pn");
  Word("\\pnlvlbody");
  if (format.NumberingTab) Word("\\pnindent", format.NumberingTab);
  switch (format.Numbering) {
    case nkLowerLetter: Word("\\pnlcltr"); break;
    case nkUpperLetter: Word("\\pnucltr"); break;
    case nkLowerRoman: Word("\\pnlcrm"); break;
    case nkUpperRoman: Word("\\pnucrm"); break;
    // NumberingStart holds the first character itself: 'a' (97) gives
    // \pnlcltr\pnstart1\pnqmchar97. It counts as upper case when it is A to Z or in 0x410 to
    // 0x42F.
    case nkCharSequence: {
      // Other readers count Latin letters; ours starts from the given character.
      int first = format.NumberingStart;
      bool upper = (first >= 0x410 && first <= 0x42F) || (first >= 'A' && first <= 'Z');
      Word(upper ? "\\pnucltr" : "\\pnlcltr");
      Word("\\pnstart1\\pnqmchar", first);
      break;
    }
    default: Word("\\pndec"); break;
  }
  if (format.Numbering != nkCharSequence) Word("\\pnstart", format.NumberingStart);
  // nsParen gives "1)", nsPeriod gives "1." and nsParens gives "(1)"; other styles add no text.
  switch (format.NumberingStyle) {
    case nsParen: Word("{\\pntxta )}"); break;
    case nsPeriod: Word("{\\pntxta .}"); break;
    case nsParens: Word("{\\pntxtb (}{\\pntxta )}"); break;
    default: break;
  }
  out_ += '}';
}

void RtfWriter::CharFormat(const TCharFormat& format) {
  // \plain resets the character format, so the whole format is written again each time it changes.
  Word("\\plain\\f", FontOf(format));
  // Size is divided by ten and clamped to 1 to 32767: 220 gives \fs22.
  if (format.Size != 240) Word("\\fs", std::clamp(RoundDiv(format.Size, 10), 1, 32767));
  // at() throws for a colour that CollectTables did not add.
  if (format.Color != RichAutoColor) Word("\\cf", colorIndex_.at(format.Color & 0xFFFFFF));
  if (format.BackColor != RichAutoColor)
    Word("\\highlight", colorIndex_.at(format.BackColor & 0xFFFFFF));
  if (format.Bold) Word("\\b");
  if (format.Italic) Word("\\i");
  static constexpr std::string_view kUnderlines[] = {
      "", "\\ul", "\\ulw", "\\uldb", "\\uld", "\\uldash", "\\uldashd", "\\uldashdd",
      "\\ulwave", "\\ulth", "\\ulhair", "\\ululdbwave", "\\ulhwave", "\\ulldash"};
  // Types past the end of the table, and 0, write no underline.
  if (format.UnderlineType < std::size(kUnderlines)) Word(kUnderlines[format.UnderlineType]);
  if (format.StrikeOut) Word("\\strike");
  if (format.Protected) Word("\\protect");
  if (format.Hidden) Word("\\v");
  if (format.Shadow) Word("\\shad");
  if (format.Emboss) Word("\\embo");
  if (format.Imprint) Word("\\impr");
  if (format.Outline) Word("\\outl");
  if (format.SmallCaps) Word("\\scaps");
  if (format.AllCaps) Word("\\caps");
  if (format.Offset > 0) Word("\\up", RoundDiv(format.Offset, 10));
  if (format.Offset < 0) Word("\\dn", -RoundDiv(format.Offset, 10));
  if (format.Spacing) Word("\\expndtw", format.Spacing);
  if (format.Kerning) Word("\\kerning", RoundDiv(format.Kerning, 10));
  if (format.Animation) Word("\\animtext", format.Animation);
  // \lang is written only when it differs from the document default, and never in plain mode.
  if (!options_.Plain && format.Lcid != doc_.DefaultLcid) Word("\\lang", format.Lcid);
  out_ += ' ';
}

// Link and script fields are cleared before comparing, so runs that differ only in them share one
// written format.
void RtfWriter::EnsureFormat(const TCharFormat& format) {
  // Links are written as fields, subscripts and superscripts as groups, not as character format.
  TCharFormat written = format;
  written.Link = false;
  written.LinkTarget.clear();
  written.SubscriptStyle = 0;
  if (current_ == written) return;
  CharFormat(written);
  current_ = std::move(written);
}

// Scale is written only when it is not 100; the data follows as hex.
void RtfWriter::Picture(const TRichPicture& picture) {
  Word("{\\pict");
  switch (picture.Format) {
    case TPictureFormat::Png: Word("\\pngblip"); break;
    case TPictureFormat::Jpeg: Word("\\jpegblip"); break;
    case TPictureFormat::Emf: Word("\\emfblip"); break;
    case TPictureFormat::Wmf: Word("\\wmetafile", picture.MetafileMapMode); break;
    case TPictureFormat::Dib: Word("\\dibitmap0"); break;
    case TPictureFormat::Bitmap: Word("\\wbitmap0"); break;
  }
  Word("\\picw", picture.PictureWidth);
  Word("\\pich", picture.PictureHeight);
  Word("\\picwgoal", picture.GoalWidth);
  Word("\\pichgoal", picture.GoalHeight);
  if (picture.ScaleX != 100) Word("\\picscalex", picture.ScaleX);
  if (picture.ScaleY != 100) Word("\\picscaley", picture.ScaleY);
  Hex(picture.Bytes);
  out_ += "}";
}

// An object with kept RTF is written verbatim. Otherwise it is rebuilt from its fields, with its
// picture as a \result group when it has one.
void RtfWriter::Object(const TRichObject& object) {
  if (object.Kind == TRichObjectKind::Picture) {
    Picture(object.Picture);
    return;
  }
  if (!object.Rtf.empty()) {
    out_ += object.Rtf;
    return;
  }
  Word(object.Kind == TRichObjectKind::Link ? "{\\object\\objlink" : "{\\object\\objemb");
  Word("\\objw", object.Width);
  Word("\\objh", object.Height);
  Word("{\\*\\objclass ");
  Bytes(object.ClassName);
  if (!object.FileName.empty()) {
    Word("}{\\*\\objname ");
    Bytes(object.FileName);
  }
  Word("}{\\*\\objdata");
  Hex(object.ObjectData);
  out_ += '}';
  if (object.HasPicture) {
    Word("{\\result ");
    Picture(object.Picture);
    out_ += '}';
  }
  out_ += '}';
}

// Each run gets its format, then its script group if it has one, then its content.
void RtfWriter::Runs(const std::vector<TRichRun>& runs, std::size_t begin, std::size_t end) {
  for (std::size_t i = begin; i < end; ++i) {
    const TRichRun& run = runs[i];
    EnsureFormat(run.Format);
    // Subscripts and superscripts stand in groups of their own ({\super x}), where other
    // readers expect them; the format around them stays as it was.
    const std::string_view group = ScriptGroup(run.Format);
    out_ += group;
    RunContent(run);
    if (!group.empty()) out_ += '}';
  }
}

std::string_view RtfWriter::ScriptGroup(const TCharFormat& format) {
  return format.SubscriptStyle == 1 ? "{\\sub " : format.SubscriptStyle == 2 ? "{\\super " : "";
}

void RtfWriter::RunContent(const TRichRun& run) {
  if (!run.Object) {
    Text(run.Text, FontCodePage(run.Format));
  } else if (options_.NoObjects) {
    out_ += ' ';
  } else {
    Object(*run.Object);
  }
}

// A stretch of link runs with one target is one HYPERLINK field; a link without a target of
// its own points at its text.
void RtfWriter::Hyperlink(const std::vector<TRichRun>& runs, std::size_t begin, std::size_t end) {
  std::u16string url = runs[begin].Format.LinkTarget;
  if (url.empty()) {
    for (std::size_t k = begin; k < end; ++k) url += runs[k].Text;
  }
  std::u16string escaped;
  for (char16_t ch : url) {
    if (ch == u'\\' || ch == u'"') escaped += u'\\';
    escaped += ch;
  }
  Word("{\\field{\\*\\fldinst{HYPERLINK \"");
  Text(escaped, codePage_);
  Word("\"}}{\\fldrslt{");
  // The field's group keeps its formats to itself.
  std::optional<TCharFormat> outside = std::move(current_);
  current_.reset();
  Runs(runs, begin, end);
  out_ += "}}}";
  current_ = std::move(outside);
}

void RtfWriter::RowDefinition(std::size_t first) {
  // Scans from `first` while paragraphs are in the table and counts cell ends up to the first
  // paragraph that carries a Row. If the text ends or leaves the table before one, a default row
  // is used.
  const std::size_t count = doc_.Paragraphs.size();
  std::size_t last = first, cells = 0;
  for (; last < count && doc_.Paragraphs[last].InTable; ++last) {
    cells += doc_.Paragraphs[last].CellEnd;
    if (doc_.Paragraphs[last].Row) break;
  }
  const TRichTableRow row = last < count && doc_.Paragraphs[last].Row ? *doc_.Paragraphs[last].Row : TRichTableRow();
  Word("\\trowd");
  Word("\\trgaph", row.Gap);
  if (row.Left != 0) Word("\\trleft", row.Left);
  static const std::pair<const char*, const char*> kPads[] = {
      {"\\trpaddl", "\\trpaddfl"}, {"\\trpaddt", "\\trpaddft"}, {"\\trpaddr", "\\trpaddfr"}, {"\\trpaddb", "\\trpaddfb"}};
  const int pads[] = {row.PadLeft, row.PadTop, row.PadRight, row.PadBottom};
  // Each padding that is not negative is written with its unit word.
  for (size_t side = 0; side < 4; ++side)
    if (pads[side] >= 0) {
      Word(kPads[side].first, pads[side]);
      Word(kPads[side].second, 3);
    }
  // One cell definition a cell of the text: cells the row's definition lacks take the width of
  // the one before (or 1440 twips).
  int right = row.Left, width = 1440;
  for (std::size_t i = 0; i < std::max<std::size_t>(cells, 1); ++i) {
    TRichTableCell cell{right + width, 0};
    if (i < row.Cells.size()) {
      cell = row.Cells[i];
      if (cell.Right > right) width = cell.Right - right;
    }
    static const std::pair<TRichCellBorder, const char*> kSides[] = {
        {cbLeft, "\\clbrdrl"}, {cbTop, "\\clbrdrt"}, {cbRight, "\\clbrdrr"}, {cbBottom, "\\clbrdrb"}};
    for (const auto& [side, word] : kSides)
      if (cell.Borders & side) {
        Word(word);
        Word("\\brdrs\\brdrw10");
      }
    Word("\\cellx", cell.Right);
    right = cell.Right;
  }
  out_ += "\r\n";
}

std::string RtfWriter::Write() {
  // The tables must be complete before Header writes them and before CharFormat looks numbers up
  // in them.
  CollectTables();
  Header();
  const std::size_t count = doc_.Paragraphs.size();
  bool rowOpen = false;
  for (std::size_t p = 0; p < count; ++p) {
    const TRichParagraph& paragraph = doc_.Paragraphs[p];
    // rowOpen stays true from a row's first paragraph until the paragraph with Row, so each row
    // gets exactly one definition.
    if (paragraph.InTable && !rowOpen) RowDefinition(p);
    rowOpen = paragraph.InTable && !paragraph.Row;
    ParagraphFormat(paragraph.Format);
    if (paragraph.InTable) Word("\\intbl ");
    const std::vector<TRichRun>& runs = paragraph.Runs;
    // Consecutive link runs with the same target are grouped into one field.
    for (std::size_t i = 0; i < runs.size();) {
      if (!runs[i].Format.Link) {
        Runs(runs, i, i + 1);
        ++i;
        continue;
      }
      std::size_t end = i + 1;
      while (end < runs.size() && runs[end].Format.Link &&
             runs[end].Format.LinkTarget == runs[i].Format.LinkTarget) ++end;
      Hyperlink(runs, i, end);
      i = end;
    }
    // The mark's format is written before the end word, so the paragraph mark carries it.
    EnsureFormat(paragraph.MarkFormat);
    const std::string_view markGroup = ScriptGroup(paragraph.MarkFormat);
    out_ += markGroup;
    // Readers take "text\par\cell" as a cell that ends with "text": an empty last paragraph
    // after another of its cell needs a paragraph end of its own.
    if (paragraph.CellEnd && runs.empty() && p > 0 && doc_.Paragraphs[p - 1].InTable &&
        !doc_.Paragraphs[p - 1].CellEnd)
      out_ += "\\par ";
    // Outside tables this is \par. Inside a cell, a paragraph that does not end it gets "\par ", a
    // cell end gets "\cell ", and the last cell of a row gets \cell\row.
    out_ += !paragraph.InTable ? "\\par" : !paragraph.CellEnd ? "\\par " : paragraph.Row ? "\\cell\\row" : "\\cell ";
    if (!markGroup.empty()) out_ += '}';
    // A line break is added only after plain paragraphs and row ends, so each row stays on one
    // line.
    if (!paragraph.InTable || paragraph.Row) out_ += "\r\n";
    if (options_.Progress && (p + 1) % kProgressParagraphs == 0) options_.Progress(p + 1, count);
  }
  out_ += "}\r\n";
  // out_ is moved out, so Write is meant for a single call.
  return std::move(out_);
}

}  // namespace

// Each call builds its own writer, so no state carries over from one document to the next.
std::string WriteRtf(const TRichDocument& document, const TRtfWriteOptions& options) {
  return RtfWriter(document, options).Write();
}
