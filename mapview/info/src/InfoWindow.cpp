/*
 * Keeps the information window's lifetime for the main window. It creates the window on demand,
 * forwards the window's close signal, and lets the window go when the controller turns information
 * off or the project closes. Selection changes drive it: an empty selection clears the window's
 * grids, and any other selection refills the window only while the information tool is on.
 * Session().InfoWindowOpen is set and cleared at the same points as window_, so the two stay in
 * step.
 */
#include "mapview/info/InfoWindow.h"

#include "foundation/SessionState.h"
#include "mapview/MapController.h"
#include "mapview/info/frmInfo.h"
#include "mapview/selection/SelectionModel.h"
#include "project/ProjectDocument.h"

namespace korvalen {

InfoWindow::InfoWindow(SelectionModel& selection, MapController& controller, UserInteraction& ui,
                       QWidget* mainWindow)
    : selection_(selection), ui_(ui), mainWindow_(mainWindow) {
    connect(&selection, &SelectionModel::selectionChanged, this, &InfoWindow::SelectionChanged);
    connect(&controller, &MapController::informationOff, this, &InfoWindow::Unload);
    connect(&selection.Document(), &ProjectDocument::projectClosed, this, &InfoWindow::Unload);
}

InfoWindow::~InfoWindow() {
    if (frmInfo* window = window_.data()) {
        window->Abandon();
        // The owner is ending, so the window is deleted at once after Abandon has stopped any fill
        // and detached the dock.
        delete window;
        Session().InfoWindowOpen = false;
    }
}

frmInfo* InfoWindow::Window() const {
    return window_.data();
}

frmInfo& InfoWindow::Load() {
    if (window_ == nullptr) {
        window_ = new frmInfo(selection_, ui_, mainWindow_);
        connect(window_.data(), &frmInfo::closedByUser, this, &InfoWindow::closedByUser);
        Session().InfoWindowOpen = true;
    }
    return *window_;
}

void InfoWindow::MostraInfoSeleccio() {
    if (selection_.Empty()) {
        emit statusMessage(QString(), QString());
        Unload();
        return;
    }
    // Load returns the window already loaded when there is one, so repeated calls refill the same
    // window.
    Load().MostraInfoSeleccio();
}

void InfoWindow::Hide() {
    if (window_ != nullptr) {
        window_->hide();
    }
}

void InfoWindow::Unload() {
    frmInfo* window = window_.data();
    if (window == nullptr) {
        return;
    }
    // window_ is cleared before the window goes, so a Load made later creates a fresh window
    // instead of handing out the one being deleted.
    window_ = nullptr;
    Session().InfoWindowOpen = false;
    // The window may be in the middle of a fill that let this run: it stops there, and goes
    // once control is back in the event loop.
    window->Abandon();
    window->deleteLater();
}

void InfoWindow::SelectionChanged() {
    if (selection_.Empty()) {
        // A cleared selection leaves the window open with nothing in it.
        if (window_ != nullptr) {
            window_->ClearGrids();
        }
        return;
    }
    if (Session().InfoOn) {
        MostraInfoSeleccio();
    }
}

void InfoWindow::Retranslate() {
    if (window_ != nullptr) {
        window_->Retranslate();
    }
}

}  // namespace korvalen
