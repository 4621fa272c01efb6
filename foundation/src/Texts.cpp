/*
 * Gives the program's shared resource store and turns stored message texts into display text.
 * GetText fetches a stored text by id and fills its @ markers from the arguments. PictureImage
 * copies a stored RGBA picture into a QImage.
 */
#include "foundation/Texts.h"

#include "foundation/TextUtils.h"
#include "lexvel/clsRecursos.h"

#include <algorithm>
#include <cstring>

namespace korvalen {

// Built on first call; Settings sets its language when it reads the stored settings.
lexvel::clsRecursos& Resources() {
    static lexvel::clsRecursos resources;
    return resources;
}

namespace {

// Real numbers are shown with 15 significant digits, so sums such as 0.1 + 0.2
// read "0.3" and not their last binary digits.
QString ArgumentText(const QVariant& arg) {
    if (arg.typeId() == QMetaType::Double || arg.typeId() == QMetaType::Float) {
        return QString::number(arg.toDouble(), 'g', 15);
    }
    return ValueToText(arg);
}

}  // namespace

// "@@" gives @, "@0" a line break, and @ followed by digits the argument with that 1-based number.
// An @ before anything else, or at the very end, stays as it is. E.g. "@1 of @2@0" with (3, 7)
// gives "3 of 7" and a newline.
QString FormatText(const QString& stored, const QVariantList& args) {
    QString result;
    result.reserve(stored.size());
    const qsizetype n = stored.size();
    qsizetype i = 0;
    while (i < n) {
        const QChar c = stored[i];
        if (c != u'@' || i + 1 >= n) {
            result += c;
            ++i;
            continue;
        }
        const QChar next = stored[i + 1];
        if (next == u'@') {
            result += u'@';
            i += 2;
        } else if (next == u'0') {
            result += u'\n';
            i += 2;
        } else if (next >= u'1' && next <= u'9') {
            qsizetype end = i + 1;
            qint64 number = 0;
            while (end < n && stored[end] >= u'0' && stored[end] <= u'9') {
                // The cap keeps a long digit run from overflowing number.
                number = std::min<qint64>(number * 10 + (stored[end].unicode() - u'0'), 1'000'000);
                ++end;
            }
            // The first digit is 1–9, so number is at least 1. A number past the argument count is
            // copied literally, e.g. "@10" with nine arguments stays "@10".
            if (number <= args.size()) {
                result += ArgumentText(args[static_cast<qsizetype>(number - 1)]);
            } else {
                result += QStringView(stored).mid(i, end - i);
            }
            i = end;
        } else {
            result += c;
            ++i;
        }
    }
    return result;
}

QString GetText(int id, const QVariantList& args) {
    const std::string stored = Resources().StringGet(id);
    // A missing or empty stored text gives an empty result without formatting.
    if (stored.empty()) {
        return QString();
    }
    return FormatText(QString::fromStdString(stored), args);
}

QImage PictureImage(int id, int restype) {
    const auto picture = Resources().PictureGet(id, static_cast<std::int16_t>(restype));
    // The pixel buffer must be exactly width × height × 4 bytes, e.g. 24 for 2 × 3, so the row
    // copies below stay inside it.
    if (!picture || picture->width <= 0 || picture->height <= 0 ||
        picture->rgba.size() != static_cast<std::size_t>(picture->width) *
                                    static_cast<std::size_t>(picture->height) * 4) {
        return QImage();
    }
    QImage image(picture->width, picture->height, QImage::Format_RGBA8888);
    // Each packed source row is copied through scanLine, which follows the image's own line
    // layout.
    for (int y = 0; y < picture->height; ++y) {
        std::memcpy(image.scanLine(y),
                    picture->rgba.data() +
                        static_cast<std::size_t>(y) * static_cast<std::size_t>(picture->width) * 4,
                    static_cast<std::size_t>(picture->width) * 4);
    }
    return image;
}

}  // namespace korvalen
