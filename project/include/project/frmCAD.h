#pragma once

#include <QDialog>

#include <array>

class QRadioButton;

namespace korvalen {

// The CAD sub-layer dialog: which entities of a drawing become the layer
// (points, lines, polygons, texts). Points are chosen at opening. OK ends the
// dialog with the chosen kind (1 … 4) as its result code.
class frmCAD : public QDialog {
    Q_OBJECT

public:
    explicit frmCAD(QWidget* parent = nullptr);
    // The chosen kind (1 … 4) after OK, 5 after Cancel or closing.
    int Choice() const;
    // The kind a result code stands for: 1 … 4, else 5 (cancelled).
    static int KindOfResult(int result);
    QRadioButton* Option(int index) const { return opTipus_[static_cast<std::size_t>(index)]; }

private:
    int CheckedKind() const;

    std::array<QRadioButton*, 4> opTipus_{};
};

}  // namespace korvalen
