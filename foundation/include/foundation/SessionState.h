#pragma once

#include <QString>

namespace korvalen {

// The process-wide record of the running session: the panel switches and the busy / cancel flags of
// long operations. The open project is the main window's ProjectDocument; the current tool, the
// search method, the scale and the overview are the map controller's. Everything runs on the
// user-interface thread, so the record needs no locking.
struct SessionState {
    QString CommandLinePath;
    bool LayerManagerOn = true;
    bool InfoOn = false;
    bool InfoWindowOpen = false;
    bool Busy = false;
    bool CancelRequested = false;
};

// The one session record of the process, created on first use.
SessionState& Session();

}  // namespace korvalen
