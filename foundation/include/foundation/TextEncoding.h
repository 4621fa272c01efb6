#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QStringView>

#include <optional>

namespace korvalen {

// Text files of the Windows program are Windows-1252; newer ones may be UTF-8.
enum class TextEncoding { Windows1252, Utf8 };

bool IsValidUtf8(QByteArrayView bytes);
// Every byte maps to a character (the five bytes Windows-1252 leaves undefined
// map to the code points of the same number, as Windows does).
QString DecodeWindows1252(QByteArrayView bytes);
// std::nullopt when some character has no Windows-1252 byte.
std::optional<QByteArray> EncodeWindows1252(QStringView text);

// Valid UTF-8 (a leading byte-order mark removed) is read as UTF-8, anything
// else as Windows-1252. `found` and `hadBom` (optional) tell which.
QString DecodeStoredText(QByteArrayView bytes, TextEncoding* found = nullptr,
                         bool* hadBom = nullptr);
// Windows-1252 when every character fits and those bytes cannot be taken for
// UTF-8, else UTF-8 (with a byte-order mark when asked), so DecodeStoredText
// always gives the text back. `used` (optional) tells which.
QByteArray EncodeStoredText(QStringView text, bool utf8Bom = false, TextEncoding* used = nullptr);

}  // namespace korvalen
