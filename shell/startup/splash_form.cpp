/*
 * Builds the start-up splash window from its form description, showing the application icon as its
 * logo and the version text; ShowSplashWhenWanted creates, shows and repaints it, and the caller
 * owns the returned window.
 */
#include "shell/startup/splash_form.h"

#include "platform/gui/application.h"
#include "platform/gui/controls/ext_controls.h"
#include "platform/gui/controls/std_controls.h"
#include "shell/dialogs/about_box.h"
#include "shell/preferences/settings.h"

QM_CLASS_INFO(TSplashForm, TForm, [](TClassBuilder<TSplashForm>&) {})

TSplashForm::TSplashForm(TComponent* owner) : TForm(owner) {
  Field("Logo", Logo);
  Field("LabelVer", LabelVer);
  ReadForm();
  if (const TBitmap* icon = Application->Icon()) Logo->Picture()->Assign(*icon);
  LabelVer->SetCaption(ProgramVersionText());
}

std::unique_ptr<TSplashForm> ShowSplashWhenWanted() {
  // When no settings are loaded yet, the splash is still shown.
  if (ProgramSettings() && ProgramSettings()->NoSplash) return nullptr;
  auto splash = std::make_unique<TSplashForm>(nullptr);
  splash->Show();
  splash->Repaint();
  return splash;
}
