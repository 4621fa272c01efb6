/*
 * Tests how ReadSettings and WriteSettings move the program's settings between a Settings value
 * and an INI-format QSettings file in a temporary folder. ReadSettings also passes the chosen
 * language to the resources object. Many tests write in an inner scope, so that QSettings object
 * is destroyed and flushed before a second store reopens the same file. Cases cover defaults, the
 * exact set of written keys, round trips, unreadable or out-of-range values, the recent-project
 * list, the typed Reg* helpers, and the process-wide store reached through QSettings::setPath and
 * the desktop locale.
 */
#include "foundation/Settings.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include "QtPrinters.h"
#include "foundation/Texts.h"

#include "lexvel/clsRecursos.h"

using namespace korvalen;

namespace {

// Gives each test an empty temporary folder. Path() names the settings file in it, and MakeFile
// creates an empty file so that a path names something that exists, which reading the
// recent-project list requires.
class SettingsStore : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(dir_.isValid()); }
    QString Path() const { return dir_.filePath("Korvalen.conf"); }
    QString MakeFile(const QString& name) {
        const QString path = dir_.filePath(name);
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        return path;
    }
    QTemporaryDir dir_;
    // A fresh resources object for each test; ReadSettings sets its language, and tests check that
    // through Language().
    lexvel::clsRecursos resources_;
};

// With no file every field takes its built-in default; the range tests further down expect the
// same values when a stored one can't be used.
TEST_F(SettingsStore, DefaultsWhenNothingIsStored) {
    QSettings store(Path(), QSettings::IniFormat);
    const Settings s = ReadSettings(store, resources_);
    EXPECT_EQ(s.ColorFonsMapa, 0xFFFFFFu);
    EXPECT_FALSE(s.BarresDesplacament);
    EXPECT_EQ(s.NumMaxMRU, 4);
    EXPECT_EQ(s.NumMaxVistes, 4);
    EXPECT_EQ(s.Tolerancia, 50);
    EXPECT_TRUE(s.CopiaSeguretat);
    EXPECT_TRUE(s.Sons);
    EXPECT_EQ(s.ColorSeleccio, 0x00FFFFu);
    EXPECT_EQ(s.EstilSeleccio, 8);
    EXPECT_EQ(s.ColorSeleccioActual, 0xFF00FFu);
    EXPECT_EQ(s.EstilSeleccioActual, 8);
    EXPECT_EQ(s.Import71, "");
    EXPECT_EQ(s.Idioma, 0);
    EXPECT_FALSE(s.HabilitarZIP);
    EXPECT_TRUE(s.HabilitarUNZIP);
    EXPECT_TRUE(s.HabilitarUNRAR);
    EXPECT_FALSE(s.HabilitarLOG);
    EXPECT_TRUE(s.RecentProjects.isEmpty());
}

// Writing what was read from an empty store puts exactly these keys and no Habilitar key; the
// recent list is padded to NumMaxMRU (4) slots, MRU1 to MRU4, empty when there is no project.
TEST_F(SettingsStore, FirstExitWritesEveryValueButTheReadOnlyOnes) {
    {
        QSettings store(Path(), QSettings::IniFormat);
        WriteSettings(store, ReadSettings(store, resources_));
    }
    QSettings store(Path(), QSettings::IniFormat);
    QStringList keys = store.allKeys();
    // Both lists are sorted so the comparison ignores the order in which QSettings reports its
    // keys.
    keys.sort();
    QStringList expected{"ColorFonsMapa",
                         QString::fromUtf8("BarresDesplaçament"),
                         "NumMaxMRU",
                         "NumMaxVistes",
                         "Tolerancia",
                         "CopiaSeguretat",
                         "Sons",
                         "ColorSeleccio",
                         "EstilSeleccio",
                         "ColorSeleccioActual",
                         "EstilSeleccioActual",
                         "Import71",
                         "Idioma",
                         "MRU1",
                         "MRU2",
                         "MRU3",
                         "MRU4"};
    expected.sort();
    EXPECT_EQ(keys, expected);
    // Colours are stored as decimal text: the default 0xFF00FF is written as 16711935.
    EXPECT_EQ(store.value("ColorSeleccioActual").toString(), "16711935");
    EXPECT_EQ(store.value("MRU4").toString(), "");
}

// Changed values must survive a write and a fresh read; Import71 holds a comma and must still come
// back as one string.
TEST_F(SettingsStore, RoundTripOfChangedValues) {
    Settings s;
    s.ColorFonsMapa = 0x123456;
    s.BarresDesplacament = true;
    s.NumMaxMRU = 6;
    s.Tolerancia = 120;
    s.Sons = false;
    s.EstilSeleccio = 3;
    s.Import71 = QString::fromUtf8("/opt/e00/import71, amb coma");
    s.Idioma = 2;
    {
        QSettings store(Path(), QSettings::IniFormat);
        WriteSettings(store, s);
    }
    QSettings store(Path(), QSettings::IniFormat);
    const Settings r = ReadSettings(store, resources_);
    EXPECT_EQ(r.ColorFonsMapa, 0x123456u);
    EXPECT_TRUE(r.BarresDesplacament);
    EXPECT_EQ(r.NumMaxMRU, 6);
    // RecentLength follows the NumMaxMRU that was read, 6 here.
    EXPECT_EQ(r.RecentLength, 6);
    EXPECT_EQ(r.Tolerancia, 120);
    EXPECT_FALSE(r.Sons);
    EXPECT_EQ(r.EstilSeleccio, 3);
    EXPECT_EQ(r.Import71, s.Import71);
    // Language 2 is kept only when resources_ offers more than two languages, otherwise
    // ReadSettings falls back to 0.
    EXPECT_EQ(r.Idioma, resources_.LangCount() > 2 ? 2 : 0);
    EXPECT_EQ(resources_.Language(), r.Idioma);
}

