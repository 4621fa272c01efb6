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
        GDALDatasetH source =
            GDALOpenEx(from.toUtf8().constData(), GDAL_OF_VECTOR, nullptr, nullptr, nullptr);
        if (source == nullptr) {
            return false;
        }
        char* args[] = {const_cast<char*>("-f"), const_cast<char*>("ESRI Shapefile"), nullptr};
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

    // Runs the program (behind `launcher` when given) on the layers folder.
    ProgramRun Picture(const QString& platform, const QStringList& launcher = {}) {
        const QString file = dir_.filePath(QStringLiteral("window.png"));
        QFile::remove(file);
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), platform);
        env.insert(QStringLiteral("XDG_CONFIG_HOME"), dir_.filePath(QStringLiteral("config")));
        env.insert(QStringLiteral("XDG_RUNTIME_DIR"), dir_.filePath(QStringLiteral("runtime")));
        QStringList arguments = launcher;
        arguments << QStringLiteral(KORVALEN_PROGRAM) << QStringLiteral("--add")
                  << dir_.filePath(QStringLiteral("layers")) << QStringLiteral("--screenshot")
                  << file;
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
