// Korvalen: a viewer of geographic data.
#include <QApplication>
#include <QCommandLineParser>
#include <QMainWindow>

#include "core/AppShell.h"
#include "core/Settings.h"

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    QApplication::setOrganizationName(QStringLiteral("Valmora"));
    QApplication::setApplicationName(QStringLiteral("Korvalen"));

    QCommandLineParser parser;
    parser.addHelpOption();
    const QCommandLineOption screenshot(
        QStringLiteral("screenshot"),
        QStringLiteral("Render the main window to a PNG file once shown, then exit."),
        QStringLiteral("FILE"));
    parser.addOption(screenshot);
    parser.addPositionalArgument(QStringLiteral("project"), QStringLiteral("Project to open."));
    parser.process(app);

    korvalen::ReadSettings();
    const auto window = korvalen::CreateMainWindowShell();
    window->show();
    if (parser.isSet(screenshot)) {
        return korvalen::SaveScreenshot(*window, parser.value(screenshot)) ? 0 : 1;
    }
    const int result = QApplication::exec();
    korvalen::WriteSettings();
    return result;
}
