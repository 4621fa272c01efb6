/*
 * Builds and runs the properties dialog of one layer record. The constructor lays out a general
 * tab and an alias page from textless widgets tagged with text ids, then translates the form. Open
 * binds a record, fills the general tab, and adds the alias tab only for vector layers, meaning
 * those whose layer is an engine::MapLayer. Apply copies the edits back into the record: field
 * handling for vector layers, or raster and dBase reattachment for image layers. It then notifies
 * the document and marks it modified. The browse buttons only fill edit boxes; nothing reaches the
 * record before Apply.
 */
#include "project/properties/frmPropietats.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

#include "engine/MapLayer.h"
#include "foundation/CommandRegistry.h"
#include "foundation/Texts.h"
#include "foundation/TranslateForm.h"
#include "foundation/UserInteraction.h"
#include "project/LayerDialog.h"
#include "project/LayerSettings.h"
#include "project/ProjectDocument.h"

namespace korvalen {

namespace {

// Gives a widget its object name and keeps the text id as the string property "Tag"; the widget is
// created without text, and the constructor translates the form only after every widget exists.
template <typename Widget>
Widget* Tagged(Widget* widget, const char* name, int textId) {
    widget->setObjectName(QString::fromLatin1(name));
    widget->setProperty("Tag", QString::number(textId));
    return widget;
}

QLineEdit* Named(QLineEdit* edit, const char* name) {
    edit->setObjectName(QString::fromLatin1(name));
    return edit;
}

}  // namespace

frmPropietats::frmPropietats(ProjectDocument& document, UserInteraction& interaction,
                             CommandRegistry* commands, GridSort& sort, QWidget* parent)
    : QDialog(parent, Qt::Window),
      document_(document),
      interaction_(interaction),
      commands_(commands),
      sort_(sort) {
    setObjectName(QStringLiteral("frmPropietats"));
    setModal(false);
    BuildControls();
    // Called while record_ is still null; Open sets the record later.
    CloseWithLayer(*this, document_, record_);
    // Runs after BuildControls so every tagged widget exists; the alias page is not a tab yet, so
    // Open translates again when it adds it.
    TranslateForm(this);
}

frmPropietats::~frmPropietats() = default;

// Examples: 1252 gives 2 (ANSI), 850 gives 1 (OEM), and 0, a negative page or 65001 (UTF-8, above
// 1258) give 0 (default).
int frmPropietats::CodePageEntry(int codePage) {
    if (codePage >= 1250 && codePage <= 1258) {
        return 2;
    }
    // The DOS pages (437, 850, 852 ...) are all below the Windows ones.
    if (codePage > 0 && codePage < 1250) {
        return 1;
    }
    return 0;
}

void frmPropietats::BuildControls() {
    auto* layout = new QVBoxLayout(this);
    // The buttons first: the alias grid's editing switches Apply's default off and on.
    btnAceptar_ = Tagged(new QPushButton(this), "btnAceptar", 60);
    btnAceptar_->setDefault(true);
    auto* quit = Tagged(new QPushButton(this), "btnCancelar", 61);
    tabOpcions_ = new QTabWidget(this);
    tabOpcions_->setObjectName(QStringLiteral("tabOpcions"));
    QWidget* general = BuildGeneral();
    general->setProperty("Tag", QStringLiteral("1401"));
    tabOpcions_->addTab(general, QString());
    // Built now, but added as a tab only by Open, and only for vector layers.
    aliasPage_ = BuildAlias();
    aliasPage_->setProperty("Tag", QStringLiteral("1402"));
    // Out of the tabs (image layers) the page would lie over the general tab.
    aliasPage_->hide();
    layout->addWidget(tabOpcions_, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(btnAceptar_);
    buttons->addWidget(quit);
    layout->addLayout(buttons);
    connect(btnAceptar_, &QPushButton::clicked, this, [this] { Apply(); });
    connect(quit, &QPushButton::clicked, this, [this] { CloseToOwner(*this); });
}

QWidget* frmPropietats::BuildGeneral() {
    auto* page = new QWidget(this);
    page->setObjectName(QStringLiteral("picContainer0"));
    auto* grid = new QGridLayout(page);
    grid->addWidget(Tagged(new QLabel(page), "lblNom", 1411), 0, 0);
    txtNom_ = Named(new QLineEdit(page), "txtNom");
    grid->addWidget(txtNom_, 0, 1, 1, 2);
    grid->addWidget(Tagged(new QLabel(page), "lblGrup", 1416), 1, 0);
    txtGrup_ = Named(new QLineEdit(page), "txtGrup");
    grid->addWidget(txtGrup_, 1, 1, 1, 2);
    grid->addWidget(Tagged(new QLabel(page), "lblPath", 1412), 2, 0);
    txtPath_ = Named(new QLineEdit(page), "txtPath");
    txtPath_->setReadOnly(true);
    grid->addWidget(txtPath_, 2, 1, 1, 2);
    chkLocked_ = Tagged(new QCheckBox(page), "chkLocked", 1413);
    chkConsultable_ = Tagged(new QCheckBox(page), "chkConsultable", 1417);
    chkIndex_ = Tagged(new QCheckBox(page), "chkIndex", 1418);
    grid->addWidget(chkLocked_, 3, 0);
    grid->addWidget(chkConsultable_, 3, 1);
    grid->addWidget(chkIndex_, 3, 2);

    lblANSIOEM_ = Tagged(new QLabel(page), "lblANSIOEM", 1420);
    cboANSIOEM_ = new QComboBox(page);
    cboANSIOEM_->setObjectName(QStringLiteral("cboANSIOEM"));
    // The code page is only displayed here; FillGeneral and Retranslate fill the entries and
    // choose the current one.
    cboANSIOEM_->setEnabled(false);
    grid->addWidget(lblANSIOEM_, 4, 0);
    grid->addWidget(cboANSIOEM_, 4, 1, 1, 2);

    // The value raster and dBase rows sit in one box so FillGeneral can show or hide them with a
    // single call.
    imageBox_ = new QWidget(page);
    auto* image = new QGridLayout(imageBox_);
    image->setContentsMargins(0, 0, 0, 0);
    image->addWidget(Tagged(new QLabel(imageBox_), "lblDATFile", 1424), 0, 0);
    txtDATFile_ = Named(new QLineEdit(imageBox_), "txtDATFile");
    image->addWidget(txtDATFile_, 0, 1);
    auto* browseDat = new QPushButton(QStringLiteral("..."), imageBox_);
    browseDat->setObjectName(QStringLiteral("btnDATFile"));
    image->addWidget(browseDat, 0, 2);
    image->addWidget(Tagged(new QLabel(imageBox_), "lblDB", 1425), 1, 0);
    txtDB_ = Named(new QLineEdit(imageBox_), "txtDB");
    image->addWidget(txtDB_, 1, 1);
    auto* browseDb = new QPushButton(QStringLiteral("..."), imageBox_);
    browseDb->setObjectName(QStringLiteral("btnDB"));
    image->addWidget(browseDb, 1, 2);
    grid->addWidget(imageBox_, 5, 0, 1, 3);
    connect(browseDat, &QPushButton::clicked, this, [this] { BrowseDataFile(); });
    connect(browseDb, &QPushButton::clicked, this, [this] { BrowseDbase(); });

    auto* render = Tagged(new QPushButton(page), "btnRender", 1414);
    auto* djk = Tagged(new QPushButton(page), "btnDJK", 1415);
    grid->addWidget(render, 6, 0, 1, 2);
    grid->addWidget(djk, 6, 2);
    grid->setRowStretch(7, 1);
    connect(render, &QPushButton::clicked, this, [this] { ModifyRendering(); });
    connect(djk, &QPushButton::clicked, this, [this] { CreateDocumentation(); });
    return page;
}

bool frmPropietats::IsVector() const {
    // A record with no layer, or with a layer of another kind, counts as an image layer and gets
    // the raster controls.
    return record_ != nullptr && dynamic_cast<const engine::MapLayer*>(record_->layer) != nullptr;
}

void frmPropietats::Open(LayerRecord& record) {
    // Set first, because FillGeneral, IsVector and FillAliasGrid all read record_.
    record_ = &record;
    FillGeneral();
    const int alias = tabOpcions_->indexOf(aliasPage_);
    // The alias page is added only when missing and removed only when present, so reopening on the
    // same kind of layer leaves the tabs alone; a newly added tab has no title, hence the second
    // translation.
    if (IsVector() && alias < 0) {
        tabOpcions_->addTab(aliasPage_, QString());
        TranslateForm(this);
    } else if (!IsVector() && alias >= 0) {
        tabOpcions_->removeTab(alias);
        aliasPage_->hide();
    }
    if (IsVector()) {
        FillAliasGrid();
    }
    // Each opening starts on the general tab, even if the alias tab was current before.
    tabOpcions_->setCurrentIndex(0);
    UpdateCaption();
}

void frmPropietats::FillGeneral() {
    LayerRecord& record = *record_;
    txtNom_->setText(record.displayName);
    txtGrup_->setText(record.group);
    txtPath_->setText(QDir::toNativeSeparators(QFileInfo(record.file).absoluteFilePath()));
    chkLocked_->setChecked(record.locked);
    const bool vector = IsVector();
    lblANSIOEM_->setVisible(vector);
    cboANSIOEM_->setVisible(vector);
    imageBox_->setVisible(!vector);
    chkIndex_->setEnabled(vector);
    if (vector) {
        chkConsultable_->setEnabled(true);
        chkConsultable_->setChecked(record.queryable);
        // Refilled on each opening; the entry follows the table's code page, so 1252 selects the
        // third entry. The cast below cannot fail, since IsVector just checked the same layer.
        cboANSIOEM_->clear();
        for (const int id : {1421, 1422, 1423}) {
            cboANSIOEM_->addItem(GetText(id));
        }
        const auto* layer = dynamic_cast<const engine::MapLayer*>(record.layer);
        cboANSIOEM_->setCurrentIndex(CodePageEntry(layer->TableDesc().CodePage()));
        return;
    }
    // Cleared first so that values of a layer shown earlier in this dialog do not linger when this
    // record has no raster or no opened table.
    txtDATFile_->clear();
    txtDB_->clear();
    chkConsultable_->setChecked(false);
    chkConsultable_->setEnabled(false);
    // Only a raster with a value kind can answer queries; otherwise the query box stays off and
    // unchecked.
    if (record.rasterKind != RasterNone) {
        chkConsultable_->setEnabled(true);
        chkConsultable_->setChecked(record.queryable);
        txtDATFile_->setText(record.valueFile);
        if (record.dbOpened) {
            txtDB_->setText(record.dbFile);
        }
    }
}

void frmPropietats::Apply() {
    if (record_ == nullptr) {
        return;
    }
    LayerRecord& record = *record_;
    record.displayName = txtNom_->text();
    record.group = txtGrup_->text();
    record.locked = chkLocked_->isChecked();
    // Read for every kind of layer; ApplyImage may still turn it off when the value raster cannot
    // be attached.
    record.queryable = chkConsultable_->isChecked();
    // Cleared before the split; ApplyImage never sets it, so image layers leave Apply with no
    // hyperlink field.
    record.hotField.clear();
    if (IsVector()) {
        ApplyFields();
    } else {
        ApplyImage();
    }
    // The document hears of the change before it is marked modified, and the caption then shows
    // the name just applied.
    document_.NotifyLayerChanged(record);
    document_.SetModified(true);
    UpdateCaption();
}

void frmPropietats::ApplyImage() {
    LayerRecord& record = *record_;
    // Compared without regard to case, so retyping the same path in other letters attaches
    // nothing. The old raster is released before the new one is tried, so a failure leaves no
    // value raster and the query box off.
    if (txtDATFile_->text().compare(record.valueFile, Qt::CaseInsensitive) != 0) {
        record.ReleaseValueRaster();
        if (!AttachValueRaster(record, txtDATFile_->text(), QString())) {
            interaction_.Notice(GetText(1426));
            record.queryable = false;
            chkConsultable_->setChecked(false);
            chkConsultable_->setEnabled(false);
            txtDATFile_->clear();
        }
    }
    // A file that failed to open is not attached: an empty box leaves nothing to change.
    const QString attached = record.dbOpened ? record.dbFile : QString();
    if (txtDB_->text().compare(attached, Qt::CaseInsensitive) != 0 &&
        !AttachDbaseFile(record, txtDB_->text())) {
        interaction_.Notice(GetText(1627));
        txtDB_->clear();
    }
    // Receives record.queryable as it stands after the checks above, which may have turned it off.
    document_.SetQueryableRaster(record, record.queryable);
}

void frmPropietats::BrowseDataFile() {
    const QString chosen = interaction_.OpenFile(GetText(1424), QString(), txtDATFile_->text());
    if (!chosen.isEmpty()) {
        txtDATFile_->setText(chosen);
    }
    // Decided from the box, not from the choice: querying stays possible while any file name is
    // present, and an empty box unchecks it.
    const bool any = !txtDATFile_->text().isEmpty();
    chkConsultable_->setEnabled(any);
    if (!any) {
        chkConsultable_->setChecked(false);
    }
}

void frmPropietats::BrowseDbase() {
    const QString filter = GetText(1670) + QStringLiteral(" (*.dbf)");
    const QString chosen = interaction_.OpenFile(GetText(1425), filter, txtDB_->text());
    if (!chosen.isEmpty()) {
        txtDB_->setText(chosen);
    }
}

void frmPropietats::ModifyRendering() {
    if (commands_ != nullptr && record_ != nullptr) {
        // The command works on the active layer, which may have changed since the dialog opened.
        document_.SetActiveLayer(record_);
        commands_->Run(QStringLiteral("layers"));
    }
}

void frmPropietats::CreateDocumentation() {
    if (record_ != nullptr) {
        WriteDocumentationFile(*record_, interaction_);
    }
}

void frmPropietats::UpdateCaption() {
    // Uses the stored display name, not the edit box, so the caption follows a renamed layer only
    // after Apply; before any Open the name is empty.
    setWindowTitle(GetText(1400, {record_ != nullptr ? record_->displayName : QString()}));
}

void frmPropietats::Retranslate() {
    TranslateForm(this);
    UpdateCaption();
    if (record_ != nullptr && IsVector()) {
        // Clearing the combo loses its current entry, so the entry is kept and set again after the
        // texts reload in the new language; image layers have the combo hidden and skip this.
        const int entry = cboANSIOEM_->currentIndex();
        cboANSIOEM_->clear();
        for (const int id : {1421, 1422, 1423}) {
            cboANSIOEM_->addItem(GetText(id));
        }
        cboANSIOEM_->setCurrentIndex(entry);
    }
}

}  // namespace korvalen
