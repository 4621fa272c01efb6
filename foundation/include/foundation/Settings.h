#pragma once

#include <QSettings>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <memory>

namespace lexvel {
class clsRecursos;
}

namespace korvalen {

// The user's preferences, read once at start-up and written when the Options
// dialog is accepted and when the main window closes. Colours are 0x00BBGGRR
// numbers; fill styles are the map engine's fill-style numbers (0 to 10).
struct Settings {
    quint32 ColorFonsMapa = 0xFFFFFF;
    bool BarresDesplacament = false;  // stored as "BarresDesplaçament"
    int NumMaxMRU = 4;                // 0 to 10
    int NumMaxVistes = 4;             // 0 to 10
    int Tolerancia = 50;              // 10 to 1000
    bool CopiaSeguretat = true;
    bool Sons = true;
    quint32 ColorSeleccio = 0x00FFFF;
    int EstilSeleccio = 8;
    quint32 ColorSeleccioActual = 0xFF00FF;
    int EstilSeleccioActual = 8;
    QString Import71;
    int Idioma = 0;
    // Read only: never written back. The archive library is linked into the
    // viewer, so the presence conditions of the compression flags always hold.
    bool HabilitarZIP = false;
    bool HabilitarUNZIP = true;
    bool HabilitarUNRAR = true;
    bool HabilitarLOG = false;
    // The recent projects, most recent first, each an existing file when read,
    // and the number of "MRU" values written back (NumMaxMRU as read at start).
    QStringList RecentProjects;
    int RecentLength = 4;
};

// The process-wide settings.
Settings& AppSettings();

// The settings store: $XDG_CONFIG_HOME/Valmora/Korvalen.conf in INI form
// (QSettings::NativeFormat, user scope; tests move it with QSettings::setPath).
std::unique_ptr<QSettings> OpenSettingsStore();

// Fills AppSettings() from the store and sets the language of Resources();
// with no language stored yet, the desktop's (lexvel::DesktopLanguage).
void ReadSettings();
// Writes AppSettings() to the store. Failures are ignored.
void WriteSettings();

// The same on a given store and language library. Values that are missing or
// cannot be read as their type give the default; numbers outside the ranges
// above are brought into them (colours and styles outside theirs give the
// default). The language kept is the one the library accepted; until the user
// has chosen one it is `firstLanguage` (the process-wide reading passes the
// desktop's language).
Settings ReadSettings(const QSettings& store, lexvel::clsRecursos& resources,
                      int firstLanguage = 0);
void WriteSettings(QSettings& store, const Settings& settings);

// How RegWriteValue stores a value.
enum class RegKind { Text = 1, Bytes = 3, Number = 4 };

// The stored value (text cut at its first NUL character, or bytes), or
// vDefault when there is no such value.
QVariant RegReadValue(const QSettings& store, const QString& name, const QVariant& vDefault);
// Typed reads: vDefault when the value is missing or is not of that type.
qint64 RegReadNumber(const QSettings& store, const QString& name, qint64 vDefault);
bool RegReadFlag(const QSettings& store, const QString& name, bool vDefault);
QString RegReadText(const QSettings& store, const QString& name, const QString& vDefault);
// Stores value as text, bytes, or a 32-bit number. Failures are ignored.
void RegWriteValue(QSettings& store, const QString& name, const QVariant& value, RegKind kind);

}  // namespace korvalen
