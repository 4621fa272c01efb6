/*
 * Tests a keyed list that counts positions from 1, stores values with an optional string key, and
 * can insert before or after a given position. The tests cover insertion and ordering, refusal of
 * bad positions and repeated keys, removal, case-insensitive keys in Text mode, replacement, and
 * copying. Joined flattens the values in iteration order, so one string comparison checks both
 * what is stored and the order it is in.
 */
#include "foundation/KeyedCollection.h"

#include <gtest/gtest.h>

#include "QtPrinters.h"

#include <memory>

using engine::KeyCompare;
using engine::KeyedCollection;

namespace {

// Iterates the values in position order and joins them with commas.
QString Joined(const KeyedCollection<QString>& c) {
    QStringList items;
    for (const QString& item : c) {
        items << item;
    }
    return items.join(u',');
}

TEST(KeyedCollection, AddAppendsAndInsertsBeforeOrAfter) {
    KeyedCollection<QString> c;
    EXPECT_TRUE(c.Add("b", "kb"));
    EXPECT_TRUE(c.Add("d"));
    // Trace: after "b" and "d" the list is b,d. Inserting before 1 gives a,b,d, after 2 gives
    // a,b,c,d, and after 4 appends e. So "kb" ends up at 2, and the keyless "c" at 3 has an empty
    // key.
    EXPECT_TRUE(c.Add("a", "ka", 1));   // before 1
    EXPECT_TRUE(c.Add("c", "", 0, 2));  // after 2
    EXPECT_TRUE(c.Add("e", "", 0, 4));  // after the last
    EXPECT_EQ(Joined(c), "a,b,c,d,e");
    EXPECT_EQ(c.Count(), 5);
    EXPECT_EQ(c.IndexOf("kb"), 2);
    EXPECT_EQ(c.KeyOf(1), "ka");
    EXPECT_EQ(c.KeyOf(3), "");
}

TEST(KeyedCollection, BadPositionsAndDuplicateKeysAreRefused) {
    KeyedCollection<int> c;
    EXPECT_FALSE(c.Add(1, "", 1));  // before 1 of an empty list
    EXPECT_TRUE(c.Add(1, "one"));
    EXPECT_FALSE(c.Add(2, "one"));
    EXPECT_FALSE(c.Add(2, "", 3));
    EXPECT_FALSE(c.Add(2, "", 0, 2));
    EXPECT_FALSE(c.Add(2, "", 1, 1));  // both before and after
    EXPECT_EQ(c.Count(), 1);
    // With one item, only position 1 is valid, so 0, negatives and Count()+1 are all out of range.
    // Each accessor then gives its neutral result: null, false, an empty key, or the default that
    // was passed in.
    for (int bad : {0, -1, 2}) {
        EXPECT_EQ(c.Item(bad), nullptr);
        EXPECT_FALSE(c.Remove(bad));
        EXPECT_FALSE(c.Replace(bad, 9));
        EXPECT_EQ(c.KeyOf(bad), "");
        EXPECT_EQ(c.Value(bad, -7), -7);
    }
    EXPECT_EQ(c.Item("two"), nullptr);
    // An unknown key gives index 0, which is never a valid position.
    EXPECT_EQ(c.IndexOf("two"), 0);
    EXPECT_FALSE(c.Remove("two"));
    EXPECT_FALSE(c.Exists(""));
}

TEST(KeyedCollection, RemovingPositionOneUntilEmpty) {
    KeyedCollection<QString> c;
    for (int i = 0; i < 5; ++i) {
        c.Add(QString::number(i), QStringLiteral("k%1").arg(i));
    }
    int expected = 5;
    while (c.Count() > 0) {
        // Removing position 1 shifts the rest down, so Item(1) walks through "0" to "4" in
        // insertion order.
        EXPECT_EQ(*c.Item(1), QString::number(5 - expected));
        EXPECT_TRUE(c.Remove(1));
        EXPECT_EQ(c.Count(), --expected);
    }
    EXPECT_FALSE(c.Exists("k4"));
    EXPECT_TRUE(c.Add("again", "k0"));  // keys of removed items are free again
}

TEST(KeyedCollection, KeysIgnoreCaseInTextMode) {
    KeyedCollection<QString> binary;
    binary.Add("x", "Roads");
    EXPECT_TRUE(binary.Add("y", "roads"));
    EXPECT_FALSE(binary.Exists("ROADS"));
    // The switch to Text mode is refused because "Roads" and "roads" would become one key, and the
    // mode stays Binary.
    EXPECT_FALSE(binary.CompareMode(KeyCompare::Text));  // would collide
    EXPECT_EQ(binary.CompareMode(), KeyCompare::Binary);

    KeyedCollection<QString> text(KeyCompare::Text);
    text.Add("c:/Data/Rius.shp", "C:/DATA/RIUS.SHP");
    text.Add("àrea", QString::fromUtf8("ÀREA"));
    EXPECT_TRUE(text.Exists("c:/data/rius.shp"));
    // Case folding also covers accented letters: "àrea" finds the key stored as "ÀREA".
    EXPECT_EQ(text.IndexOf(QString::fromUtf8("àrea")), 2);
    EXPECT_FALSE(text.Add("dup", "c:/data/RIUS.shp"));
    EXPECT_TRUE(text.Remove(QString::fromUtf8("Àrea")));
    EXPECT_EQ(text.Count(), 1);
}

TEST(KeyedCollection, ReplaceKeepsKeyAndPosition) {
    KeyedCollection<std::unique_ptr<int>> c;
    c.Add(std::make_unique<int>(1), "a");
    c.Add(std::make_unique<int>(2), "b");
    EXPECT_TRUE(c.Replace(2, std::make_unique<int>(20)));
    EXPECT_EQ(**c.Item("b"), 20);
    EXPECT_EQ(c.IndexOf("b"), 2);
    // The key moves with its item: after the first item goes, "b" is found at position 1.
    EXPECT_TRUE(c.RemoveAt(1));
    EXPECT_EQ(c.IndexOf("b"), 1);
    EXPECT_EQ(c.KeyOf(1), "b");
}

TEST(KeyedCollection, CopiesAreIndependent) {
    KeyedCollection<QString> a(KeyCompare::Text);
    a.Add("1", "one");
    // The copy keeps the compare mode but shares no values, so changing b leaves a's "1" in place.
    KeyedCollection<QString> b = a;
    b.Add("2", "two");
    *b.Item("ONE") = "changed";
    EXPECT_EQ(a.Count(), 1);
    EXPECT_EQ(*a.Item("one"), "1");
    EXPECT_EQ(b.CompareMode(), KeyCompare::Text);
    a.Clear();
    EXPECT_EQ(a.Count(), 0);
    EXPECT_FALSE(a.Exists("one"));
}

}  // namespace
