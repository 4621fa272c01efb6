/*
 * Checks the text helpers and clsParser on small fixed inputs. ScanChars and ScanBy keep their
 * scan between calls: a call with text starts a scan and calls with empty text continue it, so
 * each test's calls must run in the order written. clsParser is filled by Add or Cadena and split
 * by Parse or by the first Item call.
 */
#include "foundation/TextUtils.h"
#include "foundation/clsParser.h"

#include <gtest/gtest.h>

#include "QtPrinters.h"

using namespace korvalen;

namespace {

// Collects every run of one scan. ScanChars returns empty only at the end of the text, so the loop
// stops there. With "  a  b c " and ' ' this gives a, b and c.
QStringList ScanAllChars(const QString& text, int code) {
    QStringList runs;
    for (QString run = ScanChars(text, code); !run.isEmpty(); run = ScanChars("", 0)) {
        runs << run;
    }
    return runs;
}

TEST(ScanChars, SkipsDelimitersAndNeverReturnsEmptyRuns) {
    EXPECT_EQ(ScanAllChars("\"text\"", 34), QStringList{"text"});
    EXPECT_EQ(ScanAllChars("  a  b c ", ' '), (QStringList{"a", "b", "c"}));
    EXPECT_EQ(ScanAllChars(",,,", ','), QStringList{});
    // A continuing call keeps the delimiter of the scan, whatever code it passes.
    EXPECT_EQ(ScanChars("x;y", ';'), "x");
    EXPECT_EQ(ScanChars("", ','), "y");
    EXPECT_EQ(ScanChars("", ','), "");
}

TEST(ScanBy, ReturnsEmptyFieldsAndStopsAtTheEnd) {
    EXPECT_EQ(ScanBy("a::b", "::"), "a");
    EXPECT_EQ(ScanBy("", ""), "b");
    EXPECT_EQ(ScanBy("", ""), "");
    // Unlike ScanChars, ScanBy hands out the empty field before the first comma, then "x" on the
    // next call.
    EXPECT_EQ(ScanBy(",x,", ","), "");
    EXPECT_EQ(ScanBy("", ""), "x");
    // An empty separator hands out the rest instead of looping forever.
    EXPECT_EQ(ScanBy("abc", ""), "abc");
    EXPECT_EQ(ScanBy("", ""), "");
}

TEST(TextHelpers, Table) {
    EXPECT_EQ(ReplaceAll("a.b.c", ".", "::"), "a::b::c");
    EXPECT_EQ(ReplaceAll("abc", "", "x"), "abc");
    // Matches do not overlap: "aaaa" holds "aa" at 0 and 2, so the count is 2 and not 3.
    EXPECT_EQ(CountOccurrences("aaaa", "aa"), 2);
    EXPECT_EQ(CountOccurrences("abc", ""), 0);
    // Positions start at 1: position 1 of "AB" is 'A' (65), while 0 and any position past the
    // length give -1.
    EXPECT_EQ(CharCodeAt("AB", 1), 65);
    EXPECT_EQ(CharCodeAt("AB", 0), -1);
    EXPECT_EQ(CharCodeAt("AB", 3), -1);
    QString s = "abc";
    SetCharCodeAt(s, 2, 'X');
    // Position 4 is past the end of "abc", so this write changes nothing.
    SetCharCodeAt(s, 4, 'Y');
    EXPECT_EQ(s, "aXc");
    ReplaceChar(s, 'a', 'z');
    EXPECT_EQ(s, "zXc");
    EXPECT_EQ(CutAtNul(QString("ab") + QChar(0) + "cd"), "ab");
    EXPECT_EQ(CutAtNul("abc"), "abc");
}

TEST(TextHelpers, LeadingNumber) {
    struct Case {
        const char* text;
        double value;
    };
    for (const Case& c :
         {Case{"12.5abc", 12.5}, Case{"  -3", -3}, Case{"abc", 0}, Case{"", 0}, Case{".5", 0.5},
          Case{"1e3x", 1000}, Case{"7e", 7}, Case{"-", 0}, Case{"+4.", 4}}) {
        EXPECT_DOUBLE_EQ(LeadingNumber(c.text), c.value) << c.text;
    }
}

TEST(Descramble, XorsWithDistanceFromEndAndIsItsOwnInverse) {
    EXPECT_EQ(Descramble(QString("AAA")), QString("B") + QChar('A' ^ 2) + QChar('A' ^ 1));
    const QString secret = QString::fromUtf8("Contrasenya secreta àé");
    EXPECT_NE(Descramble(secret), secret);
    EXPECT_EQ(Descramble(Descramble(secret)), secret);
    EXPECT_EQ(Descramble(""), "");
}

TEST(clsParser, AddEscapesSeparatorsAndParseRestoresThem) {
    clsParser p;
    p.Separador(":");
    p.Add("a:b");
    p.Add(5);
    p.Add(true);
    p.Add("  padded  ");
    p.Add(2.5);
    // The ':' inside the first value becomes % and its code, 58, so Parse can split on ':' alone
    // and turn it back. True becomes 1 and the padding is trimmed.
    EXPECT_EQ(p.Cadena(), "a%58b:5:1:padded:2.5");
    p.Parse();
    ASSERT_EQ(p.ItemCount(), 5);
    EXPECT_EQ(p.Item(1), "a:b");
    EXPECT_EQ(p.Item(), "5");
    EXPECT_EQ(p.Itemsleft(), 3);
}

TEST(clsParser, SeparatorMustBeOneCharacter) {
    clsParser p;
    p.Separador("::");
    EXPECT_EQ(p.Separador(), u',');
    p.Separador("\\");
    EXPECT_EQ(p.Escape(), "%92");
}

TEST(clsParser, ParseCases) {
    struct Case {
        const char* text;
        QStringList items;
    };
    const Case cases[] = {
        {"x,\"y,z\",w", {"x", "\"y,z\"", "w"}},
        {"a,b,", {"a", "b", ""}},
        {",", {"", ""}},
        {"single", {"single"}},
        {"", {}},
        {"a%44b,c", {"a,b", "c"}},
    };
    for (const Case& c : cases) {
        clsParser p;
        p.Cadena(c.text);
        p.Parse();
        QStringList items;
        for (int i = 1; i <= p.ItemCount(); ++i) {
            items << p.Item(i);
        }
        EXPECT_EQ(items, c.items) << c.text;
    }
}

TEST(clsParser, CursorReadsPastTheEndAsEmpty) {
    clsParser p;
    p.Cadena("a,b,c");
    EXPECT_EQ(p.Item(), "a");  // parses on first use
    p.Drop(1);
    EXPECT_EQ(p.Item(), "c");
    EXPECT_EQ(p.Item(), "");
    // Item with an index outside 1..ItemCount answers empty instead of failing.
    EXPECT_EQ(p.Item(0), "");
    EXPECT_EQ(p.Item(-3), "");
    EXPECT_EQ(p.Item(4), "");
    EXPECT_EQ(p.Itemsleft(), 0);
    p.Item(1);
    p.Drop(10);
    EXPECT_EQ(p.Itemsleft(), 0);
    p.Reset();
    EXPECT_EQ(p.Cadena(), "");
    EXPECT_EQ(p.ItemCount(), 0);
}

}  // namespace
