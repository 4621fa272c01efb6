#include "core/Main.h"

#include <QApplication>
#include <QCoreApplication>
#include <QElapsedTimer>

#include <memory>

#include "core/AppShell.h"
#include "core/SessionState.h"
#include "core/Settings.h"
#include "core/ShellServices.h"
#include "core/clsMRU.h"
#include "core/frmPpal.h"
#include "core/frmPres.h"

namespace korvalen {

namespace {
// Lets pending window messages run for at least `ms` milliseconds.
void KeepRunning(int ms) {
    QElapsedTimer clock;
    clock.start();
    while (clock.elapsed() < ms) {
        QApplication::processEvents(QEventLoop::AllEvents, 50);
    }
}
}  // namespace

int Main(const StartOptions& options) {
    SessionState& session = Session();
    session.CommandLinePath = ParseCommandLine(options.arguments.join(QLatin1Char(' ')),
                                               QCoreApplication::applicationDirPath());
    // Other running copies are found once the copies subsystem is there; until
    // then none is known and this copy always goes on.
    ReadSettings();
    clsMRU& recent = RecentProjects();
    recent.SetMaxMRUs(AppSettings().NumMaxMRU);
    for (auto it = AppSettings().RecentProjects.crbegin();
         it != AppSettings().RecentProjects.crend(); ++it) {
        recent.Add(*it);
    }

    auto splash = std::make_unique<frmPres>(true);
    splash->show();
    QApplication::processEvents();
    QElapsedTimer shown;
    shown.start();

    auto window = std::make_unique<frmPpal>();
    window->setAttribute(Qt::WA_DeleteOnClose, false);
    session.ProjectName.clear();
    session.ProjectTag.clear();
    session.ProjectPath.clear();
    session.SelectionLayer.clear();
    session.SearchMethod = 6;
    session.Modified = false;
    session.InfoOn = false;
    session.InfoWindowOpen = false;
    window->RefreshRecentMenu();
    KeepRunning(1000);
    splash.reset();
    window->showMaximized();
    QApplication::processEvents();
    if (Services().TellCopies) {
        Services().TellCopies(QStringLiteral("HOLA?"));
    }
    window->OpenCommandLineProject();
    if (!options.dropped.isEmpty()) {
        window->AddPaths(options.dropped);
        window->RunCommand(QStringLiteral("zoomextension"));
        QApplication::processEvents();
    }

    if (!options.screenshot.isEmpty()) {
        const bool saved = SaveScreenshot(*window, options.screenshot);
        session.Modified = false;  // a picture run keeps nothing to save
        window->close();
        return saved ? 0 : 1;
    }
    return QApplication::exec();
}

}  // namespace korvalen
