#pragma once

#include <QCommandLineOption>
#include <QCommandLineParser>
#include <QString>
#include <QStringList>

#include <optional>

namespace korvalen {

// The viewer's command line: its options, described in the current language
// of the texts, and the answers that need no window (help, version, wrong
// options). Set the language before making one.
class CommandLine {
public:
    CommandLine();
    CommandLine(const CommandLine&) = delete;
    CommandLine& operator=(const CommandLine&) = delete;

    // Parses the words of the command line, the program's name first.
    bool Parse(const QStringList& arguments);

    // What to print and the exit status when the command line is answered
    // without starting the viewer: --help, --version, or a wrong option.
    // While `qtMayKnow` holds, unknown options that are the window system's
    // own (-platform, -style ...) are let through: they are only taken out
    // of the command line when the application object is made.
    struct Answer {
        QString out;
        QString err;
        int status = 0;
    };
    std::optional<Answer> AnswerWithoutWindow(bool qtMayKnow) const;

    QString HelpText() const;
    static QString VersionText();

    const QCommandLineParser& Parser() const { return parser_; }
    const QCommandLineOption screenshot;
    const QCommandLineOption add;
    const QCommandLineOption render;
    const QCommandLineOption output;
    const QCommandLineOption size;
    const QCommandLineOption extent;

private:
    const QCommandLineOption help_;
    const QCommandLineOption version_;
    QCommandLineParser parser_;
    QString program_;
    bool parsed_ = false;
};

}  // namespace korvalen
