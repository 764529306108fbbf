/*
 * Wraps one QSystemTrayIcon as the tray backend, translating its activation reasons into
 * TTrayActivation inside GuardedCall. A failed Show starts a one-second poll that stops and fires
 * OnAvailable once a tray exists; a later Show or Hide stops the poll too.
 */
#include "platform/gui/desktop/system_tray.h"

#include <QCursor>
#include <QIcon>
#include <QPixmap>
#include <QSystemTrayIcon>
#include <QTimer>

#include "platform/gui/application.h"
#include "platform/gui/graphics.h"
#include "platform/gui/qt_bridge.h"

namespace {

class QtTray : public TTrayBackend {
public:
  QtTray() {
    EnsureGuiApplication();
    QObject::connect(&icon_, &QSystemTrayIcon::activated, [this](QSystemTrayIcon::ActivationReason reason) {
      if (!OnActivated) return;
      GuardedCall([&] {
        switch (reason) {
          case QSystemTrayIcon::Trigger: OnActivated(TTrayActivation::Trigger); break;
          case QSystemTrayIcon::DoubleClick: OnActivated(TTrayActivation::DoubleClick); break;
          case QSystemTrayIcon::MiddleClick: OnActivated(TTrayActivation::MiddleClick); break;
          case QSystemTrayIcon::Context: OnActivated(TTrayActivation::Context); break;
          // Unknown reasons are dropped.
          default: break;
        }
      });
    });
  }
  bool Available() const override { return QSystemTrayIcon::isSystemTrayAvailable(); }
  bool Show() override {
    if (!Available()) {
      WatchForTray();
      return false;
    }
    watch_.stop();
    icon_.show();
    // Answers whether the icon really appeared, not merely that show was called.
    return icon_.isVisible();
  }
  void Hide() override {
    watch_.stop();
    icon_.hide();
  }
  void SetIcon(const TBitmap& image) override { icon_.setIcon(QIcon(QPixmap::fromImage(image.Image()))); }
  void SetToolTip(const std::string& text) override { icon_.setToolTip(ToQ(text)); }

private:
  // The desktop says nothing when a tray starts: it is looked for once a second meanwhile.
  void WatchForTray() {
    // A running watch is left alone, so repeated failed Shows keep a single timer.
    if (watch_.isActive()) return;
    watch_.setInterval(1000);
    // Drops any earlier timeout handler, so a restarted watch has one connection.
    QObject::disconnect(&watch_, nullptr, nullptr, nullptr);
    QObject::connect(&watch_, &QTimer::timeout, [this] {
      if (!Available()) return;
      watch_.stop();
      // Runs only once the tray exists and after the timer stopped, so it fires once per watch.
      if (OnAvailable) GuardedCall([&] { OnAvailable(); });
    });
    watch_.start();
  }

  QSystemTrayIcon icon_;
  QTimer watch_;
};

}  // namespace

TPoint CursorPos() {
  const QPoint p = QCursor::pos();
  return {p.x(), p.y()};
}

std::unique_ptr<TTrayBackend> CreateSystemTray() { return std::make_unique<QtTray>(); }
