// The control's text as a document of the model and back, its objects, and pastes.
#include <algorithm>
#include <optional>
#include <unordered_map>
#include <vector>

#include <QApplication>
#include <QBuffer>
#include <QClipboard>
#include <QFileIconProvider>
#include <QFileInfo>
#include <QFontMetrics>
#include <QIcon>
#include <QImage>
#include <QMimeData>
#include <QPainter>
#include <QTextBlock>
#include <QTextDocumentFragment>
#include <QTextImageFormat>
#include <QUrl>

#include "platform/code_pages.h"
#include "platform/exceptions.h"
#include "platform/files.h"
#include "platform/gui/qt_bridge.h"
#include "platform/gui/rich_edit/rich_edit_control.h"
#include "platform/gui/rich_edit/rich_edit_formats.h"
#include "platform/gui/rich_edit/rich_edit_private.h"
#include "platform/rtf_reader.h"
#include "platform/rtf_writer.h"
#include "platform/scope_exit.h"

using rich_edit::FromQt;
using rich_edit::ToQt;

namespace {

// A file shown as an icon: the icon of its type (a link's by its file, an embedded file's by its
// name) with the file's name under it; a link carries the arrow of links on its icon.
QImage FileIconImage(const TRichObject& object) {
  // A link's path is its ObjectData, which FileObject stores as UTF-8; an embedded file has only
  // its name, so its icon is chosen by that name's type.
  const bool link = object.Kind == TRichObjectKind::Link;
  const QString path = link ? QString::fromStdString(object.ObjectData) : ToQ(object.FileName);
  const QString name = QFileInfo(path).fileName();
  QFileIconProvider icons;
  // An embedded object with no name gets no icon from the provider; a null icon, from here or from
  // the provider, falls back to the generic file icon on the next line.
  QIcon icon = link || !name.isEmpty() ? icons.icon(QFileInfo(path)) : QIcon();
  if (icon.isNull()) icon = icons.icon(QAbstractFileIconProvider::File);
  const QFont font = QApplication::font();
  const QFontMetrics metrics(font);
  constexpr int kIcon = 32, kWidth = 76, kGap = 2;
  // The name is cut in the middle to fit 4 pixels less than the 76-pixel width, so a long name
  // keeps both its start and its extension.
  const QString shown = metrics.elidedText(name, Qt::ElideMiddle, kWidth - 4);
  // The image is 32 pixels high for the icon alone, or 32 + 2 + one text line when a name is
  // shown; a font line of 16 pixels gives 76×50.
  QImage image(kWidth, kIcon + (shown.isEmpty() ? 0 : kGap + metrics.height()), QImage::Format_ARGB32_Premultiplied);
  image.fill(Qt::transparent);
  QPainter p(&image);
  // The 32-pixel icon is centred: (76 - 32) / 2 = 22 pixels from the left.
  const int left = (kWidth - kIcon) / 2;
  p.drawPixmap(left, 0, icon.pixmap(kIcon, kIcon));
  if (link) {
    // The arrow of a link: a white box with a black bent arrow at the icon's lower left.
    const QRect box(left, kIcon - 12, 12, 12);
    // The 12-pixel box spans rows 20 to 31, the bottom of the icon.
    p.fillRect(box, Qt::white);
    p.setPen(QPen(Qt::black, 1));
    // The outline is shrunk by one pixel so the 1-pixel pen stays inside the white box.
    p.drawRect(box.adjusted(0, 0, -1, -1));
    p.setPen(QPen(Qt::black, 1.5));
    // The shaft rises from near the box's bottom and bends toward its upper right; the two short
    // strokes from that end form the head.
    p.drawLine(box.left() + 3, box.bottom() - 2, box.left() + 3, box.top() + 5);
    p.drawLine(box.left() + 3, box.top() + 5, box.right() - 3, box.top() + 3);
    p.drawLine(box.right() - 3, box.top() + 3, box.right() - 6, box.top() + 2);
    p.drawLine(box.right() - 3, box.top() + 3, box.right() - 5, box.top() + 6);
  }
  if (!shown.isEmpty()) {
    p.setFont(font);
    p.setPen(Qt::black);
    p.drawText(QRect(0, kIcon + kGap, kWidth, metrics.height()), Qt::AlignHCenter | Qt::AlignTop, shown);
  }
  return image;
}

// What the window shows for an object: its picture, else a framed box of its size; nothing for
// a kept one.
QImage ObjectImage(const TRichObject& object) {
  QImage image;
  // A kept object draws as one transparent pixel, and ShownSize gives it 0×0, so it takes no room
  // in the text.
  if (object.Kind == TRichObjectKind::Kept) {
    image = QImage(1, 1, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    return image;
  }
  if (object.HasPicture) {
    // Only PNG and JPEG bytes are decoded; any other format, or bytes that fail to load, leave the
    // image null and fall through to the cases below.
    const char* format = nullptr;
    switch (object.Picture.Format) {
      case TPictureFormat::Png: format = "PNG"; break;
      case TPictureFormat::Jpeg: format = "JPG"; break;
      default: break;
    }
    if (format) image.loadFromData(reinterpret_cast<const uchar*>(object.Picture.Bytes.data()),
                                   int(object.Picture.Bytes.size()), format);
  }
  if (!image.isNull()) return image;
  // A link or embedded file without picture data is drawn as its file icon.
  if (!object.HasPicture && object.Kind != TRichObjectKind::Picture) return FileIconImage(object);
  // The placeholder takes the picture's goal size, else the object's own size; a size of 0 or less
  // gives 32 pixels, and the result is clamped to 4..2000 so no stated size yields an empty or
  // huge image.
  int w = object.HasPicture ? object.Picture.GoalWidth : object.Width;
  int h = object.HasPicture ? object.Picture.GoalHeight : object.Height;
  w = w > 0 ? int(rich_edit::TwipsToPixels(w)) : 32;
  h = h > 0 ? int(rich_edit::TwipsToPixels(h)) : 32;
  image = QImage(std::clamp(w, 4, 2000), std::clamp(h, 4, 2000), QImage::Format_RGB32);
  image.fill(Qt::white);
  QPainter p(&image);
  p.setPen(Qt::gray);
  p.drawRect(0, 0, image.width() - 1, image.height() - 1);
  return image;
}

// The size at which a picture is shown, pixels.
QSizeF ShownSize(const TRichObject& object, const QImage& image) {
  // Kept objects take no space, matching their 1×1 transparent image.
  if (object.Kind == TRichObjectKind::Kept) return {0, 0};
  const TRichPicture& pic = object.Picture;
  // A goal size in twips wins over the decoded image's size; ScaleX and ScaleY are percentages
  // applied last, so 200 pixels at ScaleX 50 shows 100 wide.
  double w = pic.GoalWidth > 0 ? rich_edit::TwipsToPixels(pic.GoalWidth) : image.width();
  double h = pic.GoalHeight > 0 ? rich_edit::TwipsToPixels(pic.GoalHeight) : image.height();
  if (!object.HasPicture) {
    // A file's icon shows at its own size, its name under it.
    if (object.Kind != TRichObjectKind::Picture) return image.size();
    // A picture object without picture data takes its size from Width and Height where they are
    // set.
    if (object.Width > 0) w = rich_edit::TwipsToPixels(object.Width);
    if (object.Height > 0) h = rich_edit::TwipsToPixels(object.Height);
  }
  return {w * pic.ScaleX / 100.0, h * pic.ScaleY / 100.0};
}

}  // namespace

void RichEditControl::Impl::InsertObjectAt(QTextCursor& cursor, const TRichObject& object,
                                           const QTextCharFormat& format) {
  // A fresh id from the counter keys the object in `objects` and names its image resource, so
  // every inserted object has its own entry even when objects are equal.
  const int id = nextObjectId++;
  objects[id] = object;
  const QImage image = ObjectImage(object);
  const QString name = QStringLiteral("qm-object:%1").arg(id);
  // The image is registered under the name the image format refers to, so the document draws it
  // wherever the object character stands.
  doc.addResource(QTextDocument::ImageResource, QUrl(name), image);
  QTextImageFormat f;
  // Merging the surrounding character format keeps the run's font on the object character, so
  // Document reads the same format back for the object's run.
  f.merge(format);
  f.setObjectType(QTextFormat::ImageObject);
  f.setName(name);
  const QSizeF size = ShownSize(object, image);
  f.setWidth(size.width());
  f.setHeight(size.height());
  // This property is how Document, ForEachObject and the copy path find the object again from its
  // character.
  f.setProperty(rich_edit::ObjectIdProperty, id);
  cursor.insertText(QString(QChar::ObjectReplacementCharacter), f);
}

TRichDocument RichEditControl::Document(bool selectionOnly) const {
  TRichDocument result;
  result.Paragraphs.clear();
  // Positions are character offsets; without selectionOnly the whole text is read.
  int start = 0, end = d->Length();
  if (selectionOnly) {
    const QTextCursor c = d->Cursor();
    start = c.selectionStart();
    end = c.selectionEnd();
  }
  // A document has few distinct formats: each is converted once, by its index in the document.
  std::unordered_map<int, TCharFormat> charFormats;
  std::unordered_map<int, TParaFormat> paraFormats;
  const QList<QTextFormat> formats = d->doc.allFormats();
  // The cache key is the format's index in allFormats; StoredCharFormat converts relative to the
  // control's default format.
  const auto charFormat = [&](int index) -> const TCharFormat& {
    auto found = charFormats.find(index);
    if (found == charFormats.end())
      found = charFormats.emplace(index, rich_edit::StoredCharFormat(formats.value(index).toCharFormat(),
                                                                     d->defaultFormat)).first;
    return found->second;
  };
  // findBlock(end) is invalid when end is past the last block; the reserve then counts to the
  // text's last block.
  const QTextBlock first = d->doc.findBlock(start), last = d->doc.findBlock(end);
  const int blocks = (last.isValid() ? last.blockNumber() + 1 : d->doc.blockCount()) - first.blockNumber();
  result.Paragraphs.reserve(size_t(std::max(0, blocks)));
  for (QTextBlock b = first; b.isValid(); b = b.next()) {
    // A block starting after the range ends contributes nothing.
    if (b.position() > end) break;
    TRichParagraph para;
    auto paraFormat = paraFormats.find(b.blockFormatIndex());
    if (paraFormat == paraFormats.end())
      paraFormat = paraFormats.emplace(b.blockFormatIndex(), rich_edit::ReadParaFormat(b.blockFormat())).first;
    para.Format = paraFormat->second;
    para.MarkFormat = charFormat(b.charFormatIndex());
    // Table paragraphs carry a nonzero row number on their block format, as DocumentBuilder sets
    // it; 0 means outside any table.
    if (const int row = b.blockFormat().intProperty(rich_edit::TableRowProperty); row != 0) {
      // A cell ends where the next paragraph is of another cell, a row where it is of another row.
      const QTextBlock next = b.next();
      // After the text's last block `after` is an empty format whose numbers read 0, so a table
      // paragraph there closes both its cell and its row.
      const QTextBlockFormat after = next.isValid() ? next.blockFormat() : QTextBlockFormat();
      para.InTable = true;
      para.CellEnd = after.intProperty(rich_edit::TableCellProperty) != b.blockFormat().intProperty(rich_edit::TableCellProperty);
      // The paragraph ending a row carries that row's stored properties, or default ones when none
      // were kept, and always ends its cell too.
      if (after.intProperty(rich_edit::TableRowProperty) != row) {
        const auto found = d->rows.find(row);
        para.Row = found != d->rows.end() ? found->second : TRichTableRow();
        para.CellEnd = true;
      }
    }
    for (auto it = b.begin(); !it.atEnd(); ++it) {
      const QTextFragment fr = it.fragment();
      // Each fragment is clipped to the range: a fragment at 10 of length 8 with a range of 12..15
      // gives 3 characters from offset 2.
      const int a = std::max(start, fr.position()), z = std::min(end, fr.position() + fr.length());
      if (a >= z) continue;
      const QTextCharFormat qf = fr.charFormat();
      TRichRun run;
      run.Format = charFormat(fr.charFormatIndex());
      const std::u16string text = FromQt(fr.text().mid(a - fr.position(), z - a));
      if (qf.hasProperty(rich_edit::ObjectIdProperty)) {
        // Each object character is a run of its own.
        const auto found = d->objects.find(qf.intProperty(rich_edit::ObjectIdProperty));
        for (char16_t ch : text) {
          TRichRun object = run;
          object.Text = std::u16string(1, ch);
          // A character other than RichObjectChar, or an id with no entry in `objects`, stays a
          // one-character run with no object.
          if (ch == RichObjectChar && found != d->objects.end()) object.Object = found->second;
          para.Runs.push_back(std::move(object));
        }
        continue;
      }
      run.Text = text;
      para.Runs.push_back(std::move(run));
    }
    result.Paragraphs.push_back(std::move(para));
    // Stops after the block that reaches past the range, so a selection ending mid-block takes
    // only that block's head.
    if (b.position() + b.length() > end) break;
  }
  // An empty range still yields one empty paragraph.
  if (result.Paragraphs.empty()) result.Paragraphs.emplace_back();
  result.Normalize();
  // Extras belong to the whole text, so a selection's document leaves them out.
  if (!selectionOnly) result.Extras = d->extras;
  return result;
}

void RichEditControl::SetDocumentExtras(const TRichDocumentExtras& extras) { d->extras = extras; }

namespace {

// Puts paragraphs of the model at a cursor, one after the other, in one edit block; each
// paragraph's runs are freed once they are in the text.
class DocumentBuilder {
public:
  // The constructor opens one edit block and removes any selection, so the whole insertion is a
  // single undo step; the destructor closes the block only when Finish was not reached.
  DocumentBuilder(RichEditControl::Impl& d, QTextCursor& c, bool selectionOnly)
      : d_(d), c_(c), selectionOnly_(selectionOnly) {
    c_.beginEditBlock();
    c_.removeSelectedText();
    firstBlock_ = c_.blockNumber();
  }
  ~DocumentBuilder() {
    if (!finished_) c_.endEditBlock();
  }

