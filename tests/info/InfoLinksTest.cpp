#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include "mapview/info/InfoLinks.h"

namespace korvalen {
namespace {

// A layer in data/, a project in the folder above it, and documents beside each.
class InfoLinksTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(root.isValid());
        const QDir dir(root.path());
        ASSERT_TRUE(dir.mkpath(QStringLiteral("data/folder")));
        ASSERT_TRUE(dir.mkpath(QStringLiteral("docs")));
        for (const char* file :
             {"data/beside layer.txt", "data/both.txt", "both.txt", "docs/plan.pdf", "Upper.TXT"}) {
            QFile f(dir.filePath(QString::fromLatin1(file)));
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        }
        layerFile = dir.filePath(QStringLiteral("data/parcels.shp"));
        projectFile = dir.filePath(QStringLiteral("project.pjk"));
    }
    QString Path(const char* relative) const {
        return QDir(root.path()).filePath(QString::fromLatin1(relative));
    }

    QTemporaryDir root;
    QString layerFile;
    QString projectFile;
};

TEST_F(InfoLinksTest, ValuesLinkToAddressesAndExistingFiles) {
    struct Case {
        const char* value;
        const char* target;  // relative to the root; "" no link; "=" the trimmed value itself
    };
    const Case cases[] = {
        {"http://example.org/a?b=1", "="},
        {"  http://example.org/  ", "="},  // trimmed
        {"HTTP://EXAMPLE.ORG", "="},       // the scheme in capitals
        {"http:/example.org", ""},         // not an address, and no such file
        {"beside layer.txt", "data/beside layer.txt"},
        {" beside layer.txt ", "data/beside layer.txt"},
        {"both.txt", "data/both.txt"},        // beside the layer first
        {"docs/plan.pdf", "docs/plan.pdf"},   // beside the project
        {"docs\\plan.pdf", "docs/plan.pdf"},  // written on Windows
        {"upper.txt", "Upper.TXT"},           // stored in lower case
        {"folder", ""},                       // a folder is no link
        {"docs", ""},
        {"missing.txt", ""},
        {"", ""},
        {"   ", ""},
        {"12.5", ""},
    };
    for (const Case& c : cases) {
        const QString value = QString::fromUtf8(c.value);
        const QString target = QString::fromUtf8(c.target);
        const QString expected = target == QLatin1String("=") ? value.trimmed()
                                 : target.isEmpty()           ? QString()
                                                              : Path(c.target);
        EXPECT_EQ(LinkTarget(value, layerFile, projectFile), expected) << c.value;
    }
}

TEST_F(InfoLinksTest, UnsavedProjectsAndDataSourceTexts) {
    // Without a project file only the layer's folder counts.
    EXPECT_EQ(LinkTarget(QStringLiteral("docs/plan.pdf"), layerFile, QString()), QString());
    EXPECT_EQ(LinkTarget(QStringLiteral("both.txt"), layerFile, QString()), Path("data/both.txt"));
    // A drawing's data-source text keeps its path after the bracket.
    const QString drawing = QStringLiteral("[CADLine]") + Path("data/plan.dxf");
    EXPECT_EQ(LinkTarget(QStringLiteral("beside layer.txt"), drawing, QString()),
              Path("data/beside layer.txt"));
    EXPECT_EQ(LayerFolder(drawing), Path("data"));
    // A layer without a file (a layer made in memory) looks beside the project only.
    EXPECT_EQ(LinkTarget(QStringLiteral("both.txt"), QString(), projectFile), Path("both.txt"));
    EXPECT_EQ(LinkTarget(QStringLiteral("both.txt"), QStringLiteral("[CAD"), QString()), QString());
}

}  // namespace
}  // namespace korvalen
