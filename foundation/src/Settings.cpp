/*
 * Loads and saves preferences in a per-user QSettings store. Values are read leniently: numbers
 * and flags are parsed from their text form, and bad or out-of-range values fall back to defaults
 * or are clamped. Numbers are written as 32-bit integers. ReadSettings builds a Settings from a
 * store and also sets the resources' language. The parameterless ReadSettings and WriteSettings
 * move the global AppSettings to and from a freshly opened store.
 */
#include "foundation/Settings.h"

#include <QByteArray>
#include <QFileInfo>

#include <algorithm>
#include <limits>

#include "foundation/PathUtils.h"
#include "foundation/TextUtils.h"
#include "foundation/Texts.h"
#include "lexvel/DesktopLanguage.h"
#include "lexvel/clsRecursos.h"

namespace korvalen {

namespace {

// Shared by reading and writing so both use the same key.
const QString kBarres = QString::fromUtf8("BarresDesplaçament");

QString MruName(int n) {
    return QStringLiteral("MRU%1").arg(n);
}

quint32 ReadColour(const QSettings& store, const QString& name, quint32 vDefault) {
    const qint64 value = RegReadNumber(store, name, vDefault);
    // A colour must fit in 24 bits (0 to 0xFFFFFF); a negative or larger number gives the default.
    return value >= 0 && value <= 0xFFFFFF ? static_cast<quint32>(value) : vDefault;
}

int ReadInRange(const QSettings& store, const QString& name, int vDefault, int low, int high) {
    // Values are clamped, not rejected: Tolerancia stored as 5 reads as 10, and 5000 reads as
    // 1000. A non-number gives the default, itself clamped.
    return static_cast<int>(std::clamp<qint64>(RegReadNumber(store, name, vDefault), low, high));
}

int ReadFillStyle(const QSettings& store, const QString& name, int vDefault) {
    const qint64 value = RegReadNumber(store, name, vDefault);
    // Anything outside 0 to 10 gives the default, not the nearest style.
    return value >= 0 && value <= 10 ? static_cast<int>(value) : vDefault;
}

// The recent list as the recent-projects list builds it: each stored path is
// put on top, paths of missing files are left out and repeats move up.
QStringList ReadRecent(const QSettings& store, int length) {
    QStringList list;
    // Walks from MRU<length> down to MRU1, so MRU1 ends on top. E.g. MRU2=a, MRU1=b gives [b, a],
    // while MRU2=a, MRU1=a gives [a]. A length of 0 gives an empty list.
    for (int n = length; n >= 1; --n) {
        const QString path = RegReadText(store, MruName(n), QString());
        if (path.isEmpty() || !QFileInfo(path).isFile()) {
            continue;
        }
        // Repeats are compared after FullPath.
        const QString full = FullPath(path);
        list.removeAll(full);
        list.prepend(full);
        while (list.size() > length) {
            list.removeLast();
        }
    }
    return list;
}

}  // namespace

Settings& AppSettings() {
    static Settings settings;
    return settings;
}

std::unique_ptr<QSettings> OpenSettingsStore() {
    // On Linux the native format is the INI format, kept in a ".conf" file
    // (IniFormat would name the file ".ini").
    return std::make_unique<QSettings>(QSettings::NativeFormat, QSettings::UserScope,
                                       QStringLiteral("Valmora"), QStringLiteral("Korvalen"));
}

// Missing keys give the default, and byte arrays pass unchanged. Text is cut at its first NUL.
// Other types become text if QVariant can convert them, else the default.
QVariant RegReadValue(const QSettings& store, const QString& name, const QVariant& vDefault) {
    if (!store.contains(name)) {
        return vDefault;
    }
    const QVariant value = store.value(name);
    switch (value.typeId()) {
        case QMetaType::QByteArray:
            return value;
        case QMetaType::QStringList:
            // An unquoted stored text with commas in it.
            return CutAtNul(value.toStringList().join(u','));
        case QMetaType::QString:
            return CutAtNul(value.toString());
        default:
            return value.canConvert<QString>() ? QVariant(CutAtNul(value.toString())) : vDefault;
    }
}

qint64 RegReadNumber(const QSettings& store, const QString& name, qint64 vDefault) {
    const QVariant value = RegReadValue(store, name, QVariant());
    bool ok = false;
    // Parsed from text, so a stored " 42 " and an integer 42 both read as 42, while "4.2" or an
    // empty text gives the default.
    const qint64 number = value.toString().trimmed().toLongLong(&ok);
    return ok ? number : vDefault;
}

bool RegReadFlag(const QSettings& store, const QString& name, bool vDefault) {
    // Accepts true or false in any case, or any integer with nonzero meaning true. E.g. "TRUE" and
    // "-1" read as true, and "yes" gives the default.
    const QString text = RegReadValue(store, name, QVariant()).toString().trimmed();
    if (text.compare(QStringLiteral("true"), Qt::CaseInsensitive) == 0) {
        return true;
    }
    if (text.compare(QStringLiteral("false"), Qt::CaseInsensitive) == 0) {
        return false;
    }
    bool ok = false;
    const qint64 number = text.toLongLong(&ok);
    return ok ? number != 0 : vDefault;
}

QString RegReadText(const QSettings& store, const QString& name, const QString& vDefault) {
    const QVariant value = RegReadValue(store, name, vDefault);
    // Byte-array values are not taken as text; they give the default.
    return value.typeId() == QMetaType::QByteArray ? vDefault : value.toString();
}

void RegWriteValue(QSettings& store, const QString& name, const QVariant& value, RegKind kind) {
    switch (kind) {
        case RegKind::Text:
            // Text goes through ValueToText, so numbers are stored in their text form.
            store.setValue(name, ValueToText(value));
            break;
        case RegKind::Bytes:
            store.setValue(name, value.toByteArray());
            break;
        case RegKind::Number:
            // A 32-bit number, as the registry held it.
            store.setValue(name, static_cast<qint32>(static_cast<quint32>(value.toLongLong())));
            break;
    }
}

Settings ReadSettings(const QSettings& store, lexvel::clsRecursos& resources, int firstLanguage) {
    Settings s;
    s.ColorFonsMapa = ReadColour(store, "ColorFonsMapa", s.ColorFonsMapa);
    s.BarresDesplacament = RegReadFlag(store, kBarres, s.BarresDesplacament);
    s.NumMaxMRU = ReadInRange(store, "NumMaxMRU", s.NumMaxMRU, 0, 10);
    s.NumMaxVistes = ReadInRange(store, "NumMaxVistes", s.NumMaxVistes, 0, 10);
    s.Tolerancia = ReadInRange(store, "Tolerancia", s.Tolerancia, 10, 1000);
    s.CopiaSeguretat = RegReadFlag(store, "CopiaSeguretat", s.CopiaSeguretat);
    s.Sons = RegReadFlag(store, "Sons", s.Sons);
    s.ColorSeleccio = ReadColour(store, "ColorSeleccio", s.ColorSeleccio);
    s.EstilSeleccio = ReadFillStyle(store, "EstilSeleccio", s.EstilSeleccio);
    s.ColorSeleccioActual = ReadColour(store, "ColorSeleccioActual", s.ColorSeleccioActual);
    s.EstilSeleccioActual = ReadFillStyle(store, "EstilSeleccioActual", s.EstilSeleccioActual);
    s.Import71 = RegReadText(store, "Import71", s.Import71);

    // The language, or firstLanguage when the key is missing, reaches the resources only if it
    // fits an int. Idioma is then read back from the resources, not copied from the store.
    const qint64 language = RegReadNumber(store, "Idioma", firstLanguage);
    if (language >= 0 && language <= std::numeric_limits<int>::max()) {
        resources.Language(static_cast<int>(language));
    }
    s.Idioma = resources.Language();

    s.HabilitarZIP = RegReadFlag(store, "HabilitarZIP", s.HabilitarZIP);
    s.HabilitarUNZIP = RegReadFlag(store, "HabilitarUNZIP", s.HabilitarUNZIP);
    s.HabilitarUNRAR = RegReadFlag(store, "HabilitarUNRAR", s.HabilitarUNRAR);
    s.HabilitarLOG = RegReadFlag(store, "HabilitarLOG", s.HabilitarLOG);

    // NumMaxMRU also sets how many MRU keys are read and written.
    s.RecentLength = s.NumMaxMRU;
    s.RecentProjects = ReadRecent(store, s.RecentLength);
    return s;
}

void WriteSettings(QSettings& store, const Settings& s) {
    const auto number = [&store](const QString& name, qint64 value) {
        RegWriteValue(store, name, value, RegKind::Number);
    };
    number("ColorFonsMapa", s.ColorFonsMapa);
    // Flags are written as 1 or 0, which RegReadFlag reads back as true or false.
    number(kBarres, s.BarresDesplacament ? 1 : 0);
    number("ColorSeleccio", s.ColorSeleccio);
    number("EstilSeleccio", s.EstilSeleccio);
    number("ColorSeleccioActual", s.ColorSeleccioActual);
    number("EstilSeleccioActual", s.EstilSeleccioActual);
    number("NumMaxVistes", s.NumMaxVistes);
    number("NumMaxMRU", s.NumMaxMRU);
    number("CopiaSeguretat", s.CopiaSeguretat ? 1 : 0);
    number("Sons", s.Sons ? 1 : 0);
    number("Tolerancia", s.Tolerancia);
    RegWriteValue(store, "Import71", s.Import71, RegKind::Text);
    number("Idioma", s.Idioma);
    // Writes exactly RecentLength keys; a slot past the list's end gets an empty text from
    // QStringList::value, which ReadRecent skips.
    for (int i = 1; i <= s.RecentLength; ++i) {
        RegWriteValue(store, MruName(i), s.RecentProjects.value(i - 1), RegKind::Text);
    }
    store.sync();
}

void ReadSettings() {
    const auto store = OpenSettingsStore();
    // Replaces the global settings as a whole, with the desktop language as the fallback for
    // Idioma.
    AppSettings() = ReadSettings(*store, Resources(), lexvel::DesktopLanguage());
}

void WriteSettings() {
    const auto store = OpenSettingsStore();
    WriteSettings(*store, AppSettings());
}

}  // namespace korvalen
