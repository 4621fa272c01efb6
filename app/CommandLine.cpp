/*
 * Builds the viewer's options with their described texts, parses a command line and decides
 * whether it can be answered without starting the viewer: help, version or a wrong option. Parse
 * must run before AnswerWithoutWindow, which reads the parser's state and the parsed_ and program_
 * fields that Parse sets. The window system's own options are let through while qtMayKnow holds,
 * so one object can be parsed before the application object exists and again after. HelpText lays
 * each entry out with a 36-column names column, wrapped within 79 characters.
 */
#include "CommandLine.h"

#include <QFileInfo>

#include <algorithm>

#include "foundation/Texts.h"

namespace korvalen {

namespace {

// The options the window system takes out of the command line when the
// application object is made (QGuiApplication, QApplication and the X11
// platform), written with one dash or two.
bool QtOption(const QString& name) {
    // Built once, on the first call; the names carry no dashes, as the parser reports unknown
    // options.
    static const QStringList names{
        QStringLiteral("platform"),      QStringLiteral("platformpluginpath"),
        QStringLiteral("platformtheme"), QStringLiteral("plugin"),
        QStringLiteral("qmljsdebugger"), QStringLiteral("qwindowgeometry"),
        QStringLiteral("qwindowicon"),   QStringLiteral("qwindowtitle"),
        QStringLiteral("reverse"),       QStringLiteral("session"),
        QStringLiteral("display"),       QStringLiteral("geometry"),
        QStringLiteral("name"),          QStringLiteral("title"),
        QStringLiteral("visual"),        QStringLiteral("nograb"),
        QStringLiteral("dograb"),        QStringLiteral("style"),
        QStringLiteral("stylesheet"),    QStringLiteral("widgetcount"),
        QStringLiteral("testability")};
    return names.contains(name);
}

constexpr qsizetype kLineWidth = 79;
constexpr qsizetype kNamesWidth = 36;

QString Names(const QCommandLineOption& option) {
    QStringList names;
    for (const QString& name : option.names()) {
        // One-letter names get one dash, longer ones two, so help prints "-h, --help" and a value
        // name follows as " <FILE>".
        names << (name.size() == 1 ? QStringLiteral("-") : QStringLiteral("--")) + name;
    }
    QString text = names.join(QStringLiteral(", "));
    if (!option.valueName().isEmpty()) {
        text += QStringLiteral(" <%1>").arg(option.valueName());
    }
    return text;
}

// One help entry: the names, then the description wrapped at word breaks
// in a column of its own (below the names when they are too long).
QString Entry(const QString& names, const QString& description) {
    QStringList lines;
    QString line;
    for (const QString& word : description.split(u' ', Qt::SkipEmptyParts)) {
        // A word starts a new line when 36 + line + space + word would pass 79, so a line holds at
        // most 43 characters unless one word alone is longer.
        if (!line.isEmpty() && kNamesWidth + line.size() + 1 + word.size() > kLineWidth) {
            lines << line;
            line.clear();
        }
        line += (line.isEmpty() ? QString() : QStringLiteral(" ")) + word;
    }
    // The last line is always added, so an empty description still ends the entry with a newline.
    lines << line;
    const QString indent(kNamesWidth, u' ');
    QString text = QStringLiteral("  ") + names;
    // "  " plus names of 34 or more characters fills the column, so the description starts on the
    // next line, indented to column 36.
    text = text.size() < kNamesWidth ? text.leftJustified(kNamesWidth) : text + u'\n' + indent;
    return text + lines.join(u'\n' + indent) + u'\n';
}

}  // namespace

CommandLine::CommandLine()
    : screenshot(QStringLiteral("screenshot"), GetText(1740), QStringLiteral("FILE")),
      add(QStringLiteral("add"), GetText(1741), QStringLiteral("PATH")),
      render(QStringLiteral("render"), GetText(1736), QStringLiteral("PROJECT")),
      output(QStringLiteral("output"), GetText(1737), QStringLiteral("FILE")),
      size(QStringLiteral("size"), GetText(1738), QStringLiteral("WxH")),
      extent(QStringLiteral("extent"), GetText(1739), QStringLiteral("XMIN,YMIN,XMAX,YMAX")),
      help_(QStringList{QStringLiteral("h"), QStringLiteral("help")}, GetText(1743)),
      version_(QStringList{QStringLiteral("v"), QStringLiteral("version")}, GetText(1744)) {
    // "-platform" is one word, as the window system reads it, not six letters.
    parser_.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
    // HelpText lists the options from its own list, so an option added here shows in the help only
    // if added there as well.
    parser_.addOptions({help_, version_, screenshot, add, render, output, size, extent});
    parser_.addPositionalArgument(QStringLiteral("project"), GetText(1742));
}

bool CommandLine::Parse(const QStringList& arguments) {
    // Only the file name of the first word is kept, for the help and error texts; an empty list
    // falls back to "korvalen".
    program_ =
        arguments.isEmpty() ? QStringLiteral("korvalen") : QFileInfo(arguments.first()).fileName();
    parsed_ = parser_.parse(arguments);
    return parsed_;
}

std::optional<CommandLine::Answer> CommandLine::AnswerWithoutWindow(bool qtMayKnow) const {
    // Help and version are checked before the parse result, so they answer even when another
    // option is wrong.
    if (parser_.isSet(help_)) {
        return Answer{HelpText(), QString(), 0};
    }
    if (parser_.isSet(version_)) {
        return Answer{VersionText() + u'\n', QString(), 0};
    }
    const QStringList unknown = parser_.unknownOptionNames();
    // An empty unknown list with a failed parse, such as an option lacking its value, is never let
    // through.
    if (parsed_ || (qtMayKnow && !unknown.isEmpty() &&
                    std::all_of(unknown.begin(), unknown.end(), QtOption))) {
        return std::nullopt;
    }
    // Name the option that is wrong, not one the window system would take.
    const auto wrong = std::find_if_not(unknown.begin(), unknown.end(), QtOption);
    // With no unknown names the parser's own message is used; if every unknown name is the window
    // system's, the first one is named.
    const QString problem = unknown.isEmpty()
                                ? parser_.errorText()
                                : GetText(1748, wrong != unknown.end() ? *wrong : unknown.first());
    // Status 2: the problem, then the usage hint, both on the error stream.
    return Answer{QString(), problem + u'\n' + GetText(1749, program_) + u'\n', 2};
}

QString CommandLine::HelpText() const {
    QString text = GetText(1745, program_) + QStringLiteral("\n\n") + GetText(1746) + u'\n';
    for (const QCommandLineOption* option :
         {&help_, &version_, &screenshot, &add, &render, &output, &size, &extent}) {
        text += Entry(Names(*option), option->description());
    }
    text += u'\n' + GetText(1747) + u'\n';
    text += Entry(QStringLiteral("project"), GetText(1742));
    return text;
}

QString CommandLine::VersionText() {
    return QStringLiteral("Korvalen ") +
           GetText(1310, KORVALEN_VERSION_MAJOR, KORVALEN_VERSION_MINOR, KORVALEN_VERSION_PATCH);
}

}  // namespace korvalen
