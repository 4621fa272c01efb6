#pragma once

#include <QString>

#include <memory>

class QMainWindow;
class QWidget;

namespace korvalen {

// Version of the program, shown in its title.
int VersionMajor();
int VersionMinor();
int VersionRevision();

// The program's title in the current language: text 3 with the major and
// minor version ("Korvalen 1.0").
QString ProgramTitle();

// The main window frame "frmPpal" titled with ProgramTitle(); the map, panels
// and menus are added to it by the window shell.
std::unique_ptr<QMainWindow> CreateMainWindowShell();

// Renders a shown window into a PNG file. False when it could not be written.
bool SaveScreenshot(QWidget& window, const QString& file);

}  // namespace korvalen