// A stored language of 7 is out of range, so both the settings and resources_ get 0, and the next
// write stores that 0.
TEST_F(SettingsStore, UnusableLanguageBecomesZeroAndIsWrittenBackAsZero) {
    {
        QSettings store(Path(), QSettings::IniFormat);
        store.setValue("Idioma", 7);
    }
    QSettings store(Path(), QSettings::IniFormat);
    const Settings s = ReadSettings(store, resources_);
    EXPECT_EQ(s.Idioma, 0);
    EXPECT_EQ(resources_.Language(), 0);
    WriteSettings(store, s);
    EXPECT_EQ(store.value("Idioma").toInt(), 0);
}

// The four Habilitar flags are read from the store, but WriteSettings leaves their keys alone: a
// stored 0 stays 0 after the field is set to true, and an absent key stays absent.
TEST_F(SettingsStore, ReadOnlyFlagsAreReadButNeverWritten) {
    QSettings store(Path(), QSettings::IniFormat);
    store.setValue("HabilitarZIP", 1);
    store.setValue("HabilitarUNZIP", 0);
    // Any nonzero number reads as true, 5 included.
    store.setValue("HabilitarLOG", 5);
    Settings s = ReadSettings(store, resources_);
    EXPECT_TRUE(s.HabilitarZIP);
    EXPECT_FALSE(s.HabilitarUNZIP);
    // HabilitarUNRAR has no key, so its default true holds.
    EXPECT_TRUE(s.HabilitarUNRAR);
    EXPECT_TRUE(s.HabilitarLOG);
    s.HabilitarUNZIP = true;
    s.HabilitarUNRAR = false;
    WriteSettings(store, s);
    EXPECT_EQ(store.value("HabilitarUNZIP").toInt(), 0);
    EXPECT_FALSE(store.contains("HabilitarUNRAR"));
}

// Reading takes MRU1 to MRU4 in order and drops paths whose files don't exist and later repeats:
// a, deleted, b, a gives a, b.
TEST_F(SettingsStore, RecentProjectsKeepStoredOrderWithoutMissingFilesOrRepeats) {
    const QString a = MakeFile("a.pjk");
    const QString b = MakeFile("b.pjk");
    {
        QSettings store(Path(), QSettings::IniFormat);
        store.setValue("MRU1", a);
        store.setValue("MRU2", dir_.filePath("deleted.pjk"));
        store.setValue("MRU3", b);
        store.setValue("MRU4", a);
        store.setValue("MRU5", b);  // beyond NumMaxMRU: not read
    }
    QSettings store(Path(), QSettings::IniFormat);
    Settings s = ReadSettings(store, resources_);
    EXPECT_EQ(s.RecentProjects, (QStringList{a, b}));
    // Writing puts the two survivors first and fills the remaining slots with empty strings.
    WriteSettings(store, s);
    EXPECT_EQ(store.value("MRU1").toString(), a);
    EXPECT_EQ(store.value("MRU2").toString(), b);
    EXPECT_EQ(store.value("MRU3").toString(), "");
    EXPECT_EQ(store.value("MRU4").toString(), "");
}

TEST_F(SettingsStore, ValuesThatCannotBeReadGiveDefaultsOrAreBroughtIntoRange) {
    QSettings store(Path(), QSettings::IniFormat);
    store.setValue("ColorFonsMapa", "blue");
    store.setValue("ColorSeleccio", -1);
    store.setValue("NumMaxMRU", 1000000000);
    store.setValue("NumMaxVistes", -3);
    store.setValue("Tolerancia", 5);
    store.setValue("EstilSeleccio", 42);
    store.setValue("Sons", "maybe");
    store.setValue("CopiaSeguretat", "false");
    store.setValue("Import71", QString("prog") + QChar(0) + "junk");
    // Trace: "blue" is no number, so ColorFonsMapa keeps 0xFFFFFF; ColorSeleccio -1 falls back to
    // 0x00FFFF; NumMaxMRU is capped at 10 and NumMaxVistes -3 raised to 0; Tolerancia 5 is raised
    // to 10; EstilSeleccio 42 falls back to 8; "maybe" leaves Sons true, while the text "false"
    // reads as false; Import71 is cut at the NUL character.
    const Settings s = ReadSettings(store, resources_);
    EXPECT_EQ(s.ColorFonsMapa, 0xFFFFFFu);
    EXPECT_EQ(s.ColorSeleccio, 0x00FFFFu);
    EXPECT_EQ(s.NumMaxMRU, 10);
    EXPECT_EQ(s.NumMaxVistes, 0);
    EXPECT_EQ(s.Tolerancia, 10);
    EXPECT_EQ(s.EstilSeleccio, 8);
    EXPECT_TRUE(s.Sons);
    EXPECT_FALSE(s.CopiaSeguretat);
    EXPECT_EQ(s.Import71, "prog");
}

