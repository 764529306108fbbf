/*
 * Offers a Windows-style clipboard API over Qt's clipboard, for the regular clipboard or the X11
 * primary selection. Format numbers map to MIME types: the three text formats share text/plain,
 * and registered names get numbers from a process-wide registry. Writes between Open and Close
 * build a pending QMimeData, which the last Close publishes in one setMimeData; reads see it once
 * it has changed.
 */
#include "platform/gui/desktop/clipboard.h"

#include <QBuffer>
#include <QClipboard>
#include <QImage>
#include <QGuiApplication>
#include <QMimeData>
#include <QWindow>
#include <QtGui/qguiapplication_platform.h>
#include <xcb/xcb.h>
#include <QThread>
#include <cstdlib>
#include <cstring>
#include <map>

#include "platform/code_pages.h"
#include "platform/gui/application.h"
#include "platform/gui/qt_bridge.h"

namespace {

// The two maps are kept in step, and numbers count up from next without reuse: the first name
// registered gets 0xC000, the second 0xC001.
struct Registry {
  std::map<std::string, unsigned> byName;
  std::map<unsigned, std::string> byNumber;
  unsigned next = 0xC000;
};

Registry& Formats() {
  static Registry r;
  return r;
}

// The MIME type a format travels as. Rich text goes as the type other programs read; other
// registered formats use Qt's convention for named Windows formats.
QString MimeOf(unsigned format) {
  // An unregistered number yields an empty string, which every caller treats as an unsupported
  // format.
  if (format == CF_TEXT || format == CF_UNICODETEXT || format == CF_OEMTEXT) return "text/plain";
  std::string name = GetClipboardFormatName(format);
  if (name.empty()) return {};
  if (name == "Rich Text Format") return "text/rtf";
  return "application/x-qt-windows-mime;value=\"" + QString::fromUtf8(name) + "\"";
}

QClipboard* System() {
  EnsureGuiApplication();
  return QGuiApplication::clipboard();
}

QClipboard::Mode Mode(bool primary) { return primary ? QClipboard::Selection : QClipboard::Clipboard; }

QString UnicodeOf(const std::u16string& s) { return QString::fromUtf16(s.data(), qsizetype(s.size())); }

std::u16string FromUnicode(const QString& s) {
  return std::u16string(reinterpret_cast<const char16_t*>(s.utf16()), size_t(s.size()));
}

}  // namespace

unsigned RegisterClipboardFormat(const std::string& name) {
  Registry& r = Formats();
  auto it = r.byName.find(name);
  if (it != r.byName.end()) return it->second;
  unsigned number = r.next++;
  r.byName[name] = number;
  r.byNumber[number] = name;
  return number;
}

std::string GetClipboardFormatName(unsigned format) {
  auto it = Formats().byNumber.find(format);
  return it == Formats().byNumber.end() ? std::string() : it->second;
}

// Content the program publishes: each read of a format, by another program or by this one,
// is counted for the clipboard it went to.
class TOfferedData : public QMimeData {
public:
  // reads_ refers to the owning TClipboard's counter, which must outlive this data; it is bumped
  // even though retrieveData is const.
  explicit TOfferedData(int& reads) : reads_(reads) {}

protected:
  QVariant retrieveData(const QString& mimeType, QMetaType type) const override {
    ++reads_;
    return QMimeData::retrieveData(mimeType, type);
  }

private:
  int& reads_;
};

// The content being built between Open and Close.
class TClipboard::TPending {
public:
  // data passes to Qt on a Close with changes and is deleted otherwise.
  explicit TPending(int& reads) : data(new TOfferedData(reads)) {}
  QMimeData* data;
  bool changed = false;
};

TClipboard* Clipboard() {
  static TClipboard clipboard(false);
  return &clipboard;
}

TClipboard* PrimarySelection() {
  static TClipboard selection(true);
  return &selection;
}

void TClipboard::Open() {
  // Opens nest: only the first creates pending data, and only the matching last Close publishes
  // it; Open, Open, Close leaves it pending.
  if (openCount_++ == 0) pending_ = new TPending(reads_);
}

