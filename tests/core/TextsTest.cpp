/*
 * Checks FormatText's placeholder rules on a table of cases, and GetText and PictureImage on
 * library entries in the language set on Resources. It also checks the title CreateMainWindowShell
 * gives the window. The LanguageText fixture sets language 0 back after each test, so a language
 * set by one test does not reach the next.
 */
#include "foundation/Texts.h"

#include <gtest/gtest.h>

#include "QtPrinters.h"

#include "lexvel/clsRecursos.h"

using namespace korvalen;

namespace {

TEST(FormatText, PlaceholderRules) {
    struct Case {
        const char* stored;
        QVariantList args;
        const char* expected;
    };
    // Twelve arguments, a1 to a12, show that a placeholder reads all its digits: "@12" takes
    // argument 12. With a single argument, "@12" is left as written rather than read as @1 then 2.
    QVariantList twelve;
    for (int i = 1; i <= 12; ++i) {
        twelve << QStringLiteral("a%1").arg(i);
    }
    // Each case is the stored text, its arguments and the result. "@@" is a literal "@", so "@@@1"
    // is "@" then placeholder 1. "@0" is a line break, and a boolean prints as True.
    const Case cases[] = {
        {"@1 element(s) selected in layer '@2'",
         {3, "roads"},
         "3 element(s) selected in layer 'roads'"},
        {"a@@b", {}, "a@b"},
        {"@@1", {"X"}, "@1"},  // a literal "@" before a digit is no placeholder
        {"@@@1", {"X"}, "@X"},
        {"a@@ b", {}, "a@ b"},
        {"@1 and @2", {"a"}, "a and @2"},  // missing argument stays visible
        {"@1", {"a", "b"}, "a"},           // extra arguments are ignored
        {"line@0next", {}, "line\nnext"},
        {"@12/@1", twelve, "a12/a1"},
        {"@12", {"a"}, "@12"},           // argument 12 is not given
        {"@1-@2", {"@2", "x"}, "@2-x"},  // arguments are not read again
        {"@1", {"@@ @0"}, "@@ @0"},
        {"50@", {}, "50@"},
        {"@x@", {"a"}, "@x@"},
        {"", {"a"}, ""},
        {"@1|@2|@3", {2.5, true, -7}, "2.5|True|-7"},
        {"@1", {0.1 + 0.2}, "0.3"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(FormatText(QString::fromUtf8(c.stored), c.args), QString::fromUtf8(c.expected))
            << c.stored;
    }
}

class LanguageText : public ::testing::Test {
protected:
    void TearDown() override { Resources().Language(0); }
};

TEST_F(LanguageText, GetTextFillsTheLibraryTextInTheCurrentLanguage) {
    Resources().Language(3);
    ASSERT_EQ(Resources().Language(), 3);
    EXPECT_EQ(GetText(1600, "roads.shp"), "File 'roads.shp' not found");
    EXPECT_EQ(GetText(57, 3, QString("roads")), "3 element(s) selected in layer 'roads'");
    EXPECT_EQ(GetText(3, 1, 0), "Korvalen 1.0");  // only in the first block
    EXPECT_TRUE(GetText(62).contains('\n'));
    EXPECT_FALSE(GetText(62).contains("@0"));
    EXPECT_EQ(GetText(9000), "Note...");
    Resources().Language(0);
    EXPECT_EQ(GetText(1600, "x"), QString::fromUtf8("No s'ha trobat el fitxer 'x'"));
}

TEST_F(LanguageText, UnknownIdsGiveEmptyText) {
    // An unknown id, whether negative or far too large, gives empty text, with or without
    // arguments.
    EXPECT_EQ(GetText(9998), "");
    EXPECT_EQ(GetText(-1, "a"), "");
    EXPECT_EQ(GetText(123456789), "");
}

TEST_F(LanguageText, PicturesBecomeImages) {
    const QImage logo = PictureImage(22, 0);
    // Picture 22 with 0 is a 170 by 45 image. With 2, only picture 20 gives an image, and an
    // unknown id gives a null image.
    EXPECT_EQ(logo.size(), QSize(170, 45));
    EXPECT_FALSE(PictureImage(20, 2).isNull());
    EXPECT_TRUE(PictureImage(22, 2).isNull());  // the logo is no cursor
    EXPECT_TRUE(PictureImage(9999, 0).isNull());
}

}  // namespace

#include <QMainWindow>

#include "foundation/AppShell.h"

namespace {

TEST(AppShell, MainWindowIsTitledWithTextThree) {
    const auto window = CreateMainWindowShell();
    EXPECT_EQ(window->objectName(), "frmPpal");
    EXPECT_EQ(window->windowTitle(),
              QStringLiteral("Korvalen %1.%2").arg(VersionMajor()).arg(VersionMinor()));
    EXPECT_EQ(window->windowTitle(), ProgramTitle());
}

}  // namespace
