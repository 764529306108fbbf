// TSettings: the program's options as typed values. The preferences window edits them; the rest
// of the program reads them through ProgramSettings(). They are kept in the settings store
// under the product key, section "Preferences", under the names the preferences window's
// controls gave them ("CBTray_Checked", "DefFont_Font.Size", "Shape1_Brush.Color", ...).
#pragma once

#include "platform/gui/graphics.h"

struct TSettings {
  TSettings();

  bool ConfirmExit = false;           // ask before the program closes
  bool StartWithSession = false;      // run when the user logs in
  bool RunInTray = false;             // the tray icon, and closing to the tray
  bool NoSplash = false;              // no splash window at start-up
  bool ExitOnEsc = false;             // Esc closes the idle main window
  bool RussianOnOpen = true;          // plain 8-bit files open as Russian text
  bool DetectEncodingOnOpen = true;   // and their encoding is detected
  bool AutoSave = true;               // save auto-recover information ...
  int AutoSaveMinutes = 3;            // ... every so many minutes (1 to 20)
  bool MakeBackup = true;             // a backup copy before a save
  bool SaveBookmarks = true;          // bookmarks kept with the file
  bool SmartQuotes = true;            // a typed '"' becomes a typographic quote
  bool DetectURLs = true;             // links highlighted in the formatted view
  TFont DefaultFont;                  // the editor's default font: Arial, 10 pt.
  TColor Background = clWhite;        // the editor's background colour

  bool operator==(const TSettings&) const = default;
};

// Reads the options from the store; a value that is missing or does not fit keeps its default
// (a damaged one is reported as repaired).
TSettings LoadSettings();
// Writes every option to the store.
void SaveSettings(const TSettings& settings);

// The options the program runs with: loaded when the preferences window is made at start-up,
// nullptr before that (and in tests that load none: every option then counts as off).
TSettings* ProgramSettings();
// Reads the program's options from the store, replacing those held.
TSettings& LoadProgramSettings();
// Forgets them (the preferences window goes).
void DropProgramSettings();
