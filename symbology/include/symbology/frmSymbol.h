#pragma once

#include <QDialog>
#include <QFont>

#include <array>

#include "engine/Symbol.h"

class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace korvalen {

class UserInteraction;

// The symbol editor: style, colour and size of a marker, line or fill
// symbol, the outline of markers and fills, and the font, character and
// rotation of character markers, with a live picture of the symbol drawn by
// the map's painters. The edited symbol changes only when the user applies;
// cancelling leaves it exactly as it was, whatever the preview showed.
//
// Style numbers are the positions in the style list of the symbol's kind; a
// fill's outline is drawn exactly when its outline width is above 0.
class frmSymbol : public QDialog {
    Q_OBJECT

public:
    frmSymbol(engine::Symbol& symbol, UserInteraction& interaction, const QString& title,
              QWidget* parent = nullptr);

    // Edits `symbol` in a modal editor whose caption starts with `title` (when
    // given); true when the user applied.
    static bool ChangeSymbol(engine::Symbol& symbol, UserInteraction& interaction, QWidget* owner,
                             const QString& title = QString());

    // The symbol the controls describe now, built on a copy of the edited one.
    engine::Symbol Described() const;
    // Texts of the captions and lists in the current language.
    void Retranslate();

    // The number of style entries of a symbol kind (11 for fills, 5 otherwise).
    static int StyleCount(int symbolType);

private:
    void BuildControls();
    QWidget* BuildStylePanel();
    QWidget* BuildOutlinePanel();
    QWidget* BuildCharacterPanel();
    void FillStyleList();
    void LoadSymbol();
    void ShowProps();
    void DescribeInto(engine::Symbol& target) const;
    void UpdatePreview();
    void ChooseColor(int box);
    void ChooseFont();
    void SetBoxColor(int box, std::uint32_t color);
    void SetCharacterFont(const QFont& font);
    void Apply();
    bool IsCharacterMarker() const;

    engine::Symbol& symbol_;
    UserInteraction& interaction_;
    QString title_;
    int type_ = 0;
    bool loading_ = true;
    std::array<std::uint32_t, 2> colors_{};
    QFont characterFont_;

    QComboBox* cboEstil_ = nullptr;
    std::array<QPushButton*, 2> picColor_{};
    QLineEdit* txtTamEstil_ = nullptr;
    QLineEdit* txtTamVores_ = nullptr;
    QComboBox* cboEstilVores_ = nullptr;
    QComboBox* cboCaracter_ = nullptr;
    QComboBox* cboRotacio_ = nullptr;
    QPushButton* lblFont_ = nullptr;
    QGroupBox* fraVores_ = nullptr;
    QGroupBox* fraCaracter_ = nullptr;
    QLabel* picPreview_ = nullptr;
};

}  // namespace korvalen
