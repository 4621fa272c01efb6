#pragma once

#include <QObject>

#include <functional>

class QWidget;

namespace korvalen {

// The split bar of the main window: a thin widget the user drags left and
// right (orientation 2) or up and down (orientation 1). While dragging the
// bar follows the pointer as long as it stays strictly more than BorderSize
// from the form's edges; on release its position is limited to the borders
// and SplitComplete runs (the window lays itself out again).
class clsSplitter : public QObject {
    Q_OBJECT

public:
    void Initialise(QWidget* bar, QWidget* form);
    int Orientation() const { return orientation_; }
    void SetOrientation(int orientation);
    int BorderSize() const { return borderSize_; }
    void SetBorderSize(int pixels) { borderSize_ = pixels; }
    bool Dragging() const { return dragging_; }

    // Positions in pixels: x in bar coordinates for the press, in form
    // coordinates for move and release.
    void MouseDown(int x);
    void MouseMove(int position);
    void MouseUp(int position);

signals:
    // The bar was dropped at `position` (its new left or top, pixels).
    void SplitComplete(int position);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    int InnerSize() const;

    QWidget* bar_ = nullptr;
    QWidget* form_ = nullptr;
    int orientation_ = 2;
    int borderSize_ = 4;
    bool dragging_ = false;
    int grabOffset_ = 0;
};

}  // namespace korvalen