// RegWriteValue stores a value under a kind, and each typed reader returns the fallback it is
// given when the stored kind doesn't match.
TEST_F(SettingsStore, TypedRegistryReadsAndWrites) {
    QSettings store(Path(), QSettings::IniFormat);
    RegWriteValue(store, "bytes", QByteArray("\x01\x00\xFF", 3), RegKind::Bytes);
    // 0xFFFFFFFF written as a number reads back as -1, the same 32 bits taken as signed.
    RegWriteValue(store, "number", 0xFFFFFFFFLL, RegKind::Number);
    // A double written as Text reads back as the string "2.5".
    RegWriteValue(store, "text", 2.5, RegKind::Text);
    EXPECT_EQ(RegReadValue(store, "bytes", QVariant()).toByteArray(),
              QByteArray("\x01\x00\xFF", 3));
    EXPECT_EQ(RegReadNumber(store, "number", 0), -1);
    EXPECT_EQ(RegReadText(store, "text", ""), "2.5");
    // A missing key gives the default passed in, 17 here.
    EXPECT_EQ(RegReadValue(store, "missing", 17).toInt(), 17);
    // Reading text as a number, or bytes as text, yields the fallback: 9 and "d".
    EXPECT_EQ(RegReadNumber(store, "text", 9), 9);
    EXPECT_EQ(RegReadText(store, "bytes", "d"), "d");
}

// The argument-free ReadSettings and WriteSettings fill and save AppSettings() through the process
// store, which OpenSettingsStore opens at Valmora/Korvalen.conf under the user config folder.
TEST_F(SettingsStore, ProcessSettingsLiveInTheUserConfigFolder) {
    const QString config = qEnvironmentVariable("XDG_CONFIG_HOME");
    if (!config.isEmpty()) {
        EXPECT_EQ(OpenSettingsStore()->fileName(), QDir(config).filePath("Valmora/Korvalen.conf"));
    }
    // Points the user-scope native path at the temporary folder, so the process store is read and
    // written there instead of in the real config folder.
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, dir_.path());
    ReadSettings();
    EXPECT_EQ(AppSettings().Tolerancia, 50);
    AppSettings().Tolerancia = 300;
    WriteSettings();
    QSettings written(dir_.filePath("Valmora/Korvalen.conf"), QSettings::IniFormat);
    EXPECT_EQ(written.value("Tolerancia").toInt(), 300);
    // Resetting AppSettings() first proves that the 300 comes from the file and not from memory.
    AppSettings() = Settings();
    ReadSettings();
    EXPECT_EQ(AppSettings().Tolerancia, 300);
}

// With no stored Idioma, ReadSettings takes the language from the locale: ca gives 0, es gives 1,
// eu gives 2, and any other locale, C included, gives 3.
TEST_F(SettingsStore, FirstStartFollowsTheDesktopLanguageUntilOneIsStored) {
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, dir_.path());
    const QByteArray saved = qgetenv("LC_ALL");
    const bool wasSet = qEnvironmentVariableIsSet("LC_ALL");
    const QByteArray savedList = qgetenv("LANGUAGE");
    qunsetenv("LANGUAGE");  // it would come before LC_ALL
    const struct {
        const char* locale;
        int language;
    } cases[] = {{"ca_ES.UTF-8", 0}, {"es_ES.UTF-8", 1}, {"eu_ES.UTF-8", 2},
                 {"en_GB.UTF-8", 3}, {"pt_PT.UTF-8", 3}, {"C", 3}};
    for (const auto& c : cases) {
        qputenv("LC_ALL", c.locale);
        ReadSettings();
        EXPECT_EQ(AppSettings().Idioma, c.language) << c.locale;
        EXPECT_EQ(Resources().Language(), c.language) << c.locale;
    }
    // The language written at exit is the user's choice from then on.
    qputenv("LC_ALL", "eu_ES.UTF-8");
    ReadSettings();
    // Once WriteSettings has stored 1, the eu_ES locale, which alone would give 2, no longer
    // changes the language.
    AppSettings().Idioma = 1;
    WriteSettings();
    ReadSettings();
    EXPECT_EQ(AppSettings().Idioma, 1);
    EXPECT_EQ(Resources().Language(), 1);
    // Restores LC_ALL, LANGUAGE and the resources language so later tests in the same process see
    // the environment they started with.
    if (wasSet) {
        qputenv("LC_ALL", saved);
    } else {
        qunsetenv("LC_ALL");
    }
    if (!savedList.isEmpty()) {
        qputenv("LANGUAGE", savedList);
    }
    Resources().Language(0);
}

}  // namespace
