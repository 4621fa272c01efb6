// Korvalen: a viewer of geographic data.
#include <QApplication>
#include <QCommandLineParser>

#include "core/Main.h"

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
    const QCommandLineOption add(
        QStringLiteral("add"),
        QStringLiteral("Add the layers of a file or folder as if dropped on the map and switch "
                       "them on (repeatable)."),
        QStringLiteral("PATH"));
    parser.addOption(add);
    parser.addPositionalArgument(QStringLiteral("project"), QStringLiteral("Project to open."));
    parser.process(app);

    korvalen::StartOptions options;
    options.arguments = parser.positionalArguments();
    options.screenshot = parser.value(screenshot);
    options.dropped = parser.values(add);
    return korvalen::Main(options);
}
