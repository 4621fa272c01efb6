// clsParser, which splits the separated fields of project keys (symbols,
// text symbols, field lists). The first byte chooses the separator.
#include <QString>
#include <QVariant>

#include <cstddef>
#include <cstdint>

#include "foundation/clsParser.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) {
        return 0;
    }
    korvalen::clsParser parser;
    parser.Separador(QString(QChar(data[0])));
    parser.Cadena(QString::fromUtf8(reinterpret_cast<const char*>(data) + 1,
                                    static_cast<qsizetype>(size - 1)));
    parser.Parse();
    QStringList items;
    while (parser.Itemsleft() > 0) {
        items << parser.Item();
    }
    for (int i = -1; i <= parser.ItemCount() + 1; ++i) {
        parser.Item(i);
    }
    parser.Reset();
    parser.Drop(2);
    parser.Item();

    korvalen::clsParser joined;
    joined.Separador(QString(parser.Separador()));
    for (const QString& item : items) {
        joined.Add(QVariant(item));
    }
    joined.Parse();
    joined.Item(joined.ItemCount());
    return 0;
}
