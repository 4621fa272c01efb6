// The program itself, started with layers and asked for a picture of its
// window: offscreen, and on an X server (Xvfb) where one can be started.
#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <gdal.h>
#include <gdal_utils.h>

namespace korvalen {
namespace {

// The window size the program gives its pictures.
const QSize kPictureSize(1366, 768);

struct ProgramRun {
    int exitCode = -1;
    QString output;
    QImage picture;
};

class ScreenshotTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(dir_.isValid());
        ASSERT_TRUE(QDir(dir_.path()).mkpath(QStringLiteral("layers")));
        ASSERT_TRUE(QDir(dir_.path()).mkpath(QStringLiteral("config")));
        ASSERT_TRUE(QDir(dir_.path()).mkpath(QStringLiteral("runtime")));
        QFile::setPermissions(dir_.filePath(QStringLiteral("runtime")),
                              QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        GDALAllRegister();
        const QDir fixtures(QStringLiteral(KORVALEN_SCREENSHOT_DATA));
        const QStringList names = fixtures.entryList({QStringLiteral("*.geojson")});
        ASSERT_EQ(names.size(), 3) << fixtures.path().toStdString();
        for (const QString& name : names) {
            const QString shp =
                dir_.filePath(QStringLiteral("layers/") + QFileInfo(name).completeBaseName() +
                              QStringLiteral(".shp"));
            ASSERT_TRUE(ToShapefile(fixtures.filePath(name), shp)) << name.toStdString();
        }
    }

    static bool ToShapefile(const QString& from, const QString& to) {
        return Translate(from, to, "ESRI Shapefile");
    }

    static bool Translate(const QString& from, const QString& to, const char* driver) {
        GDALDatasetH source =
            GDALOpenEx(from.toUtf8().constData(), GDAL_OF_VECTOR, nullptr, nullptr, nullptr);
        if (source == nullptr) {
            return false;
        }
        char* args[] = {const_cast<char*>("-f"), const_cast<char*>(driver), nullptr};
        GDALVectorTranslateOptions* options = GDALVectorTranslateOptionsNew(args, nullptr);
        GDALDatasetH written =
            GDALVectorTranslate(to.toUtf8().constData(), nullptr, 1, &source, options, nullptr);
        GDALVectorTranslateOptionsFree(options);
        GDALClose(source);
        if (written == nullptr) {
            return false;
        }
        GDALClose(written);
        return true;
    }

    // Runs the program (behind `launcher` when given) on the layers folder
    // and any further paths to add.
    ProgramRun Picture(const QString& platform, const QStringList& launcher = {},
                       const QStringList& moreToAdd = {}) {
        const QString file = dir_.filePath(QStringLiteral("window.png"));
        QFile::remove(file);
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), platform);
        env.insert(QStringLiteral("XDG_CONFIG_HOME"), dir_.filePath(QStringLiteral("config")));
        env.insert(QStringLiteral("XDG_RUNTIME_DIR"), dir_.filePath(QStringLiteral("runtime")));
        QStringList arguments = launcher;
        arguments << QStringLiteral(KORVALEN_PROGRAM) << QStringLiteral("--add")
                  << dir_.filePath(QStringLiteral("layers"));
        for (const QString& path : moreToAdd) {
            arguments << QStringLiteral("--add") << path;
        }
        arguments << QStringLiteral("--screenshot") << file;
        QProcess process;
        process.setProcessEnvironment(env);
        process.setProcessChannelMode(QProcess::MergedChannels);
        process.start(arguments.takeFirst(), arguments);
        ProgramRun run;
        if (!process.waitForFinished(60000)) {
            process.kill();
            process.waitForFinished();
        }
        run.exitCode = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
        run.output = QString::fromLocal8Bit(process.readAll());
        run.picture = QImage(file);
        return run;
    }

    QTemporaryDir dir_;
};

// Share of the pixels in the middle of the map area (right of the layer
// manager, below the bars, above the status bar) that are not the white map
// background.
double DrawnShare(const QImage& picture) {
    const QRect middle(picture.width() * 2 / 5, picture.height() / 5, picture.width() / 2,
                       picture.height() * 3 / 5);
    int drawn = 0;
    for (int y = middle.top(); y <= middle.bottom(); ++y) {
        for (int x = middle.left(); x <= middle.right(); ++x) {
            drawn += picture.pixel(x, y) != qRgb(255, 255, 255) ? 1 : 0;
        }
    }
    return static_cast<double>(drawn) / (middle.width() * middle.height());
}

void ExpectLayersDrawn(const ProgramRun& run) {
    ASSERT_EQ(run.exitCode, 0) << run.output.toStdString();
    ASSERT_FALSE(run.picture.isNull()) << run.output.toStdString();
    EXPECT_EQ(run.picture.size(), kPictureSize);
    // The parcels cover about half of the middle of the view.
    EXPECT_GT(DrawnShare(run.picture), 0.25);
}

TEST_F(ScreenshotTest, OffscreenPictureShowsTheAddedLayers) {
    ExpectLayersDrawn(Picture(QStringLiteral("offscreen")));
}

// Nobody answers a picture run: a drawing (which asks its kind), a damaged
// layer and a project dropped after layers (which asks whether to merge) must
// not keep it waiting.
TEST_F(ScreenshotTest, PictureRunNeverWaitsForAnswers) {
    const QDir fixtures(QStringLiteral(KORVALEN_SCREENSHOT_DATA));
    ASSERT_TRUE(Translate(fixtures.filePath(QStringLiteral("roads.geojson")),
                          dir_.filePath(QStringLiteral("layers/plan.dxf")), "DXF"));
    QFile damaged(dir_.filePath(QStringLiteral("layers/broken.shp")));
    ASSERT_TRUE(damaged.open(QIODevice::WriteOnly));
    damaged.write(QByteArray(300, 'x'));
    damaged.close();
    QFile project(dir_.filePath(QStringLiteral("other.pjk")));
    ASSERT_TRUE(project.open(QIODevice::WriteOnly));
    project.write("[Projecte]\nTipus=PJK11\nNumCapes=0\n");
    project.close();
    const ProgramRun run =
        Picture(QStringLiteral("offscreen"), {}, {dir_.filePath(QStringLiteral("other.pjk"))});
    ASSERT_EQ(run.exitCode, 0) << run.output.toStdString();
    EXPECT_FALSE(run.picture.isNull());
}

TEST_F(ScreenshotTest, PictureOnAnXServerShowsTheAddedLayers) {
    const QString xvfbRun = QStringLiteral(KORVALEN_XVFB_RUN);
    if (xvfbRun.isEmpty()) {
        GTEST_SKIP() << "xvfb-run was not found when the build was configured";
    }
    ExpectLayersDrawn(
        Picture(QStringLiteral("xcb"), {xvfbRun, QStringLiteral("-a"), QStringLiteral("-s"),
                                        QStringLiteral("-screen 0 1600x1000x24")}));
}

}  // namespace
}  // namespace korvalen