void TClipboard::Close() {
  if (openCount_ == 0 || --openCount_ > 0) return;
  TPending* pending = pending_;
  pending_ = nullptr;
  if (pending->changed) {
    writing_ = true;  // change listeners run now for the program's own write
    // Qt takes ownership of the QMimeData given to setMimeData, so it is deleted only in the other
    // branch.
    System()->setMimeData(pending->data, Mode(primary_));
    writing_ = false;
  } else {
    delete pending->data;
  }
  delete pending;
}

void TClipboard::Clear() {
  // Inside Open/Close, clearing empties the pending content and marks it changed, so the final
  // Close publishes an empty clipboard instead of keeping the old content.
  if (pending_) {
    pending_->data->clear();
    pending_->changed = true;
  } else {
    System()->clear(Mode(primary_));
  }
}

const QMimeData* TClipboard::Current() const {
  // Unchanged pending data is skipped, so reads before the first write in an Open/Close span still
  // see the system clipboard.
  if (pending_ && pending_->changed) return pending_->data;
  return System()->mimeData(Mode(primary_));
}

bool TClipboard::HasFormat(unsigned format) const {
  const QMimeData* data = Current();
  if (!data) return false;
  if (format == CF_TEXT || format == CF_UNICODETEXT || format == CF_OEMTEXT) return data->hasText();
  QString mime = MimeOf(format);
  return !mime.isEmpty() && data->hasFormat(mime);
}

std::vector<unsigned> TClipboard::Formats() const {
  std::vector<unsigned> out;
  const QMimeData* data = Current();
  if (!data) return out;
  // Any text makes all three text numbers available, Unicode first.
  if (data->hasText()) out.insert(out.end(), {CF_UNICODETEXT, CF_TEXT, CF_OEMTEXT});
  for (const auto& [number, name] : ::Formats().byNumber)
    if (data->hasFormat(MimeOf(number))) out.push_back(number);
  return out;
}

bool TClipboard::HasData() const {
  const QMimeData* data = Current();
  return data && !data->formats().isEmpty();
}

std::string TClipboard::AsText() const { return WideToAnsi(AsUnicodeText()); }

void TClipboard::SetAsText(const std::string& text) { SetAsUnicodeText(AnsiToWide(text)); }

std::u16string TClipboard::AsUnicodeText() const {
  const QMimeData* data = Current();
  return data && data->hasText() ? FromUnicode(data->text()) : std::u16string();
}

void TClipboard::SetAsUnicodeText(const std::u16string& text) {
  Open();
  // Writes in one Open/Close span add up: SetAsUnicodeText then SetAsBytes inside Open/Close
  // publishes both formats.
  if (!pending_->changed) pending_->data->clear();
  pending_->data->setText(UnicodeOf(text));
  pending_->changed = true;
  Close();
}

std::string TClipboard::GetAsBytes(unsigned format) const {
  if (format == CF_TEXT) return AsText();
  if (format == CF_OEMTEXT) return WideToAnsi(AsUnicodeText(), CP_OEMCP);
  if (format == CF_UNICODETEXT) {
    std::u16string s = AsUnicodeText();
    // Unicode text as bytes is its UTF-16 code units in memory order, two bytes each; e.g. two
    // characters give four bytes.
    return std::string(reinterpret_cast<const char*>(s.data()), s.size() * 2);
  }
  const QMimeData* data = Current();
  QString mime = MimeOf(format);
  if (!data || mime.isEmpty() || !data->hasFormat(mime)) return {};
  QByteArray bytes = data->data(mime);
  return std::string(bytes.constData(), size_t(bytes.size()));
}

void TClipboard::SetAsBytes(unsigned format, const std::string& bytes) {
  if (format == CF_TEXT) return SetAsText(bytes);
  if (format == CF_OEMTEXT) return SetAsUnicodeText(AnsiToWide(bytes, CP_OEMCP));
  // The halving drops an odd last byte: 5 bytes give 2 code units.
  if (format == CF_UNICODETEXT)
    return SetAsUnicodeText(std::u16string(reinterpret_cast<const char16_t*>(bytes.data()), bytes.size() / 2));
  QString mime = MimeOf(format);
  if (mime.isEmpty()) return;
  Open();
  if (!pending_->changed) pending_->data->clear();
  pending_->data->setData(mime, QByteArray(bytes.data(), qsizetype(bytes.size())));
  pending_->changed = true;
  Close();
}

namespace {

// Qt's own name for a picture held as an image; it is kept as PNG bytes instead.
const QString kQtImage = "application/x-qt-image";
const QString kPng = "image/png";

}  // namespace

