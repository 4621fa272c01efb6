/*
 * Converts between QString text and stored bytes in either UTF-8 or Windows-1252. Decoding tries
 * UTF-8 first, after an optional byte-order mark, and otherwise falls back to single-byte
 * decoding. Encoding prefers Windows-1252 only when that choice will decode back to the same text,
 * and otherwise writes UTF-8, with a mark if asked. Both single-byte directions use one 32-entry
 * table for bytes 0x80 to 0x9F, indexed by byte minus 0x80.
 */
#include "foundation/TextEncoding.h"

#include <QStringDecoder>

#include <array>

namespace korvalen {

namespace {

// Windows-1252 bytes 0x80 to 0x9F.
constexpr std::array<char16_t, 32> kHighControls = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

constexpr char kBom[] = "\xEF\xBB\xBF";

// Code points below 0x80 and from 0xA0 to 0xFF are their own byte; anything else must match a
// table entry, whose byte is 0x80 plus its index (index 2 gives 0x82). No match means the
// character has no single-byte form.
std::optional<char> ByteOf(char16_t c) {
    if (c < 0x80 || (c >= 0xA0 && c <= 0xFF)) {
        return static_cast<char>(c);
    }
    for (std::size_t i = 0; i < kHighControls.size(); ++i) {
        if (kHighControls[i] == c) {
            return static_cast<char>(0x80 + i);
        }
    }
    return std::nullopt;
}

// Holds a byte above 0x7F and is valid UTF-8 as a whole.
bool LooksLikeUtf8(QByteArrayView bytes) {
    for (const char byte : bytes) {
        if (static_cast<unsigned char>(byte) >= 0x80) {
            return IsValidUtf8(bytes);
        }
    }
    // Pure ASCII is the same in both encodings, so it does not count as UTF-8 here and can stay
    // single-byte.
    return false;
}

}  // namespace

bool IsValidUtf8(QByteArrayView bytes) {
    // A stateless decoder keeps nothing between calls, so each call checks only the bytes it is
    // given.
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    [[maybe_unused]] const QString text = decoder.decode(bytes);
    return !decoder.hasError();
}

QString DecodeWindows1252(QByteArrayView bytes) {
    QString text;
    // Sized up front because each byte becomes exactly one character.
    text.resize(bytes.size());
    QChar* out = text.data();
    for (const char byte : bytes) {
        const auto b = static_cast<unsigned char>(byte);
        *out++ = QChar(b >= 0x80 && b < 0xA0 ? kHighControls[b - 0x80] : char16_t{b});
    }
    return text;
}

std::optional<QByteArray> EncodeWindows1252(QStringView text) {
    QByteArray bytes;
    bytes.reserve(text.size());
    for (const QChar c : text) {
        const auto byte = ByteOf(c.unicode());
        if (!byte) {
            return std::nullopt;
        }
        bytes.append(*byte);
    }
    return bytes;
}

QString DecodeStoredText(QByteArrayView bytes, TextEncoding* found, bool* hadBom) {
    // The mark is skipped only for the UTF-8 check; hadBom is reported true only when the body
    // also proves to be UTF-8.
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
    // Reached when the body is not valid UTF-8; the input is then read as Windows-1252.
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
    // Reached when a character has no single-byte form, or when the single-byte result would
    // itself pass as UTF-8.
    QByteArray bytes = utf8Bom ? QByteArray(kBom, 3) : QByteArray();
    return bytes + text.toUtf8();
}

}  // namespace korvalen
