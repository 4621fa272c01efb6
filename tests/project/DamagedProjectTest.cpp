// Projects with absurd numbers: extents and sizes far beyond any map or screen, rendered and
// opened without a crash; and the value grid of an image layer, which is only read.
#include <QFile>
#include <QFileInfo>
#include <QImage>

#include <fcntl.h>

#include <climits>
#include <filesystem>

#include "ProjectFileFixture.h"
#include "engine/ClassBreaksRenderer.h"
#include "engine/LabelRenderer.h"
#include "engine/Map.h"
#include "engine/MapLayer.h"
#include "engine/Symbol.h"
#include "project/Project.h"
#include "project/RenderProject.h"

namespace projecttest {
namespace {

using namespace korvalen;

// The full project with some of its lines replaced (by the text before "=").
QStringList Replaced(QStringList lines, const QStringList& changes) {
    for (const QString& change : changes) {
        const QString key = change.section(QLatin1Char('='), 0, 0) + QLatin1Char('=');
        for (QString& line : lines) {
            if (line.startsWith(key)) {
                line = change;
                break;
            }
        }
    }
    return lines;
}

// The access mode this process holds `path` open with (-1 when it is not open).
int OpenMode(const QString& path) {
    const std::filesystem::path wanted = std::filesystem::canonical(path.toStdString());
    for (const auto& entry : std::filesystem::directory_iterator("/proc/self/fd")) {
        std::error_code ec;
        if (std::filesystem::read_symlink(entry.path(), ec) == wanted && !ec) {
            const int flags = ::fcntl(std::stoi(entry.path().filename().string()), F_GETFL);
            return flags < 0 ? -1 : flags & O_ACCMODE;
        }
    }
    return -1;
}

// Extents beyond any map: the picture shows the layers instead, or the rendering fails with a
// reason; it never crashes.
TEST_F(ProjectFileTest, AbsurdProjectExtentsRenderCleanly) {
    const QStringList extents[] = {
        {"YMax=1e308"},
        {"XMin=-1e308", "XMax=1e308"},
        {"YMin=-inf", "YMax=inf"},
        {"XMin=nan"},
        {"XMin=1e16", "XMax=2e16"},
        {"XMin=1e-300", "XMax=2e-300", "YMin=1e-300", "YMax=2e-300"},
    };
    for (const QStringList& changes : extents) {
        const QString path =
            WriteProject(QStringLiteral("absurd.pjk"), Replaced(FullProject(), changes));
        const QString out = File(QStringLiteral("absurd.png"));
        QFile::remove(out);
        QString error;
        RenderOptions options;
        options.size = QSize(160, 120);
        const std::string name = changes.join(QLatin1Char(' ')).toStdString();
        if (RenderProjectToFile(path, out, options, &error)) {
            EXPECT_EQ(QImage(out).size(), QSize(160, 120)) << name;
        } else {
            EXPECT_FALSE(error.isEmpty()) << name;
            EXPECT_FALSE(QFileInfo::exists(out)) << name;
        }
    }
}

// Sizes of markers, lines, size ramps and labels no screen can show are brought within what one
// can; the project still renders and saves.
TEST_F(ProjectFileTest, AbsurdSizesAreClampedToTheScreen) {
    const QString path = WriteProject(
        QStringLiteral("sizes.pjk"),
        Replaced(FullProject(), {"Symbol0=\"Towns\",0,0,255,2147483647,1,0,",
                                 "TextSymbol0=255,0,Arial,1,0,2147483647,0,1,2147483647,1,2,30",
                                 "TamanyInici=-1e308", "TamanyFi=1e308", "LblMargin=1e308",
                                 "DDRTamany=2147483647"}));
    ASSERT_TRUE(OpenProject(path)) << notices_.join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(Vector(0)->Symbol.Size, engine::MaxSymbolSize);
    const auto* labels = dynamic_cast<engine::LabelRenderer*>(Vector(0)->Renderer.get());
    ASSERT_NE(labels, nullptr);
    EXPECT_LE(labels->Symbol(0).Height, engine::MaxLabelHeight);
    EXPECT_LE(labels->Symbol(0).Font.Size, engine::MaxFontSize);
    const auto* breaks = dynamic_cast<engine::ClassBreaksRenderer*>(Vector(1)->Renderer.get());
    ASSERT_NE(breaks, nullptr);
    for (int i = 0; i <= breaks->BreakCount(); ++i) {
        EXPECT_GE(breaks->Symbol(i).Size, 0);
        EXPECT_LE(breaks->Symbol(i).Size, engine::MaxSymbolSize);
    }
    map_->resize(160, 120);
    map_->Refresh();
    EXPECT_EQ(map_->Picture().size(), QSize(160, 120));
    ASSERT_TRUE(SaveProject(File(QStringLiteral("saved.pjk"))));

    CloseProject();
    QString error;
    RenderOptions options;
    options.size = QSize(160, 120);
    EXPECT_TRUE(RenderProjectToFile(path, File(QStringLiteral("sizes.png")), options, &error))
        << error.toStdString();
}

// The image layer's value grid is opened for reading only and stays as it was.
TEST_F(ProjectFileTest, TheValueGridIsOpenedReadOnly) {
    const QString grid = data_ + QStringLiteral("/heights.dat");
    QFile file(grid);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray before = file.readAll();
    file.close();
    const QString path = WriteProject(QStringLiteral("full.pjk"), FullProject());
    ASSERT_TRUE(OpenProject(path));
    ASSERT_NE(RecordAt(4)->valueGrid, nullptr);
    EXPECT_EQ(OpenMode(grid), O_RDONLY);
    CloseProject();
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), before);
}

}  // namespace
}  // namespace projecttest
