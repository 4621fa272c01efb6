#pragma once

#include <QDialog>

#include "foundation/SystemUtils.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTabWidget;
class QTableWidget;
class QTableWidgetItem;

namespace korvalen {

class CommandRegistry;
class ProjectDocument;
class UserInteraction;
struct LayerRecord;

// The properties dialog of one layer: its name, group, lock and whether it
// answers queries; for vector layers the code page of its table and, on a tab
// of their own, the alias, shown flag and hyperlink mark of every field; for
// image layers the value raster and the dBase table describing its values.
// Apply writes the dialog into the layer record; "Modify rendering" runs the
// command "layers", and "Create documentation file" writes the layer's
// settings beside its data file. The dialog closes itself when its layer
// leaves the project.
class frmPropietats : public QDialog {
    Q_OBJECT

public:
    // Grid columns.
    enum Column : int { ColVisible = 0, ColHotlink = 1, ColName = 2, ColAlias = 3 };

    // `sort` is where the alias grid was sorted last; the dialog keeps it up to date so that
    // its owner can hand it to the next opening.
    frmPropietats(ProjectDocument& document, UserInteraction& interaction,
                  CommandRegistry* commands, GridSort& sort, QWidget* parent = nullptr);
    ~frmPropietats() override;

    // Fills the dialog from a layer of the document.
    void Open(LayerRecord& record);
    LayerRecord* Record() const { return record_; }
    // The Apply button.
    void Apply();
    void Retranslate();

    // The code-page list entry of a Windows code page: 0 default (unknown or
    // UTF-8), 1 OEM (the DOS pages), 2 ANSI (the Windows pages).
    static int CodePageEntry(int codePage);

private:
    void BuildControls();
    QWidget* BuildGeneral();
    QWidget* BuildAlias();
    void FillGeneral();
    void FillAliasGrid();
    void ApplyFields();
    void ApplyImage();
    void CellClicked(int row, int column);
    void HeaderClicked(int column);
    void SetMark(QTableWidgetItem* item, const QString& key);
    void BrowseDataFile();
    void BrowseDbase();
    void ModifyRendering();
    void CreateDocumentation();
    void UpdateCaption();
    bool IsVector() const;

    ProjectDocument& document_;
    UserInteraction& interaction_;
    CommandRegistry* commands_ = nullptr;
    GridSort& sort_;
    LayerRecord* record_ = nullptr;

    QTabWidget* tabOpcions_ = nullptr;
    QWidget* aliasPage_ = nullptr;
    QLineEdit* txtNom_ = nullptr;
    QLineEdit* txtGrup_ = nullptr;
    QLineEdit* txtPath_ = nullptr;
    QCheckBox* chkLocked_ = nullptr;
    QCheckBox* chkConsultable_ = nullptr;
    QCheckBox* chkIndex_ = nullptr;
    QLabel* lblANSIOEM_ = nullptr;
    QComboBox* cboANSIOEM_ = nullptr;
    QWidget* imageBox_ = nullptr;
    QLineEdit* txtDATFile_ = nullptr;
    QLineEdit* txtDB_ = nullptr;
    QPushButton* btnAceptar_ = nullptr;
    QTableWidget* grdAlias_ = nullptr;
};

}  // namespace korvalen