  void Add(TRichParagraph& para) {
    // The block format is rebuilt only when a paragraph's format differs from the previous one's,
    // since runs of paragraphs often share a format.
    if (!lastPara_ || !(*lastPara_ == para.Format)) {
      blockFormat_ = QTextBlockFormat();
      rich_edit::ApplyParaFormat(blockFormat_, para.Format, PFM_ALL2);
      lastPara_ = para.Format;
    }
    // A plain-text control drops the model's formatting: every paragraph gets the default block
    // format and default character format.
    QTextBlockFormat bf = d_.plainText ? QTextBlockFormat() : blockFormat_;
    if (para.InTable && !d_.plainText) {
      // Row and cell numbers come from one counter and are taken at a row's or cell's first
      // paragraph; with the counter at 5, a first cell's paragraph gets row 5 and cell 6, and a
      // second cell's gets cell 7 in row 5.
      if (row_ == 0) row_ = d_.nextTableId++;
      if (cell_ == 0) cell_ = d_.nextTableId++;
      bf.setProperty(rich_edit::TableRowProperty, row_);
      bf.setProperty(rich_edit::TableCellProperty, cell_);
      // The paragraph that ends a row carries its properties; they are stored under the row number
      // for Document to read back.
      if (para.Row) d_.rows[row_] = *para.Row;
    }
    // After a paragraph ending its cell or row, or one outside tables, the numbers reset to 0 so
    // the next table paragraph starts a new cell or row.
    if (!para.InTable || para.Row) row_ = 0;
    if (!para.InTable || para.CellEnd) cell_ = 0;
    const QTextCharFormat mark = QtFormat(d_.plainText ? d_.defaultFormat : para.MarkFormat);
    // The first paragraph fills the block where the cursor stands; a full load also gives it the
    // paragraph's formats, while an insertion leaves that block's formats as they are.
    if (added_ > 0) {
      c_.insertBlock(bf, mark);
    } else if (!selectionOnly_) {
      c_.setBlockFormat(bf);
      c_.setBlockCharFormat(mark);
    }
    ++added_;
    for (const TRichRun& run : para.Runs) {
      const QTextCharFormat& f = QtFormat(d_.plainText ? d_.defaultFormat : run.Format);
      // Objects are dropped when the control does not allow them; kept objects are inserted
      // regardless.
      if (!run.Object) c_.insertText(rich_edit::ToQt(run.Text), f);
      else if (d_.allowObjects || run.Object->Kind == TRichObjectKind::Kept) d_.InsertObjectAt(c_, *run.Object, f);
    }
    // Swapping with an empty vector frees the runs' memory, which clear would keep.
    std::vector<TRichRun>().swap(para.Runs);  // the text is the control's now
  }

