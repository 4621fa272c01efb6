/*
 * Reads and writes text stored either as UTF-8 or as Windows-1252. Decoding tries UTF-8 first,
 * skipping a leading byte order mark, and falls back to Windows-1252. Encoding uses Windows-1252
 * unless a character falls outside it or the resulting bytes would themselves pass as UTF-8; in
 * both of those cases it writes UTF-8.
 */
#include "foundation/TextEncoding.h"

#include <QStringDecoder>

#include "engine/Windows1252.h"

namespace korvalen {

namespace {

constexpr char kBom[] = "\xEF\xBB\xBF";

// Holds a byte above 0x7F and is valid UTF-8 as a whole.
bool LooksLikeUtf8(QByteArrayView bytes) {
    for (const char byte : bytes) {
        if (static_cast<unsigned char>(byte) >= 0x80) {
            // One high byte is enough to hand over to the full check; pure ASCII returns false,
            // since it reads the same either way.
            return IsValidUtf8(bytes);
        }
    }
    return false;
}

}  // namespace

bool IsValidUtf8(QByteArrayView bytes) {
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    [[maybe_unused]] const QString text = decoder.decode(bytes);
    return !decoder.hasError();
}

QString DecodeWindows1252(QByteArrayView bytes) {
    QString text;
    // Each byte maps to exactly one UTF-16 unit, so the text is sized up front and filled in
    // place.
    text.resize(bytes.size());
    QChar* out = text.data();
    for (const char byte : bytes) {
        *out++ = QChar(engine::FromWindows1252(static_cast<unsigned char>(byte)));
    }
    return text;
}

std::optional<QByteArray> EncodeWindows1252(QStringView text) {
    QByteArray bytes;
    bytes.reserve(text.size());
    for (const QChar c : text) {
        const auto byte = engine::ToWindows1252(c.unicode());
        // One character outside the code page makes the whole text unencodable.
        if (!byte) {
            return std::nullopt;
        }
        bytes.append(static_cast<char>(*byte));
    }
    return bytes;
}

QString DecodeStoredText(QByteArrayView bytes, TextEncoding* found, bool* hadBom) {
    // A BOM alone does not force UTF-8: if the body is not valid UTF-8, all the bytes, BOM
    // included, are decoded as Windows-1252, and hadBom stays false.
    const bool bom = bytes.startsWith(QByteArrayView(kBom, 3));
    const QByteArrayView body = bom ? bytes.sliced(3) : bytes;
    if (hadBom != nullptr) {
        *hadBom = false;
    }
    if (IsValidUtf8(body)) {
        if (found != nullptr) {
            *found = TextEncoding::Utf8;
        }
        if (hadBom != nullptr) {
            *hadBom = bom;
        }
        return QString::fromUtf8(body);
    }
    if (found != nullptr) {
        *found = TextEncoding::Windows1252;
    }
    return DecodeWindows1252(bytes);
}

QByteArray EncodeStoredText(QStringView text, bool utf8Bom, TextEncoding* used) {
    // Single-byte text that happens to be valid UTF-8 would be read back as
    // UTF-8, with other characters; only UTF-8 reads back the same.
    if (auto single = EncodeWindows1252(text); single && !LooksLikeUtf8(*single)) {
        if (used != nullptr) {
            *used = TextEncoding::Windows1252;
        }
        return *single;
    }
    if (used != nullptr) {
        *used = TextEncoding::Utf8;
    }
    // The BOM is added only on request, and only to UTF-8 output.
    QByteArray bytes = utf8Bom ? QByteArray(kBom, 3) : QByteArray();
    return bytes + text.toUtf8();
}

}  // namespace korvalen
