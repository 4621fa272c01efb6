// The start-up and shutdown of the viewer through Main, in this process:
// the order of its steps as the windows and the other copies see them.
#include <QApplication>
#include <QElapsedTimer>
#include <QEvent>
#include <QFile>
#include <QImage>
#include <QSettings>
#include <QTemporaryDir>
#include <QWidget>

#include <gtest/gtest.h>

#include "core/Main.h"
#include "core/clsMRU.h"
#include "core/frmPpal.h"
#include "foundation/SessionState.h"
#include "foundation/Settings.h"
#include "foundation/Texts.h"
#include "lexvel/clsRecursos.h"

namespace korvalen {
namespace {

// Times (ms from the start) at which the splash box and the main window came
// and went, and what the language was when the splash box appeared.
class StartRecorder : public QObject {
public:
    StartRecorder() { clock.start(); }

    bool eventFilter(QObject* watched, QEvent* event) override {
        if (!watched->isWidgetType()) {
            return false;
        }
        const auto* widget = static_cast<QWidget*>(watched);
        const QString name = widget->objectName();
        const qint64 now = clock.elapsed();
        if (name == QLatin1String("frmPres") && event->type() == QEvent::Show) {
            splashShown = now;
            splashLanguage = Resources().Language();
            connect(watched, &QObject::destroyed, this, [this] { SplashGone(); });
        } else if (name == QLatin1String("frmPres") && event->type() == QEvent::Hide) {
            SplashGone();
        } else if (name == QLatin1String("frmPpal") && event->type() == QEvent::Show) {
            windowShown = now;
            if (auto* window = qobject_cast<frmPpal*>(watched); window && !listening) {
                listening = true;
                connect(window, &frmPpal::TellCopies, this, [this](const QString& verb) {
                    told << verb;
                    if (verb == QLatin1String("HOLA?")) {
                        greeted = clock.elapsed();
                    }
                });
            }
        } else if (event->type() == QEvent::ChildAdded && splashHidden < 0 &&
                   widget->window()->objectName() == QLatin1String("frmPpal")) {
            windowBuilt = now;  // the last control made before the splash box went
        }
        return false;
    }

    void SplashGone() {
        if (splashHidden < 0) {
            splashHidden = clock.elapsed();
        }
    }

    QElapsedTimer clock;
    qint64 splashShown = -1;
    qint64 splashHidden = -1;
    qint64 windowBuilt = -1;
    qint64 windowShown = -1;
    int splashLanguage = -1;
    // What the window told the other running copies, and when it greeted them.
    QStringList told;
    qint64 greeted = -1;
    bool listening = false;
};

TEST(MainTest, SplashThenWindowThenGreetingAndGoodbye) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, dir.path());
    const QString recent = dir.filePath(QStringLiteral("recent.pjk"));
    {
        QFile file(recent);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    }
    {
        // Castilian and one recent project, as a previous run left them.
        QSettings stored(dir.filePath(QStringLiteral("Valmora/Korvalen.conf")),
                         QSettings::IniFormat);
        stored.setValue(QStringLiteral("Idioma"), 1);
        stored.setValue(QStringLiteral("MRU1"), recent);
    }
    Resources().Language(3);
    Session() = SessionState();

    StartRecorder recorder;
    qApp->installEventFilter(&recorder);
    StartOptions options;
    options.screenshot = dir.filePath(QStringLiteral("window.png"));
    const int code = Main(options);
    qApp->removeEventFilter(&recorder);

    EXPECT_EQ(code, 0);
    EXPECT_FALSE(QImage(options.screenshot).isNull());
    // The settings are read before the splash box shows.
    EXPECT_EQ(recorder.splashLanguage, 1);
    EXPECT_EQ(RecentProjects().Item(1), recent);
    // The window is built behind the splash box, which stays a second more.
    ASSERT_GE(recorder.splashShown, 0);
    ASSERT_GE(recorder.windowBuilt, recorder.splashShown);
    ASSERT_GE(recorder.splashHidden, 0);
    EXPECT_GE(recorder.splashHidden - recorder.windowBuilt, 1000);
    EXPECT_GE(recorder.windowShown, recorder.splashHidden);
    // The other copies are greeted once the window shows, and told goodbye.
    EXPECT_GE(recorder.greeted, recorder.windowShown);
    EXPECT_EQ(recorder.told, (QStringList{QStringLiteral("HOLA?"), QStringLiteral("ADEU")}));
}

}  // namespace
}  // namespace korvalen
