#pragma once

#include <QString>

namespace korvalen {

// The process-wide record of the running session: which layer holds the
// selection, the current tool and scale, the panel switches and the busy /
// cancel flags of long operations. The open project is the main window's
// ProjectDocument. Everything runs on the user-interface thread, so the
// record needs no locking.
struct SessionState {
    QString CommandLinePath;
    QString SelectionLayer;
    int CurrentTool = 0;
    int SearchMethod = 6;
    double CurrentScale = 0.0;
    bool LayerManagerOn = true;
    bool OverviewOn = false;
    QString OverviewLayer;
    bool TipsOn = false;
    bool InfoOn = false;
    bool InfoWindowOpen = false;
    bool Busy = false;
    bool CancelRequested = false;
};

// The one session record of the process, created on first use.
SessionState& Session();

}  // namespace korvalen
