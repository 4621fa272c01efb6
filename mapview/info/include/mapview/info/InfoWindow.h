#pragma once

#include <QObject>
#include <QPointer>
#include <QString>

class QWidget;

namespace korvalen {

class MapController;
class SelectionModel;
class UserInteraction;
class frmInfo;

// The information window as the main window keeps it: loaded on first use, then hidden and
// shown as the information tool goes off and on, unloaded when a tool other than the
// selection tools is chosen (the controller's `informationOff`) and when the project closes.
// While the tool is on (`Session().InfoOn`) every change of the selection fills it again; a
// selection that becomes empty empties its grids, whatever the tool. `Session().InfoWindowOpen`
// is true exactly while a window is loaded. The selection, controller, interaction and main
// window must outlive the owner.
class InfoWindow : public QObject {
    Q_OBJECT

public:
    InfoWindow(SelectionModel& selection, MapController& controller, UserInteraction& ui,
               QWidget* mainWindow);
    ~InfoWindow() override;

    // Fills and shows the window for the selection, loading it first; an empty selection
    // empties the status message and unloads the window.
    void MostraInfoSeleccio();
    // Hides the window (the information tool went off); nothing when none is loaded.
    void Hide();
    // Lets go of the window; nothing when none is loaded.
    void Unload();
    // The loaded window, or nullptr.
    frmInfo* Window() const;

public slots:
    void Retranslate();

signals:
    // A message for the status bar with its picture key ("" for none).
    void statusMessage(const QString& text, const QString& imageKey);
    // The user closed the window: the information tool is off, its button is to be released.
    void closedByUser();

private:
    frmInfo& Load();
    void SelectionChanged();

    SelectionModel& selection_;
    UserInteraction& ui_;
    QWidget* mainWindow_ = nullptr;
    QPointer<frmInfo> window_;
};

}  // namespace korvalen
