// Prints a Markdown document to a PDF file with Qt's own text layout, so the
// user manual is made at build time from the Markdown kept in the sources.
//
//   korvalen_markdown_pdf INPUT.md OUTPUT.pdf TITLE
//
// Pictures named in the Markdown are taken relative to the input's folder.
// The PDF is written under a temporary name and renamed into place.

#include <QFile>
#include <QFileInfo>
#include <QFont>
#include <QGuiApplication>
#include <QImage>
#include <QPageLayout>
#include <QPageSize>
#include <QPdfWriter>
#include <QSaveFile>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextStream>
#include <QUrl>

#include <cstdio>

namespace {

// Pictures are loaded into the document itself, since print() lays out a
// copy that does not load them again, and those wider than the text are
// shrunk to its width, keeping their shape.
void LoadPictures(QTextDocument& document, qreal width) {
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment fragment = it.fragment();
            if (!fragment.charFormat().isImageFormat()) {
                continue;
            }
            QTextImageFormat format = fragment.charFormat().toImageFormat();
            const QUrl name(format.name());
            const QImage image =
                document.resource(QTextDocument::ImageResource, name).value<QImage>();
            if (image.isNull()) {
                continue;
            }
            document.addResource(QTextDocument::ImageResource, name, image);
            if (image.width() <= width) {
                continue;
            }
            format.setWidth(width);
            format.setHeight(width * image.height() / image.width());
            QTextCursor cursor(&document);
            cursor.setPosition(fragment.position());
            cursor.setPosition(fragment.position() + fragment.length(), QTextCursor::KeepAnchor);
            cursor.setCharFormat(format);
        }
    }
}

int Fail(const QString& message) {
    QTextStream(stderr) << "korvalen_markdown_pdf: " << message << Qt::endl;
    return 1;
}

}  // namespace

int main(int argc, char* argv[]) {
    // Layout needs fonts, not a screen.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    QGuiApplication app(argc, argv);
    const QStringList args = QCoreApplication::arguments();
    if (args.size() != 4) {
        return Fail(QStringLiteral("usage: korvalen_markdown_pdf INPUT.md OUTPUT.pdf TITLE"));
    }
    QFile input(args.at(1));
    if (!input.open(QIODevice::ReadOnly)) {
        return Fail(QStringLiteral("cannot read %1").arg(args.at(1)));
    }

    QTextDocument document;
    document.setBaseUrl(QUrl::fromLocalFile(QFileInfo(input).absolutePath() + u'/'));
    document.setDefaultFont(QFont(QStringLiteral("DejaVu Sans"), 10));
    document.setMarkdown(QString::fromUtf8(input.readAll()));
    document.setMetaInformation(QTextDocument::DocumentTitle, args.at(3));

    // print() keeps a margin of 2 cm around the text on the whole page; the
    // text is laid out at 96 pixels to the inch.
    const QPageLayout layout(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF());
    const qreal textWidth = (layout.fullRect(QPageLayout::Millimeter).width() - 40) / 25.4 * 96;
    LoadPictures(document, textWidth);

    QSaveFile output(args.at(2));
    if (!output.open(QIODevice::WriteOnly)) {
        return Fail(QStringLiteral("cannot write %1").arg(args.at(2)));
    }
    {
        QPdfWriter writer(&output);
        writer.setTitle(args.at(3));
        writer.setCreator(QStringLiteral("Korvalen"));
        writer.setResolution(300);
        writer.setPageLayout(layout);
        // print() breaks the text into pages and numbers them.
        document.print(&writer);
    }
    if (!output.commit()) {
        return Fail(QStringLiteral("cannot write %1").arg(args.at(2)));
    }
    return 0;
}
