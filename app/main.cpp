// Korvalen: a viewer of geographic data.
#include <QApplication>
#include <QTextStream>

#include <cstdio>
#include <cstring>

#include "CommandLine.h"
#include "core/Main.h"
#include "foundation/Settings.h"
#include "foundation/Texts.h"
#include "project/RenderProject.h"

namespace {

// The words of the command line as the system gave them, before the window
// system takes its own options out.
QStringList ArgumentsOf(int argc, char* argv[]) {
    QStringList arguments;
    for (int i = 0; i < argc; ++i) {
        arguments << QString::fromLocal8Bit(argv[i]);
    }
    return arguments;
}

// A batch rendering shows no window, so it needs no display.
bool AskedForRendering(int argc, char* argv[]) {
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--render") == 0 || std::strncmp(argv[i], "--render=", 9) == 0) {
            return true;
        }
    }
    return false;
}

int Print(const korvalen::CommandLine::Answer& answer) {
    QTextStream(stdout) << answer.out;
    QTextStream(stderr) << answer.err;
    return answer.status;
}

int Render(const korvalen::CommandLine& line) {
    QTextStream out(stdout);
    QTextStream err(stderr);
    const QCommandLineParser& parser = line.Parser();
    if (!parser.positionalArguments().isEmpty()) {
        korvalen::RenderRequest incomplete;
        return korvalen::RunRenderCommand(incomplete, out, err);  // shows the usage
    }
    return korvalen::RunRenderCommand({parser.value(line.render), parser.value(line.output),
                                       parser.value(line.size), parser.value(line.extent)},
                                      out, err);
}

}  // namespace

int main(int argc, char* argv[]) {
    // The user's language, for the texts of the command line. The help, the
    // version and wrong options are answered before any window system is
    // asked for, so they work without a display.
    korvalen::ReadSettings();
    korvalen::CommandLine line;
    line.Parse(ArgumentsOf(argc, argv));
    if (const auto answer = line.AnswerWithoutWindow(true)) {
        return Print(*answer);
    }

    if (AskedForRendering(argc, argv) && qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    QApplication app(argc, argv);
    QApplication::setOrganizationName(QStringLiteral("Valmora"));
    QApplication::setApplicationName(QStringLiteral("Korvalen"));
    QApplication::setApplicationVersion(korvalen::CommandLine::VersionText());
    // Lets the desktop match the windows to the installed entry and its icon.
    QGuiApplication::setDesktopFileName(QStringLiteral("example.valmora.Korvalen"));
    line.Parse(QCoreApplication::arguments());
    if (const auto answer = line.AnswerWithoutWindow(false)) {
        return Print(*answer);
    }

    if (line.Parser().isSet(line.render)) {
        return Render(line);
    }
    korvalen::StartOptions options;
    options.arguments = line.Parser().positionalArguments();
    options.screenshot = line.Parser().value(line.screenshot);
    options.dropped = line.Parser().values(line.add);
    return korvalen::Main(options);
}
