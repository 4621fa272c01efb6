#pragma once

#include <QDialog>

#include <array>

class QRadioButton;

namespace korvalen {

// The CAD sub-layer dialog: which entities of a drawing become the layer
// (points, lines, polygons, texts). Points are chosen at opening.
class frmCAD : public QDialog {
    Q_OBJECT

public:
    explicit frmCAD(QWidget* parent = nullptr);
    // The chosen kind (1 … 4) after OK, 5 after Cancel or closing.
    int Choice() const;
    QRadioButton* Option(int index) const { return opTipus_[static_cast<std::size_t>(index)]; }

private:
    std::array<QRadioButton*, 4> opTipus_{};
};

}  // namespace korvalen
