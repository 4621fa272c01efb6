// Korvalen: a viewer of geographic data.
#include <QApplication>
#include <QCommandLineParser>
#include <QTextStream>

#include <cstdio>
#include <cstring>

#include "core/Main.h"
#include "foundation/Settings.h"
#include "foundation/Texts.h"
#include "project/RenderProject.h"

namespace {

// A batch rendering shows no window, so it needs no display.
bool AskedForRendering(int argc, char* argv[]) {
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--render") == 0 || std::strncmp(argv[i], "--render=", 9) == 0) {
            return true;
        }
    }
    return false;
}

int Render(const QCommandLineParser& parser, const korvalen::RenderRequest& request) {
    QTextStream out(stdout);
    QTextStream err(stderr);
    if (!parser.positionalArguments().isEmpty()) {
        korvalen::RenderRequest incomplete;
        return korvalen::RunRenderCommand(incomplete, out, err);  // shows the usage
    }
    return korvalen::RunRenderCommand(request, out, err);
}

}  // namespace

int main(int argc, char* argv[]) {
    if (AskedForRendering(argc, argv) && qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    QApplication app(argc, argv);
    QApplication::setOrganizationName(QStringLiteral("Valmora"));
    QApplication::setApplicationName(QStringLiteral("Korvalen"));
    korvalen::ReadSettings();  // the user's language, for the texts below

    QCommandLineParser parser;
    parser.addHelpOption();
    const QCommandLineOption screenshot(QStringLiteral("screenshot"), korvalen::GetText(1740),
                                        QStringLiteral("FILE"));
    parser.addOption(screenshot);
    const QCommandLineOption add(QStringLiteral("add"), korvalen::GetText(1741),
                                 QStringLiteral("PATH"));
    parser.addOption(add);
    const QCommandLineOption render(QStringLiteral("render"), korvalen::GetText(1736),
                                    QStringLiteral("PROJECT"));
    const QCommandLineOption output(QStringLiteral("output"), korvalen::GetText(1737),
                                    QStringLiteral("FILE"));
    const QCommandLineOption size(QStringLiteral("size"), korvalen::GetText(1738),
                                  QStringLiteral("WxH"));
    const QCommandLineOption extent(QStringLiteral("extent"), korvalen::GetText(1739),
                                    QStringLiteral("XMIN,YMIN,XMAX,YMAX"));
    parser.addOptions({render, output, size, extent});
    parser.addPositionalArgument(QStringLiteral("project"), korvalen::GetText(1742));
    parser.process(app);

    if (parser.isSet(render)) {
        return Render(parser, {parser.value(render), parser.value(output), parser.value(size),
                               parser.value(extent)});
    }
    korvalen::StartOptions options;
    options.arguments = parser.positionalArguments();
    options.screenshot = parser.value(screenshot);
    options.dropped = parser.values(add);
    return korvalen::Main(options);
}