void TClipboard::CatchUp() {
  // An X11 program takes a selection only with a time later than its owner took it at, and Qt
  // uses the time of the last event it had: a property change on one of its windows brings it
  // the server's time.
  EnsureGuiApplication();
  auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
  // Nothing happens outside X11 or when no top-level window has a native handle; the last such
  // window listed is used.
  if (!x11 || QGuiApplication::platformName() != "xcb" || !x11->connection()) return;
  QWindow* window = nullptr;
  for (QWindow* w : QGuiApplication::topLevelWindows())
    if (w->handle()) window = w;
  if (!window) return;
  xcb_connection_t* c = x11->connection();
  // The atom is interned once per process and cached, even as XCB_ATOM_NONE, after which every
  // call returns at the check below.
  static const xcb_atom_t property = [c] {
    const char* name = "_QUILLOMARK_TIME";
    auto* reply = xcb_intern_atom_reply(c, xcb_intern_atom(c, 0, uint16_t(std::strlen(name)), name), nullptr);
    const xcb_atom_t atom = reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
    std::free(reply);
    return atom;
  }();
  if (property == XCB_ATOM_NONE) return;
  // The zero-length write changes a property on the window; the synchronous input-focus request
  // sends it and waits until the server has handled it.
  xcb_change_property(c, XCB_PROP_MODE_REPLACE, xcb_window_t(window->winId()), property, XCB_ATOM_STRING, 8, 0, nullptr);
  std::free(xcb_get_input_focus_reply(c, xcb_get_input_focus(c), nullptr));
  // Events are pumped five times, with 2 ms pauses, so Qt can take in the resulting event while
  // user input stays queued.
  for (int i = 0; i < 5; ++i) {
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    QThread::msleep(2);
  }
}

// Qt's image entry is skipped, and an image is added as PNG only when no PNG entry exists, so a
// picture is saved once.
TClipboardContents TClipboard::SaveContents() const {
  TClipboardContents contents;
  const QMimeData* data = Current();
  if (!data) return contents;
  const QStringList formats = data->formats();
  for (const QString& format : formats) {
    if (format == kQtImage) continue;
    const QByteArray bytes = data->data(format);
    contents.Formats.emplace_back(format.toStdString(), std::string(bytes.constData(), size_t(bytes.size())));
  }
  if (data->hasImage() && !formats.contains(kPng)) {
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    qvariant_cast<QImage>(data->imageData()).save(&buffer, "PNG");
    contents.Formats.emplace_back(kPng.toStdString(), std::string(png.constData(), size_t(png.size())));
  }
  return contents;
}

void TClipboard::RestoreContents(const TClipboardContents& contents) {
  // Empty contents clear the clipboard instead of publishing nothing.
  if (contents.Empty()) return Clear();
  Open();
  // Cleared outright because restoring replaces everything, even inside an outer Open that already
  // wrote.
  pending_->data->clear();
  for (const auto& [format, bytes] : contents.Formats) {
    const QByteArray raw(bytes.data(), qsizetype(bytes.size()));
    const QString name = QString::fromStdString(format);
    // A picture is offered as an image too, in every format the desktop asks for.
    if (name == kPng) pending_->data->setImageData(QImage::fromData(raw, "PNG"));
    pending_->data->setData(name, raw);
  }
  pending_->changed = true;
  Close();
}

namespace {

std::map<int, QMetaObject::Connection>& Listeners() {
  static std::map<int, QMetaObject::Connection> listeners;
  return listeners;
}

}  // namespace

int TClipboard::AddChangeListener(std::function<void()> listener) {
  // Ids are shared by both clipboards and never reused. Each listener is bound to this clipboard's
  // own signal and runs through GuardedCall.
  static int nextId = 1;
  int id = nextId++;
  Listeners()[id] = QObject::connect(System(), primary_ ? &QClipboard::selectionChanged : &QClipboard::dataChanged,
                                     [listener] { GuardedCall(listener); });
  return id;
}

void TClipboard::RemoveChangeListener(int id) {
  auto it = Listeners().find(id);
  if (it == Listeners().end()) return;
  QObject::disconnect(it->second);
  Listeners().erase(it);
}

QString ClipboardMimeOf(unsigned format) { return MimeOf(format); }
