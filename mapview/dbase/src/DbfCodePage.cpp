/*
 * Maps the code-page hints of a dBase table (the text of a .cpg file, the header's language byte)
 * to code-page numbers, decodes bytes in such a code page to text, and turns UTF-8 text into
 * Windows-1252 bytes for writing. Decoding falls back to Windows-1252 when the code page is 0 or
 * no Qt decoder knows it. Encoding puts '?' for anything it cannot map. Both directions therefore
 * always yield a result.
 */
#include "DbfCodePage.h"

#include <QStringDecoder>

#include <array>
#include <utility>

#include "engine/Windows1252.h"

namespace korvalen::dbase {

namespace {

// Language driver bytes of dBase and of the Windows drivers writing it.
constexpr std::array<std::pair<unsigned char, int>, 28> kLanguageBytes = {{
    {0x01, 437},  {0x02, 850},  {0x03, 1252}, {0x04, 10000}, {0x08, 865},  {0x09, 437},
    {0x0A, 850},  {0x0B, 437},  {0x0D, 437},  {0x0E, 850},   {0x0F, 437},  {0x10, 850},
    {0x11, 437},  {0x12, 850},  {0x13, 932},  {0x57, 1252},  {0x58, 1252}, {0x59, 1252},
    {0x64, 852},  {0x65, 866},  {0x66, 865},  {0x67, 861},   {0x6A, 737},  {0x6B, 857},
    {0xC8, 1250}, {0xC9, 1251}, {0xCA, 1254}, {0xCB, 1253},
}};

QString DecodeWindows1252(QByteArrayView bytes) {
    // Windows-1252 is single-byte, so the text has exactly one character per byte and is filled in
    // place.
    QString text(bytes.size(), Qt::Uninitialized);
    QChar* out = text.data();
    for (qsizetype i = 0; i < bytes.size(); ++i) {
        out[i] = QChar(engine::FromWindows1252(static_cast<unsigned char>(bytes[i])));
    }
    return text;
}

}  // namespace

// Example: " ansi 1252 " trims and uppercases to "ANSI 1252". No UTF or 8859 name matches, so the
// trailing-digit scan below yields 1252.
int CodePageFromCpg(QByteArrayView text) {
    const QByteArray name = text.toByteArray().trimmed().toUpper();
    if (name.contains("UTF-8") || name.contains("UTF8")) {
        return 65001;
    }
    if (name.startsWith("8859") || name.startsWith("ISO-8859") || name.startsWith("ISO8859")) {
        // The part after the last '_' or '-' is the 8859 part number. "ISO-8859-1" gives 1 and so
        // 28591, and "8859_15" gives 15 and so 28605. A part outside 1..16 gives 0.
        const qsizetype cut = name.lastIndexOf('_') > name.lastIndexOf('-') ? name.lastIndexOf('_')
                                                                            : name.lastIndexOf('-');
        bool ok = false;
        const int part = name.mid(cut + 1).toInt(&ok);
        return ok && part >= 1 && part <= 16 ? 28590 + part : 0;
    }
    // "1252", "ANSI 1252", "CP1252", "OEM 850": the number is the code page.
    qsizetype digits = name.size();
    // Walks back over trailing digits only. A name without them, or an empty one, leaves an empty
    // tail whose toInt fails, giving 0.
    while (digits > 0 && name[digits - 1] >= '0' && name[digits - 1] <= '9') {
        --digits;
    }
    bool ok = false;
    const int number = name.mid(digits).toInt(&ok);
    return ok && number > 0 && number < 100000 ? number : 0;
}

int CodePageFromLanguageByte(unsigned char ldid) {
    for (const auto& [byte, codePage] : kLanguageBytes) {
        if (byte == ldid) {
            return codePage;
        }
    }
    return 0;
}

QString DecodeCodePage(QByteArrayView bytes, int codePage) {
    switch (codePage) {
        case 65001:
            return QString::fromUtf8(bytes);
        case 28591:
            return QString::fromLatin1(bytes);
        case 1252:
        // 0 is the answer for an unknown code page, so an unrecognised table reads as
        // Windows-1252.
        case 0:
            return DecodeWindows1252(bytes);
        default:
            break;
    }
    const QByteArray number = QByteArray::number(codePage);
    // Qt's decoders are looked up by name, and the first of the three spellings it knows decodes
    // the bytes.
    for (const QByteArray& name :
         {QByteArray("windows-") + number, QByteArray("IBM") + number, QByteArray("CP") + number}) {
        QStringDecoder decoder(name.constData());
        if (decoder.isValid()) {
            return decoder.decode(bytes);
        }
    }
    return DecodeWindows1252(bytes);
}

namespace {

// The code point starting at `text[i]` and its length in bytes; U+FFFD and 1 for a byte that
// does not start a well-formed sequence.
std::pair<char32_t, std::size_t> NextCodePoint(std::string_view text, std::size_t i) {
    const auto byte = [&](std::size_t k) { return static_cast<unsigned char>(text[k]); };
    const unsigned char lead = byte(i);
    std::size_t length = 0;
    char32_t c = 0;
    // The lead byte fixes the sequence length and keeps its payload bits. For example, C3 A9 gives
    // 0x03 << 6 | 0x29 = U+00E9.
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
        c = lead & 0x1Fu;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        c = lead & 0x0Fu;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        c = lead & 0x07u;
    } else {
        // A stray continuation byte, C0, C1 or a lead above F4 is rejected on its own. Returning
        // length 1 lets the next byte be examined afresh.
        return {0xFFFD, 1};
    }
    if (i + length > text.size()) {
        return {0xFFFD, 1};
    }
    for (std::size_t k = 1; k < length; ++k) {
        if ((byte(i + k) & 0xC0u) != 0x80u) {
            return {0xFFFD, 1};
        }
        c = (c << 6) | (byte(i + k) & 0x3Fu);
    }
    return {c, length};
}

}  // namespace

std::size_t AppendWindows1252(std::string_view text, std::size_t limit, std::string& out) {
    std::size_t written = 0;
    // `written` counts output bytes, one per code point, so `limit` caps characters: a
    // twelve-character name with limit 10 keeps the first ten.
    for (std::size_t i = 0; i < text.size() && written < limit; ++written) {
        const auto lead = static_cast<unsigned char>(text[i]);
        if (lead < 0x80) {
            out.push_back(static_cast<char>(lead));
            ++i;
            continue;
        }
        const auto [c, length] = NextCodePoint(text, i);
        const auto mapped = engine::ToWindows1252(c);
        out.push_back(mapped ? static_cast<char>(*mapped) : '?');
        i += length;
    }
    return written;
}

}  // namespace korvalen::dbase
