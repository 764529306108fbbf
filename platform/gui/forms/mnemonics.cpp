/*
 * Turns an Alt+key press into a caption's mnemonic. MnemonicOf reads the access letter from a
 * caption, and LayoutTwin maps a letter to the letter on the same key of the other layout.
 * ExactKeys and TwinKeys build the candidate characters from the event. Trigger then searches the
 * window for the first usable match, in this order: real buttons, drawn controls, labels with
 * buddies, and menu-bar items.
 */
#include "platform/gui/forms/mnemonics.h"

#include <QAbstractButton>
#include <QAction>
#include <QKeyEvent>
#include <QLabel>
#include <QMenuBar>

#include <vector>

#include "platform/gui/control.h"
#include "platform/gui/qt_bridge.h"

namespace {

// Pairs of the characters on one key: QWERTY, then the Russian layout (upper case).
constexpr char16_t kLatin[] = u"QWERTYUIOP[]ASDFGHJKL;'ZXCVBNM,.`";
constexpr char16_t kCyrillic[] = u"ЙЦУКЕНГШЩЗХЪФЫВАПРОЛДЖЭЯЧСМИТЬБЮЁ";
// Equal sizes keep index i on the same key in both tables, which LayoutTwin relies on when it maps
// either way.
static_assert(sizeof(kLatin) == sizeof(kCyrillic));

char16_t Upper(char16_t c) { return QChar(c).toUpper().unicode(); }

// Runs the first mnemonic of `window` among `keys`.
bool Trigger(QWidget* window, const std::vector<char16_t>& keys) {
  auto wanted = [&](const QString& caption) {
    const char16_t m = MnemonicOf(caption);
    return m && std::find(keys.begin(), keys.end(), m) != keys.end();
  };
  // A widget must be visible and enabled relative to the window, and enabled itself.
  auto usable = [&](QWidget* w) { return w->isVisibleTo(window) && w->isEnabledTo(window) && w->isEnabled(); };
  // The first match in findChildren order wins, so a duplicated letter runs only one control.
  for (QAbstractButton* button : window->findChildren<QAbstractButton*>()) {
    if (!usable(button) || !wanted(button->text())) continue;
    button->setFocus(Qt::ShortcutFocusReason);
    button->click();
    return true;
  }
  // Drawn buttons: their caption's accelerator clicks them.
  for (QWidget* widget : window->findChildren<QWidget*>()) {
    // Only a control's own widget counts, not widgets inside a control.
    TControl* control = FindControl(widget);
    if (!control || control->ExistingWidget() != widget || !control->ClicksOnAccelerator() || !usable(widget) ||
        !wanted(ToQ(control->Caption())))
      continue;
    GuardedCall([control] { control->Click(); });
    return true;
  }
  for (QLabel* label : window->findChildren<QLabel*>()) {
    // A label has no action of its own, so a match only moves the focus to its buddy.
    if (!usable(label) || !label->buddy() || !wanted(label->text())) continue;
    label->buddy()->setFocus(Qt::ShortcutFocusReason);
    return true;
  }
  for (QMenuBar* bar : window->findChildren<QMenuBar*>()) {
    if (!usable(bar)) continue;
    for (QAction* action : bar->actions())
      if (action->isVisible() && action->isEnabled() && wanted(action->text())) {
        bar->setActiveAction(action);
        return true;
      }
  }
  return false;
}

}  // namespace

char16_t MnemonicOf(const QString& text) {
  // The loop stops one short of the end, so a trailing '&' gives nothing. For "Save && &Exit", the
  // "&&" is skipped and 'E' is returned.
  for (qsizetype i = 0; i + 1 < text.size(); ++i) {
    if (text[i] != u'&') continue;
    if (text[i + 1] == u'&') { ++i; continue; }
    return Upper(text[i + 1].unicode());
  }
  return 0;
}

char16_t LayoutTwin(char16_t c) {
  c = Upper(c);
  const std::u16string_view latin(kLatin), cyrillic(kCyrillic);
  if (const size_t i = latin.find(c); i != latin.npos) return cyrillic[i];
  if (const size_t i = cyrillic.find(c); i != cyrillic.npos) return latin[i];
  return 0;
}

namespace {

// The character typed and the key's own character (the key code of a letter is its upper case
// code point).
std::vector<char16_t> ExactKeys(const QKeyEvent& event) {
  std::vector<char16_t> exact;
  if (!event.text().isEmpty()) exact.push_back(Upper(event.text().at(0).unicode()));
  // The range excludes space, control codes and Qt's special key codes, such as Escape, that are
  // not characters.
  if (event.key() > 0x20 && event.key() < 0xFFFF && QChar(char16_t(event.key())).isPrint())
    exact.push_back(Upper(char16_t(event.key())));
  return exact;
}

std::vector<char16_t> TwinKeys(const std::vector<char16_t>& exact) {
  std::vector<char16_t> twins;
  for (char16_t c : exact)
    if (const char16_t twin = LayoutTwin(c)) twins.push_back(twin);
  return twins;
}

}  // namespace

std::vector<char16_t> MnemonicKeys(const QKeyEvent& event) {
  std::vector<char16_t> keys = ExactKeys(event);
  const std::vector<char16_t> twins = TwinKeys(keys);
  keys.insert(keys.end(), twins.begin(), twins.end());
  return keys;
}

bool TriggerMnemonic(QWidget* window, const QKeyEvent& event) {
  // The exact characters first, then those of the same key in the other layout.
  const std::vector<char16_t> exact = ExactKeys(event), twins = TwinKeys(exact);
  // Exact characters run first, so a control matching the typed letter beats one matching only its
  // twin.
  return Trigger(window, exact) || (!twins.empty() && Trigger(window, twins));
}
