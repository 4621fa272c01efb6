#pragma once

#include <QObject>
#include <QPointer>
#include <QRect>

class QWidget;

namespace korvalen {

// Keeps a top-level window inside a box of lWidth × lHeight pixels from the
// screen's origin (the information window stays on the desktop it was opened
// for). Whenever the attached window moves or changes size, a right edge past
// lWidth brings its left to lWidth − width, a bottom edge past lHeight brings
// its top to lHeight − height, and a left or top below 0 becomes 0. The size
// itself is never changed.
class clsDock : public QObject {
    Q_OBJECT

public:
    int lWidth = 0;
    int lHeight = 0;

    // Watches `window` until Detach or until the window is destroyed.
    void Attach(QWidget* window);
    void Detach();

    // Where a window of that frame goes: the rule above, pure.
    static QRect KeepInside(const QRect& frame, int width, int height);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QPointer<QWidget> window_;
    bool moving_ = false;
};

}  // namespace korvalen
