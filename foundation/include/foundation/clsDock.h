#pragma once

#include <QObject>
#include <QPointer>
#include <QRect>

class QWidget;

namespace korvalen {

// Keeps a top-level window inside a box of lWidth × lHeight pixels whose
// top-left corner is (lLeft, lTop) on the screen (the information window
// stays over the main window it belongs to). Whenever the attached window
// moves or changes size, a right edge past the box's right brings its left to
// that right − width, a bottom edge past the box's bottom brings its top to
// that bottom − height, and a left or top before the box's becomes the box's.
// The size itself is never changed.
class clsDock : public QObject {
    Q_OBJECT

public:
    int lWidth = 0;
    int lHeight = 0;
    int lLeft = 0;
    int lTop = 0;

    // Watches `window` until Detach or until the window is destroyed.
    void Attach(QWidget* window);
    void Detach();

    // Where a window of that frame goes: the rule above, pure, for a box at
    // the screen's origin and for a box anywhere.
    static QRect KeepInside(const QRect& frame, int width, int height);
    static QRect KeepInside(const QRect& frame, const QRect& box);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QPointer<QWidget> window_;
    bool moving_ = false;
};

}  // namespace korvalen
