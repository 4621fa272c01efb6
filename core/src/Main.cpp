#include "core/Main.h"

#include <QApplication>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QSize>

#include <memory>

#include "core/AppShell.h"
#include "core/SessionState.h"
#include "core/Settings.h"
#include "core/ShellServices.h"
#include "core/clsMRU.h"
#include "core/frmPpal.h"
#include "core/frmPres.h"
#include "project/LayerCommands.h"
#include "project/LayerRegistry.h"

namespace korvalen {

namespace {
const QSize kScreenshotSize(1366, 768);

// Lets pending window messages run for at least `ms` milliseconds.
void KeepRunning(int ms) {
    QElapsedTimer clock;
    clock.start();
    while (clock.elapsed() < ms) {
        QApplication::processEvents(QEventLoop::AllEvents, 50);
    }
}
// Adds files and folders as if dropped on the map, then switches on the new
// layers, which start hidden, so that what was asked for is drawn. Layers of
// a project keep the visibility the project gives them.
void AddShownLayers(frmPpal& window, const QStringList& paths) {
    const LayerRegistry& registry = Registry();
    for (const QString& path : paths) {
        const int before = registry.Count();
        const QString projectBefore = Session().ProjectPath;
        window.AddPaths({path});
        if (Session().ProjectPath != projectBefore) {
            continue;
        }
        QStringList hidden;
        for (int n = before + 1; n <= registry.Count(); ++n) {
            if (!registry.Record(n)->visible) {
                hidden << registry.Record(n)->id;
            }
        }
        for (const QString& id : std::as_const(hidden)) {
            ToggleLayerVisibility(id);
        }
    }
    window.RunCommand(QStringLiteral("zoomextension"));
    QApplication::processEvents();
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
    if (options.screenshot.isEmpty()) {
        window->showMaximized();
    } else {
        // The picture shows a window of a common desktop size, not whatever
        // screen the platform offers (the offscreen one is 800 pixels square).
        window->resize(kScreenshotSize);
        window->show();
    }
    QApplication::processEvents();
    if (Services().TellCopies) {
        Services().TellCopies(QStringLiteral("HOLA?"));
    }
    window->OpenCommandLineProject();
    if (!options.dropped.isEmpty()) {
        AddShownLayers(*window, options.dropped);
    }

    if (!options.screenshot.isEmpty()) {
        window->FinishDrawing();
        const bool saved = SaveScreenshot(*window, options.screenshot);
        session.Modified = false;  // a picture run keeps nothing to save
        window->close();
        return saved ? 0 : 1;
    }
    return QApplication::exec();
}

}  // namespace korvalen