  void Finish() {
    // Numbering is laid out once for all blocks from the first one added to the cursor's.
    if (!d_.plainText) rich_edit::ShowNumbering(d_.doc, firstBlock_, c_.blockNumber());
    finished_ = true;
    // Finish must be the last call: the destructor then leaves the edit block alone.
    c_.endEditBlock();
  }

private:
  // A document holds few distinct formats, mostly in turn (plain, bold, plain, colour...):
  // each is converted once.
  const QTextCharFormat& QtFormat(const TCharFormat& format) {
    // A linear search over at most 64 entries, newest first; the returned reference holds only
    // until the next call, since inserting shifts the vector.
    for (const auto& [known, converted] : formats_)
      if (known == format) return converted;
    // At 64 entries the one at the back, the earliest added, is dropped; lookups do not reorder
    // entries.
    if (formats_.size() == 64) formats_.pop_back();
    formats_.emplace(formats_.begin(), format, d_.QtFormat(format));
    return formats_.front().second;
  }

  RichEditControl::Impl& d_;
  QTextCursor& c_;
  const bool selectionOnly_;
  int firstBlock_ = 0;
  size_t added_ = 0;
  int row_ = 0, cell_ = 0;  // numbers of the table row and cell being added; 0 outside tables
  bool finished_ = false;
  std::vector<std::pair<TCharFormat, QTextCharFormat>> formats_;
  std::optional<TParaFormat> lastPara_;
  QTextBlockFormat blockFormat_;
};

}  // namespace

void RichEditControl::SetDocument(TRichDocument document, bool selectionOnly,
                                  const std::function<void(size_t done, size_t total)>& progress) {
  const size_t total = document.Paragraphs.size();
  auto each = [&](const std::function<void(TRichParagraph&)>& add) {
    for (size_t i = 0; i < total; ++i) {
      // Progress comes every 4096 paragraphs, never for the first or the last: 10000 paragraphs
      // report at 4096 and 8192.
      if (progress && i > 0 && i % 4096 == 0) progress(i, total);
      add(document.Paragraphs[i]);
    }
  };
  if (!selectionOnly) {
    // Extras are set after the load because LoadDocument's clear empties them.
    LoadDocument(each);
    d->extras = std::move(document.Extras);
    return;
  }
  QTextCursor c = d->Cursor();
  const int start = c.selectionStart();
  // Scope exits run in reverse order: the builder closes its edit block first, then a failure
  // removes the partial text, and only then is the caret placed.
  const ScopeExit placeCaret([&] { d->SetCursor(c); });
  ScopeExit takeBack([&] {  // a failed insertion leaves none of its paragraphs
    // Selects from where the insertion began to where the cursor reached.
    c.setPosition(start, QTextCursor::KeepAnchor);
    c.removeSelectedText();
  });
  DocumentBuilder builder(*d, c, true);
  each([&](TRichParagraph& para) { builder.Add(para); });
  builder.Finish();
  takeBack.Dismiss();
}

void RichEditControl::LoadDocument(
    const std::function<void(const std::function<void(TRichParagraph& paragraph)>& add)>& produce) {
  // The window lets go of the text meanwhile and lays it out once, as it shows it again; the
  // caret goes to the start before that.
  const bool redraw = d->redraw;
  // Redraw is off during the load; `redraw` keeps the earlier state so `show` can restore it.
  SetRedraw(false);
  auto clear = [&] {
    d->objects.clear();
    d->rows.clear();
    d->extras = {};
    // Quiet is set only around doc.clear(), so only that change is silenced.
    d->quiet = true;  // one change notification for the whole replacement
    d->doc.clear();
    d->quiet = false;
  };
  auto show = [&] {
    d->modified = true;
    d->SetCursor(QTextCursor(&d->doc));
    d->newText = true;
    SetRedraw(redraw);
  };
  // Declared first, this runs last: after `emptied` on failure, so both paths end with the caret
  // at the start and redraw restored.
  const ScopeExit shown(show);
  ScopeExit emptied([&] {  // a failed load leaves an empty text
    clear();
    // After a failure undo is enabled again exactly when the undo limit is positive.
    d->doc.setUndoRedoEnabled(d->undoLimit > 0);
  });
  d->WithoutUndo([&] {
    clear();
    QTextCursor c(&d->doc);
    // Passing false lets the first paragraph set the formats of the empty document's first block.
    DocumentBuilder builder(*d, c, false);
    // `produce` calls `add` once for each paragraph; SetDocument passes its progress-reporting
    // loop.
    produce([&](TRichParagraph& para) { builder.Add(para); });
    builder.Finish();
  });
  emptied.Dismiss();
}

void RichEditControl::InsertObject(const TRichObject& object) {
  QTextCursor c = d->Cursor();
  // The format is taken before the selection is removed; one edit block makes the replacement and
  // the insertion a single undo step.
  const QTextCharFormat f = d->InsertFormat(c);
  c.beginEditBlock();
  c.removeSelectedText();
  d->InsertObjectAt(c, object, f);
  c.endEditBlock();
  d->SetCursor(c);
}

namespace {

// Calls `visit(position, id)` for each object character in text order.
template <class F> void ForEachObject(const QTextDocument& doc, F visit) {
  // `visit` gets the document position and the object id, and returns false to stop the walk
  // early.
  for (QTextBlock b = doc.begin(); b.isValid(); b = b.next())
    for (auto it = b.begin(); !it.atEnd(); ++it) {
      const QTextFragment fr = it.fragment();
      // Only fragments carrying an object id are scanned, and only their object characters are
      // visited.
      if (!fr.charFormat().hasProperty(rich_edit::ObjectIdProperty)) continue;
      const QString text = fr.text();
      for (int i = 0; i < text.size(); ++i)
        if (text[i] == QChar::ObjectReplacementCharacter &&
            !visit(fr.position() + i, fr.charFormat().intProperty(rich_edit::ObjectIdProperty)))
          return;
    }
}

}  // namespace

int RichEditControl::ObjectCount() const {
  int n = 0;
  ForEachObject(d->doc, [&](int, int) { ++n; return true; });
  return n;
}

int RichEditControl::ObjectPosition(int index) const {
  int result = -1;
  ForEachObject(d->doc, [&](int pos, int) {
    // A negative or too large index never reaches 0, so the result stays -1.
    if (index-- == 0) { result = pos; return false; }
    return true;
  });
  return result;
}

TRichObject RichEditControl::Object(int index) const {
  TRichObject result;
  ForEachObject(d->doc, [&](int, int id) {
    // An index out of range, or an id without a stored object, returns a default TRichObject.
    if (index-- != 0) return true;
    const auto found = d->objects.find(id);
    if (found != d->objects.end()) result = found->second;
    return false;
  });
  return result;
}

QMimeData* RichEditControl::Impl::SelectionMime() const {
  // The data is allocated here and handed to the caller.
  auto* data = new QMimeData;
  const std::u16string text = q.SelText();
  QString plain = QString::fromStdU16String(text);
  // Other programs get line feeds instead of carriage returns and no object characters.
  plain.replace(QChar(u'\r'), QChar(u'\n')).remove(QChar(RichObjectChar));
  const TRichDocument selection = q.Document(true);
  const std::string rtf = WriteRtf(selection);
  // RTF is always offered; then either the first object's picture or the plain text is added.
  data->setData(rich_edit::RtfMimeType, QByteArray(rtf.data(), qsizetype(rtf.size())));
  // Objects without text between them go to other programs (and the clipboard window) as the
  // first one's picture rather than as an empty text.
  if (plain.trimmed().isEmpty())
    for (const TRichParagraph& paragraph : selection.Paragraphs)
      for (const TRichRun& run : paragraph.Runs)
        if (run.Object && run.Object->Kind != TRichObjectKind::Kept) {
          data->setImageData(ObjectImage(*run.Object));
          return data;
        }
  data->setText(plain);
  return data;
}

void RichEditControl::Impl::InsertMime(const QMimeData* data) {
  // What replaces a selection across table cells goes into its first cell: the cells stay.
  if (rich_edit::CrossesCells(Cursor())) q.ReplaceSel(u"");
  // RTF goes first unless the control holds plain text; RTF that fails to parse falls back to the
  // text below.
  if (!plainText && data->hasFormat(rich_edit::RtfMimeType)) {
    const QByteArray rtf = data->data(rich_edit::RtfMimeType);
    try {
      // Inserting with selectionOnly replaces the selection and leaves the caret after the pasted
      // text.
      q.SetDocument(ReadRtf(std::string_view(rtf.constData(), size_t(rtf.size()))), true);
      return;
    } catch (const EConvertError&) {
      // Not RTF after all: the plain text below.
    }
  }
  TRichObject picture;
  // Without text only a picture can be pasted, and only into a rich control that allows objects;
  // anything else inserts nothing.
  if (!data->hasText()) {
    if (allowObjects && !plainText && PictureObject(data, picture)) q.InsertObject(picture);
    return;
  }
  InsertPlain(data->text().toStdU16String());
}

void RichEditControl::Impl::InsertPlain(std::u16string_view text) {
  QTextCursor c = Cursor();
  const QTextCharFormat f = InsertFormat(c);
  c.beginEditBlock();
  // One edit block makes the pasted text a single undo step.
  Insert(c, text, f);
  c.endEditBlock();
  SetCursor(c);
}

namespace {

// The picture format of a file's bytes, by their signature.
std::optional<TPictureFormat> PictureFormatOf(const std::string& bytes) {
  // rfind with position 0 only matches at the start, so this tests whether the bytes begin with
  // each signature; other formats give nullopt.
  if (bytes.rfind("\x89PNG\r\n\x1A\n", 0) == 0) return TPictureFormat::Png;
  if (bytes.rfind("\xFF\xD8\xFF", 0) == 0) return TPictureFormat::Jpeg;
  return std::nullopt;
}

}  // namespace

TRichObject RichEditControl::FileObject(const std::string& fileName, bool link, bool iconic) {
  TRichObject object;
  // A link keeps only its path; an embedded file reads its bytes, and a read failure surfaces as
  // EFileError, which ClipboardObject catches.
  object.Kind = link ? TRichObjectKind::Link : TRichObjectKind::Embedded;
  object.ClassName = "Package";
  object.HasPicture = false;
  object.Width = object.Height = 480;  // an icon's size
  if (link) {
    object.ObjectData = AnsiToUtf8(fileName);
    return object;
  }
  object.FileName = ExtractFileName(fileName);
  object.ObjectData = ReadFileBytes(fileName);
  const std::optional<TPictureFormat> format = PictureFormatOf(object.ObjectData);
  // Bytes of any other format, or an iconic request, stay an embedded file shown as its icon.
  if (!format || iconic) return object;
  QImage image;
  image.loadFromData(reinterpret_cast<const uchar*>(object.ObjectData.data()), int(object.ObjectData.size()));
  // A PNG or JPEG file becomes a picture object holding the file's bytes, with a goal size of 15
  // twips per image pixel: 100×50 pixels gives 1500×750.
  TRichObject picture;
  picture.Picture.Format = *format;
  picture.Picture.Bytes = std::move(object.ObjectData);
  picture.Picture.PictureWidth = image.width();
  picture.Picture.PictureHeight = image.height();
  picture.Picture.GoalWidth = image.width() * 15;
  picture.Picture.GoalHeight = image.height() * 15;
  return picture;
}

bool RichEditControl::Impl::PictureObject(const QMimeData* data, TRichObject& object) {
  if (!data->hasImage()) return false;
  const QImage image = qvariant_cast<QImage>(data->imageData());
  QByteArray png;
  QBuffer buffer(&png);
  buffer.open(QIODevice::WriteOnly);
  // A null image or failed PNG encoding returns false and leaves `object` as it was; the reset
  // below clears it only on success.
  if (image.isNull() || !image.save(&buffer, "PNG")) return false;
  object = TRichObject();
  // Any clipboard image is stored as PNG bytes, with goal sizes of 15 twips per pixel as in
  // FileObject.
  object.Picture.Bytes = png.toStdString();
  object.Picture.PictureWidth = image.width();
  object.Picture.PictureHeight = image.height();
  object.Picture.GoalWidth = image.width() * 15;
  object.Picture.GoalHeight = image.height() * 15;
  return true;
}

bool RichEditControl::ClipboardObject(TRichObject& object) const {
  const QMimeData* data = QApplication::clipboard()->mimeData();
  if (!data) return false;
  // An image on the clipboard wins over any files it names.
  if (data->hasImage()) return Impl::PictureObject(data, object);
  for (const QUrl& url : data->urls()) {
    if (!url.isLocalFile()) continue;
    try {
      // The first readable local file becomes an embedded object; unreadable ones are skipped for
      // the next.
      object = FileObject(Utf8ToAnsi(url.toLocalFile().toStdString()), false, false);
      return true;
    } catch (const EFileError&) {
      // An unreadable file offers no object.
    }
  }
  return false;
}

namespace {

// The first local file the clipboard names (a system-code-page name); empty when none.
std::string ClipboardFile(const QMimeData* data) {
  for (const QUrl& url : data->urls())
    if (url.isLocalFile()) return Utf8ToAnsi(url.toLocalFile().toStdString());
  return {};
}

}  // namespace

std::vector<TPasteFormat> RichEditControl::PasteFormats() const {
  std::vector<TPasteFormat> formats;
  const QMimeData* data = QApplication::clipboard()->mimeData();
  // A read-only control, or a clipboard with no data, offers no formats.
  if (!data || d->readOnly) return formats;
  // File and picture formats need a rich control that allows objects; RtfNoObjects is offered to
  // any rich control.
  const bool objects = d->allowObjects && !d->plainText;
  if (objects && !ClipboardFile(data).empty()) {
    formats.push_back(TPasteFormat::Embedded);
    formats.push_back(TPasteFormat::Link);
  }
  if (!d->plainText && data->hasFormat(rich_edit::RtfMimeType)) {
    if (objects) formats.push_back(TPasteFormat::Rtf);
    formats.push_back(TPasteFormat::RtfNoObjects);
  }
  if (data->hasText()) formats.push_back(TPasteFormat::Text);
  if (objects && data->hasImage()) formats.push_back(TPasteFormat::Picture);
  return formats;
}

bool RichEditControl::PasteAs(TPasteFormat format, bool iconic) {
  const QMimeData* data = QApplication::clipboard()->mimeData();
  const std::vector<TPasteFormat> offered = PasteFormats();
  // Only an offered format is pasted, so Embedded and Link always have a local file to read.
  if (!data || std::find(offered.begin(), offered.end(), format) == offered.end()) return false;
  switch (format) {
    case TPasteFormat::Embedded:
    case TPasteFormat::Link:
      InsertObject(FileObject(ClipboardFile(data), format == TPasteFormat::Link, iconic));
      break;
    case TPasteFormat::Rtf:
    case TPasteFormat::RtfNoObjects: {
      const QByteArray rtf = data->data(rich_edit::RtfMimeType);
      TRichDocument document;
      try {
        document = ReadRtf(std::string_view(rtf.constData(), size_t(rtf.size())));
      } catch (const EConvertError&) {
        return false;
      }
      if (format == TPasteFormat::RtfNoObjects)
        for (TRichParagraph& para : document.Paragraphs)
          std::erase_if(para.Runs, [](const TRichRun& run) { return run.Object.has_value(); });
      SetDocument(std::move(document), true);
      break;
    }
    case TPasteFormat::Text: d->InsertPlain(data->text().toStdU16String()); break;
    case TPasteFormat::Picture: {
      TRichObject picture;
      if (!Impl::PictureObject(data, picture)) return false;
      InsertObject(picture);
      break;
    }
  }
  // The caret is scrolled into view only after a successful paste.
  ScrollCaret();
  return true;
}
