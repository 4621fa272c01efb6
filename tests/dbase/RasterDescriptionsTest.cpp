// The description tables of image layers, opened by the document's news.
#include <gtest/gtest.h>

#include <QTemporaryDir>

#include <cmath>
#include <limits>

#include "DbfFixtures.h"
#include "mapview/dbase/RasterDescriptions.h"
#include "project/LayerRecord.h"
#include "project/ProjectDocument.h"

using namespace korvalen;
using namespace korvalen::test;

namespace {

// Each test gets a fresh temporary folder holding three tables. It also gets a document that
// descriptions_ is built on, so tables open only through the document's signals or an explicit
// Attach.
class Descriptions : public ::testing::Test {
protected:
    void SetUp() override {
        // landuse.dbf is written through GDAL with an integer CODE key and a DESCR text. Code 8
        // has an empty description, so a hit without text reads the same as a miss.
        ASSERT_TRUE(WriteWithGdal(dir_.filePath(QStringLiteral("landuse.dbf")),
                                  {{"CODE", "Integer", 6, 0}, {"DESCR", "String", 20, 0}},
                                  {{"3", "Water"}, {"7", "Forest"}, {"-4", "Below"}, {"8", ""}}));
        // single.dbf has only the key field, so there is no second field to take a description
        // from.
        WriteBytes(dir_.filePath(QStringLiteral("single.dbf")),
                   MakeDbf({{"CODE", 'N', 4, 0}}, {{"7"}}));
        // broken.dbf holds plain text, so opening it must fail.
        WriteBytes(dir_.filePath(QStringLiteral("broken.dbf")), "not a table");
    }
    // Adds a grid layer to the document. An empty table name leaves dbFile as a null QString
    // rather than the folder's own path.
    LayerRecord* Layer(const QString& id, const QString& table) {
        LayerRecord* record = document_.AddRecord(id);
        record->rasterKind = RasterGrid;
        record->dbFile = table.isEmpty() ? QString() : dir_.filePath(table);
        return record;
    }

    // The declaration order matters: dir_ and document_ are constructed before descriptions_,
    // which takes document_ in its initializer.
    QTemporaryDir dir_;
    ProjectDocument document_;
    RasterDescriptions descriptions_{document_};
};

}  // namespace

// Nothing is opened until projectLoaded fires. The four layers cover a readable table, a damaged
// one, a missing file and no file at all, and only the first sets dbOpened.
TEST_F(Descriptions, OpenWhenTheProjectHasLoaded) {
    LayerRecord* landuse = Layer(QStringLiteral("landuse"), QStringLiteral("landuse.dbf"));
    LayerRecord* broken = Layer(QStringLiteral("broken"), QStringLiteral("broken.dbf"));
    LayerRecord* missing = Layer(QStringLiteral("missing"), QStringLiteral("missing.dbf"));
    LayerRecord* none = Layer(QStringLiteral("none"), QString());
    emit document_.projectLoaded(dir_.filePath(QStringLiteral("p.pjk")), false);

    EXPECT_TRUE(landuse->dbOpened);
    EXPECT_FALSE(broken->dbOpened);
    EXPECT_FALSE(missing->dbOpened);
    EXPECT_FALSE(none->dbOpened);
    ASSERT_NE(descriptions_.Table(*landuse), nullptr);
    EXPECT_EQ(descriptions_.Table(*broken), nullptr);

    // Description rounds the value to the nearest whole code: 7.4 and 6.6 give 7, and -4.2 gives
    // -4. Halves go to even, so 2.5 becomes 2 and 3.5 becomes 4, and neither code is in the table.
    // NaN, infinity and -1e300 fall outside any code and give empty text.
    struct Case {
        double value;
        QString description;
    };
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    const std::vector<Case> cases = {
        {7.0, QStringLiteral("Forest")},
        {7.4, QStringLiteral("Forest")},
        {6.6, QStringLiteral("Forest")},
        {2.5, QString()},  // halves go to the even neighbour
        {3.5, QString()},
        {-4.2, QStringLiteral("Below")},
        {8.0, QString()},
        {5.0, QString()},
        {nan, QString()},
        {inf, QString()},
        {-1e300, QString()},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(descriptions_.Description(*landuse, c.value), c.description) << c.value;
    }
    // A layer with no open table gives empty text rather than failing.
    EXPECT_EQ(descriptions_.Description(*broken, 7.0), QString());
    EXPECT_EQ(descriptions_.Description(*none, 7.0), QString());
}

// A table with only its key field still opens. The lookup then has no description column and gives
// empty text.
TEST_F(Descriptions, NeedASecondField) {
    LayerRecord* single = Layer(QStringLiteral("single"), QStringLiteral("single.dbf"));
    emit document_.projectLoaded(QString(), false);
    EXPECT_TRUE(single->dbOpened);
    EXPECT_EQ(descriptions_.Description(*single, 7.0), QString());
}

TEST_F(Descriptions, GoWithTheirLayerAndFollowAChangedFile) {
    LayerRecord* landuse = Layer(QStringLiteral("landuse"), QStringLiteral("landuse.dbf"));
    emit document_.projectLoaded(QString(), false);
    ASSERT_TRUE(landuse->dbOpened);

    landuse->dbFile = dir_.filePath(QStringLiteral("broken.dbf"));
    // Attach reopens from the layer's current dbFile and returns whether that worked; dbOpened
    // follows the result, and the old table is not kept.
    EXPECT_FALSE(descriptions_.Attach(*landuse));
    EXPECT_FALSE(landuse->dbOpened);
    EXPECT_EQ(descriptions_.Description(*landuse, 7.0), QString());

    landuse->dbFile = dir_.filePath(QStringLiteral("landuse.dbf"));
    EXPECT_TRUE(descriptions_.Attach(*landuse));
    EXPECT_EQ(descriptions_.Description(*landuse, 3.0), QStringLiteral("Water"));

    // A changed layer whose file names another table gets that table.
    landuse->dbFile = dir_.filePath(QStringLiteral("single.dbf"));
    // NotifyLayerChanged makes the descriptions reattach, so the one-field table replaces
    // landuse.dbf.
    document_.NotifyLayerChanged(*landuse);
    EXPECT_TRUE(landuse->dbOpened);
    EXPECT_EQ(descriptions_.Table(*landuse)->FieldCount(), 1);
    landuse->dbFile.clear();
    // With dbFile cleared, a change notice drops the table and Table returns null.
    document_.NotifyLayerChanged(*landuse);
    EXPECT_FALSE(landuse->dbOpened);
    EXPECT_EQ(descriptions_.Table(*landuse), nullptr);

    // A layer's table goes when the layer goes; a later layer at the same address starts bare.
    ASSERT_TRUE(document_.RemoveLayer(*landuse, true));
    LayerRecord* later = Layer(QStringLiteral("later"), QString());
    // The removed layer's table must not be found for the new record, so Table gives nothing.
    EXPECT_EQ(descriptions_.Table(*later), nullptr);
}

// A record added after the load is not opened on its own. Only the later projectLoaded, with its
// merge flag true, opens its table.
TEST_F(Descriptions, OfALayerAddedAfterTheProjectLoaded) {
    emit document_.projectLoaded(QString(), false);
    LayerRecord* record = document_.AddRecord(QStringLiteral("added"));
    record->dbFile = dir_.filePath(QStringLiteral("landuse.dbf"));
    // Settings arrive after the layer; a second project load (a merge) opens its table.
    emit document_.projectLoaded(QString(), true);
    EXPECT_TRUE(record->dbOpened);
    EXPECT_EQ(descriptions_.Description(*record, 7.0), QStringLiteral("Forest"));
}
