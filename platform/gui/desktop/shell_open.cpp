/*
 * Sends open requests to a test handler when one is set, otherwise to QDesktopServices after
 * converting the system code page to UTF-8.
 */
#include "platform/gui/desktop/shell_open.h"

#include <QDesktopServices>
#include <QUrl>

#include "platform/code_pages.h"
#include "platform/gui/application.h"

namespace {

std::function<bool(const std::string&)>& Handler() {
  static std::function<bool(const std::string&)> handler;
  return handler;
}

}  // namespace

bool ShellOpen(const std::string& target) {
  if (Handler()) return Handler()(target);
  EnsureGuiApplication();
  const QString text = QString::fromStdString(AnsiToUtf8(target));
  // fromUserInput turns a bare file name or address into a URL.
  return QDesktopServices::openUrl(QUrl::fromUserInput(text));
}

void SetShellOpenHandler(std::function<bool(const std::string&)> handler) { Handler() = std::move(handler); }
