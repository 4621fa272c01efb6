/*
 * Gives the version numbers fixed at build time, the program title built from them, an empty main
 * window to build the viewer on, and a PNG capture of a window.
 */
#include "foundation/AppShell.h"

#include <QApplication>
#include <QMainWindow>
#include <QPixmap>
#include <QWidget>

#include "foundation/Texts.h"

namespace korvalen {

int VersionMajor() {
    return KORVALEN_VERSION_MAJOR;
}

int VersionMinor() {
    return KORVALEN_VERSION_MINOR;
}

int VersionRevision() {
    return KORVALEN_VERSION_PATCH;
}

QString ProgramTitle() {
    // Text 3 of the language library, its first argument the major version and its second the
    // minor.
    return GetText(3, VersionMajor(), VersionMinor());
}

std::unique_ptr<QMainWindow> CreateMainWindowShell() {
    auto window = std::make_unique<QMainWindow>();
    window->setObjectName(QStringLiteral("frmPpal"));
    window->setWindowTitle(ProgramTitle());
    window->setCentralWidget(new QWidget(window.get()));
    window->resize(1024, 700);
    return window;
}

bool SaveScreenshot(QWidget& window, const QString& file) {
    // Let the window finish laying out and painting before it is grabbed.
    QApplication::processEvents();
    return window.grab().save(file, "PNG");
}

}  // namespace korvalen
