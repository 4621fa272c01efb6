#pragma once

#include <QString>
#include <QStringList>

namespace korvalen {

// What the program was started with.
struct StartOptions {
    QStringList arguments;  // the positional arguments (the project path)
    QString screenshot;     // --screenshot FILE: save the window as PNG and end
    QStringList dropped;    // --add PATH: added as if dropped on the map, then switched on
};

// The start-up of the viewer: the command line, the settings and the
// recent-projects list, the splash box (at least one second), the main window
// and the command-line project; then the event loop, or the screenshot (a
// 1366 x 768 window whose maps have finished drawing).
// Answers the program's exit code.
int Main(const StartOptions& options);

}  // namespace korvalen
