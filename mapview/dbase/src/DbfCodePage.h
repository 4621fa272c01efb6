#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QStringView>

#include <cstddef>
#include <string>
#include <string_view>

namespace korvalen::dbase {

// The code page named by the text of a .cpg file ("UTF-8", "1252", "ANSI 1252", "8859_1",
// ...); 0 when it names none.
int CodePageFromCpg(QByteArrayView text);
// The code page of a dBase header's language driver byte; 0 when the byte names none.
int CodePageFromLanguageByte(unsigned char ldid);
// Text in `codePage`; Windows-1252 for a code page this system cannot decode.
QString DecodeCodePage(QByteArrayView bytes, int codePage);
// Appends the Windows-1252 bytes of UTF-8 `text` to `out`, at most `limit` of them; a
// character the code page lacks, or a byte that is not UTF-8, becomes "?". Answers the number
// of bytes appended.
std::size_t AppendWindows1252(std::string_view text, std::size_t limit, std::string& out);

}  // namespace korvalen::dbase
