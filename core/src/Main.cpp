#include "core/Main.h"

#include <QApplication>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QSize>

#include <memory>

#include "core/clsMRU.h"
#include "core/frmPpal.h"
#include "core/frmPres.h"
#include "foundation/AppShell.h"
#include "foundation/Messages.h"
#include "foundation/ScriptedInteraction.h"
#include "foundation/SessionState.h"
#include "foundation/Settings.h"
#include "project/AddLayers.h"
#include "project/ProjectDocument.h"
#include "project/frmCAD.h"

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

// A picture run has nobody to answer: questions take their safe answer
// (No, else the first button), file dialogs are cancelled, dialogs are not
// shown, and messages go to the error output instead of boxes that would
// wait for a click.
class UnattendedInteraction : public ScriptedInteraction {
public:
    void Notice(const QString& text) override {
        qWarning("%s", qUtf8Printable(text));
        ScriptedInteraction::Notice(text);
    }
    QMessageBox::StandardButton Ask(const QString& text, const QString& title,
                                    QMessageBox::StandardButtons buttons,
                                    QMessageBox::Icon icon) override {
        qWarning("%s", qUtf8Printable(text));
        return ScriptedInteraction::Ask(text, title, buttons, icon);
    }
    // Drawings open with the CAD dialog's preselected kind.
    int Exec(QDialog& dialog) override {
        ScriptedInteraction::Exec(dialog);
        return qobject_cast<frmCAD*>(&dialog) != nullptr ? static_cast<int>(CadPoints)
                                                         : static_cast<int>(QDialog::Rejected);
    }
};

void AnswerUnattended(frmPpal& window) {
    window.SetInteraction(std::make_unique<UnattendedInteraction>());
}

// Adds files and folders as if dropped on the map, then switches on the new
// layers, which start hidden, so that what was asked for is drawn. Layers of
// a project keep the visibility the project gives them.
void AddShownLayers(frmPpal& window, const QStringList& paths) {
    ProjectDocument& document = window.Document();
    for (const QString& path : paths) {
        const int before = document.Count();
        const QString projectBefore = document.Path();
        if (IsProjectFile(path)) {
            // What the command line added so far is nothing the user would
            // be asked to save before another project opens.
            document.SetModified(false);
        }
        window.AddPaths({path});
        if (document.Path() != projectBefore) {
            continue;
        }
        // The new layers lie on top; switched on in the order they came.
        QVector<LayerRecord*> hidden;
        for (int position = document.Count() - before - 1; position >= 0; --position) {
            if (!document.At(position)->visible) {
                hidden << document.At(position);
            }
        }
        for (LayerRecord* record : std::as_const(hidden)) {
            document.SwitchVisibility(*record);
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

    auto window = std::make_unique<frmPpal>();
    window->setAttribute(Qt::WA_DeleteOnClose, false);
    if (!options.screenshot.isEmpty()) {
        AnswerUnattended(*window);
    }
    session.InfoOn = false;
    session.InfoWindowOpen = false;
    window->RefreshRecentMenu();
    // Deferred work (layouts that make their controls lazily) ends the
    // building of the window; the splash box's second starts after it.
    QApplication::processEvents();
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
    emit window->TellCopies(QStringLiteral("HOLA?"));
    window->OpenCommandLineProject();
    if (!options.dropped.isEmpty()) {
        AddShownLayers(*window, options.dropped);
    }

    if (!options.screenshot.isEmpty()) {
        window->FinishDrawing();
        const bool saved = SaveScreenshot(*window, options.screenshot);
        window->Document().SetModified(false);  // a picture run keeps nothing to save
        window->close();
        return saved ? 0 : 1;
    }
    return QApplication::exec();
}

}  // namespace korvalen
