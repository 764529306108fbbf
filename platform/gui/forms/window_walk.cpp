/*
 * Drives the program's Qt windows for test scripts: it pops up main-menu drop-downs, closes popups
 * and modal windows, describes and measures windows and saves their pictures. Most actions pump
 * the event queue with processEvents, so their effect has happened before the call returns.
 * Describe is shared by WindowDescription and WaitingModalWindow, so both give the same quoted
 * text form.
 */
#include "platform/gui/forms/window_walk.h"

#include <algorithm>

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QTextEdit>
#include <QThread>
#include <QPixmap>
#include <QScreen>
#include <QWidget>

#include "platform/gui/control.h"
#include "platform/gui/forms/form.h"
#include "platform/gui/controls/menus.h"
#include "platform/gui/qt_bridge.h"

bool OpenMenuDropDown(TCustomForm& form, TMenuItem& item) {
  // An entry without sub-items has no drop-down to show.
  if (item.Count() == 0) return false;
  QWidget* window = form.Widget();
  QMenu* menu = item.QtMenu();
  // On a busy X server a popup can lose its pointer grab and close at once: try again a while.
  for (int attempt = 0; attempt < 20 && !menu->isVisible(); ++attempt) {
    if (attempt > 0) QThread::msleep(50);
    menu->popup(window->mapToGlobal(QPoint(0, 0)));
    QApplication::processEvents();
  }
  return menu->isVisible();
}

void CloseMenuDropDowns() {
  // Closing one popup can leave its parent menu as the active popup, so the loop repeats until
  // none is left, pumping events in between so Qt updates which popup is active.
  while (QWidget* popup = QApplication::activePopupWidget()) {
    popup->close();
    QApplication::processEvents();
  }
}

std::string CloseTopModalWindow() {
  // A popup menu is closed before any modal window beneath it: one layer per call.
  if (QWidget* popup = QApplication::activePopupWidget()) {
    popup->close();
    return "menu";
  }
  QWidget* modal = QApplication::activeModalWidget();
  if (!modal) return "";
  const std::string caption = FromQ(modal->windowTitle());
  modal->close();
  return caption.empty() ? "untitled window" : caption;
}

namespace {

// "NAME "TITLE"" and the texts of the labels, edits and text views a user sees on the window.
std::string Describe(QWidget* window, const std::string& name) {
  std::string description = (name.empty() ? std::string("window") : name) + " \"" + FromQ(window->windowTitle()) + "\"";
  const auto add = [&description](const QString& text) {
    if (!text.trimmed().isEmpty()) description += " \"" + FromQ(text.simplified()) + "\"";
  };
  for (QWidget* child : window->findChildren<QWidget*>()) {
    if (!child->isVisibleTo(window)) continue;
    if (auto* label = qobject_cast<QLabel*>(child))
      add(label->text());
    else if (auto* view = qobject_cast<QTextEdit*>(child))
      add(view->toPlainText());
    else if (auto* plain = qobject_cast<QPlainTextEdit*>(child))
      add(plain->toPlainText());
    else if (auto* line = qobject_cast<QLineEdit*>(child))
      add(line->text());
  }
  return description;
}

}  // namespace

std::string WindowDescription(TCustomForm& form) { return Describe(form.Widget(), form.Name()); }

TWaitingWindow WaitingModalWindow() {
  QWidget* modal = QApplication::activeModalWidget();
  if (!modal) return {};
  auto* form = dynamic_cast<TCustomForm*>(FindControl(modal));
  if (form && !form->Modal()) return {};  // blocks the input only, as a progress window does
  return {modal, Describe(modal, form ? form->Name() : FromQ(modal->objectName()))};
}

TWindowFit WindowFit(TCustomForm& form) {
  TWindowFit fit;
  // Example: client height 300, a visible control at Top 20 with Height 200 and a bottom-aligned
  // bar at Top 280 give Band 280 - 220 = 60 and TopMargin 20.
  int lowest = 0, highest = form.ClientHeight(), bottom = form.ClientHeight();
  bool filled = false;
  for (int i = 0; i < form.ControlCount(); ++i) {
    const TControl* control = form.Controls(i);
    if (!control->Visible()) continue;
    switch (control->Align()) {
      case alNone:
      case alTop:
      case alCustom:
        fit.HasBand = true;
        lowest = std::max(lowest, control->Top() + control->Height());
        highest = std::min(highest, control->Top());
        break;
      case alBottom: bottom = std::min(bottom, control->Top()); break;
      // Left, right or client alignment counts as filling the window, which clears HasBand below.
      default: filled = true; break;
    }
  }
  fit.HasBand = fit.HasBand && !filled;
  fit.Band = bottom - lowest;
  fit.TopMargin = highest;
  const QWidget* window = form.Widget();
  if (const QScreen* screen = window->screen())
    fit.OnScreen = screen->availableGeometry().contains(window->frameGeometry());
  return fit;
}

bool SaveFormPicture(TCustomForm& form, const std::string& fileName) {
  QApplication::processEvents();
  return form.Widget()->grab().save(ToQ(fileName), "PNG");
}
