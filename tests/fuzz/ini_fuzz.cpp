// Initialisation files (projects, documentation files, settings): the
// document read from bytes, every value looked up, one key rewritten and the
// document written and read again; and the same file through clsINI with its
// number and flag conversions.
#include <QByteArray>
#include <QString>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

#include "FuzzInput.h"
#include "IniDocument.h"
#include "foundation/clsINI.h"

using namespace korvalen::fuzz;
using korvalen::IniDocument;

namespace {

// A key set in a section must read back after the document is written and
// read again; anything else would lose what the user saved.
void CheckRewrite(IniDocument& document, const QString& section, const QString& key) {
    const QString value = QStringLiteral(" \"kept\"=value ");
    if (!document.SetValue(section, key, value)) {
        return;
    }
    const IniDocument again = IniDocument::FromBytes(document.ToBytes());
    if (again.Value(section, key) != value) {
        std::fprintf(stderr, "[%s] %s did not read back\n", qPrintable(section), qPrintable(key));
        std::abort();
    }
}

void ReadThroughClsIni(const std::string& path, const QStringList& sections) {
    korvalen::clsINI ini(QString::fromStdString(path));
    ini.AutoFlush(false);
    for (const QString& section : sections) {
        ini.Section(section);
        for (const QString& key : ini.Keys()) {
            ini.GetValue(key, QString());
            ini.GetValue(key, 0.0);
            ini.GetValue(key, 0);
            ini.GetValue(key, false);
        }
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const QByteArray bytes(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    IniDocument document = IniDocument::FromBytes(bytes);
    const QStringList sections = document.Sections();
    for (const QString& section : sections) {
        for (const QString& key : document.Keys(section)) {
            document.Value(section, key);
        }
    }
    const QString section = sections.isEmpty() ? QStringLiteral("Projecte") : sections.first();
    const QStringList keys = document.Keys(section);
    CheckRewrite(document, section, keys.isEmpty() ? QStringLiteral("Nom") : keys.last());
    CheckRewrite(document, QStringLiteral("Capa0"), QStringLiteral("Arxiu"));

    ReadThroughClsIni(WriteWorkFile("file.ini", AsText(data, size)), sections);
    return 0;
}
