/*
 * Builds and drives the attribute query dialog. The user picks a layer, and LayerChosen fills its
 * fields. Picking a field makes FieldChosen list its distinct values, and the user then picks an
 * operator and a value. Each step stores its part in the members and refreshes the preview. One of
 * the four accept buttons checks that a field and an operator were chosen, turns the stored parts
 * into an expression with QueryExpression, and applies it to the selection in that button's
 * combination mode.
 */
#include "mapview/queries/frmBuscarMO.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>

#include <algorithm>

#include "engine/MapLayer.h"
#include "engine/Strings.h"
#include "foundation/Texts.h"
#include "foundation/TranslateForm.h"
#include "foundation/UserInteraction.h"
#include "mapview/queries/QueryExpression.h"
#include "mapview/selection/SelectionModel.h"
#include "project/LayerLists.h"
#include "project/LayerRecord.h"
#include "project/ProjectDocument.h"

namespace korvalen {

namespace {

// Indexed by the radio button id; OperatorChosen takes the button's text, so these strings are the
// operators the expression receives.
const char* const kOperators[6] = {"=", "<", "<=", "<>", ">", ">="};

QLabel* TaggedLabel(int textId, QWidget* parent) {
    auto* label = new QLabel(parent);
    // The label gets no text here, only a text id in its "Tag" property.
    label->setProperty("Tag", textId);
    return label;
}

}  // namespace

frmBuscarMO::frmBuscarMO(ProjectDocument& document, SelectionModel& selection, UserInteraction& ui,
                         QWidget* parent)
    : QDialog(parent), document_(document), selection_(selection), ui_(ui) {
    setObjectName(QStringLiteral("frmBuscarMO"));
    Build();
    // Runs once Build has created every child widget.
    TranslateForm(this);
}

void frmBuscarMO::Build() {
    setProperty("Tag", 1000);
    cboCapa = new QComboBox(this);
    cboCapa->setObjectName(QStringLiteral("cboCapa"));
    lstCamps = new QListWidget(this);
    lstCamps->setObjectName(QStringLiteral("lstCamps"));
    lstCamps->setSortingEnabled(true);
    lstValors = new QListWidget(this);
    lstValors->setObjectName(QStringLiteral("lstValors"));
    // A field can hold a million distinct values: the list is sorted before it is filled (a
    // sorting list widget places each item on its own) and its rows all have one height.
    lstValors->setUniformItemSizes(true);
    txtValor = new QLineEdit(this);
    txtValor->setObjectName(QStringLiteral("txtValor"));
    txtMostra = new QLineEdit(this);
    txtMostra->setObjectName(QStringLiteral("txtMostra"));
    txtMostra->setReadOnly(true);

    auto* operation = new QGroupBox(this);
    operation->setProperty("Tag", 1003);
    auto* operators = new QHBoxLayout(operation);
    auto* group = new QButtonGroup(this);
    for (int i = 0; i < 6; ++i) {
        btnOpcio[i] = new QRadioButton(QString::fromLatin1(kOperators[i]), operation);
        btnOpcio[i]->setObjectName(QStringLiteral("btnOpcio%1").arg(i));
        // Button ids 0 to 5 follow kOperators, so idClicked hands OperatorChosen the index of the
        // button clicked.
        group->addButton(btnOpcio[i], i);
        operators->addWidget(btnOpcio[i]);
    }

    auto* grid = new QGridLayout(this);
    grid->addWidget(TaggedLabel(1001, this), 0, 0);
    grid->addWidget(cboCapa, 1, 0, 1, 2);
    grid->addWidget(TaggedLabel(1002, this), 2, 0);
    grid->addWidget(TaggedLabel(1004, this), 2, 1);
    grid->addWidget(lstCamps, 3, 0, 2, 1);
    grid->addWidget(lstValors, 3, 1);
    grid->addWidget(txtValor, 4, 1);
    grid->addWidget(operation, 5, 0, 1, 2);
    grid->addWidget(TaggedLabel(1005, this), 6, 0);
    grid->addWidget(txtMostra, 7, 0, 1, 2);
    auto* buttons = new QHBoxLayout;
    for (int mode = 0; mode < 4; ++mode) {
        btnAceptar[mode] = new QPushButton(this);
        btnAceptar[mode]->setObjectName(QStringLiteral("btnAceptar%1").arg(mode));
        btnAceptar[mode]->setProperty("Tag", 53 + mode);
        buttons->addWidget(btnAceptar[mode]);
        // mode is captured by value, so each button calls Accept with its own index, which Accept
        // casts to CombineMode.
        connect(btnAceptar[mode], &QPushButton::clicked, this, [this, mode] { Accept(mode); });
    }
    btnCancelar = new QPushButton(this);
    btnCancelar->setObjectName(QStringLiteral("btnCancelar"));
    btnCancelar->setProperty("Tag", 52);
    buttons->addWidget(btnCancelar);
    grid->addLayout(buttons, 8, 0, 1, 2);

    // activated fires on every choice the user makes, the same layer included, so choosing it
    // again clears the field chosen and its values.
    connect(cboCapa, &QComboBox::activated, this, [this] { LayerChosen(); });
    // A choice made with the arrow keys counts as one made with the mouse; a click on the entry
    // already chosen counts again.
    connect(lstCamps, &QListWidget::itemSelectionChanged, this, [this] { FieldChosen(); });
    connect(lstCamps, &QListWidget::itemClicked, this, [this] { FieldChosen(); });
    connect(group, &QButtonGroup::idClicked, this, [this](int id) { OperatorChosen(id); });
    // Typing and picking from lstValors both end here, because ValueChosen writes its text through
    // setText.
    connect(txtValor, &QLineEdit::textChanged, this, [this] { ValueChanged(); });
    connect(lstValors, &QListWidget::itemSelectionChanged, this, [this] { ValueChosen(); });
    connect(lstValors, &QListWidget::itemClicked, this, [this] { ValueChosen(); });
    connect(btnCancelar, &QPushButton::clicked, this, &QDialog::reject);
}

void frmBuscarMO::Buscar() {
    FillLayerList(cboCapa, document_, true, 0);
    // No layer is chosen at the start, so Accept refuses until the user activates an entry and
    // LayerChosen runs.
    cboCapa->setCurrentIndex(-1);
    // The result of Exec is not read: Accept applies the query itself before closing.
    ui_.Exec(*this);
}

void frmBuscarMO::LayerChosen() {
    lstValors->clear();
    lstCamps->clear();
    // A field of the layer chosen before would not be found in this one.
    fieldIndex_ = -1;
    fieldName_.clear();
    fieldLabel_.clear();
    // The entry is found by its display name; a name with no match leaves layer_ null and the
    // field list empty.
    layer_ =
        cboCapa->currentIndex() < 0 ? nullptr : document_.FindByDisplayName(cboCapa->currentText());
    if (layer_ != nullptr) {
        FillFieldList(lstCamps, *layer_, false, true);
    }
}

void frmBuscarMO::FieldChosen() {
    const engine::MapLayer* vector = SelectionModel::VectorOf(layer_);
    const QListWidgetItem* item = lstCamps->currentItem();
    // itemSelectionChanged also fires when a clear deselects the current item, so only a selected
    // entry counts.
    if (vector == nullptr || item == nullptr || !item->isSelected()) {
        return;
    }
    // The engine's field index travels in UserRole because the list sorts itself, so row numbers
    // differ from field indexes.
    const int index = item->data(Qt::UserRole).toInt();
    if (index == fieldIndex_) {
        // The values are listed already: a click that follows the selection walks no records.
        ShowPreview(fieldName_);
        return;
    }
    fieldIndex_ = index;
    fieldName_ = QString::fromStdString(vector->TableDesc().FieldName(fieldIndex_));
    // fieldName_ is the table name the expression uses; fieldLabel_ is the shown text, which the
    // preview uses once the operator or value changes.
    fieldLabel_ = item->text();
    // Each value once, as the engine's text list keeps them by default.
    engine::Strings values;
    const auto count = static_cast<std::uint32_t>(vector->FeatureCount());
    // Reads the field from every feature of the layer, so on a large layer this loop is the
    // slowest step of the dialog.
    for (std::uint32_t row = 0; row < count; ++row) {
        values.Add(
            engine::ValueText(vector->Attribute(row, static_cast<std::size_t>(fieldIndex_))));
    }
    lstValors->clear();
    QStringList texts;
    texts.reserve(static_cast<qsizetype>(values.Count()));
    for (const std::string& text : values.Items()) {
        texts.append(QString::fromStdString(text));
    }
    // The order of the list widget's own sort: texts compared as they are, letter case included.
    std::sort(texts.begin(), texts.end());
    lstValors->addItems(texts);
    ShowPreview(fieldName_);
}

void frmBuscarMO::ValueChosen() {
    const QListWidgetItem* item = lstValors->currentItem();
    if (item != nullptr && item->isSelected()) {
        txtValor->setText(item->text());
    }
}

void frmBuscarMO::OperatorChosen(int index) {
    operator_ = btnOpcio[index]->text();
    ShowPreview(fieldLabel_);
}

void frmBuscarMO::ValueChanged() {
    value_ = txtValor->text();
    ShowPreview(fieldLabel_);
}

void frmBuscarMO::ShowPreview(const QString& field) {
    // Field "Name", operator "=" and value "Smith" show "Name = Smith"; parts not yet chosen leave
    // blanks.
    txtMostra->setText(field + QLatin1Char(' ') + operator_ + QLatin1Char(' ') + value_);
}

void frmBuscarMO::Accept(int mode) {
    // A layer change clears fieldName_, so a field from the previous layer can never reach the
    // query.
    if (fieldName_.isEmpty() || layer_ == nullptr) {
        ui_.Notice(GetText(1011));
        return;
    }
    if (operator_.isEmpty()) {
        ui_.Notice(GetText(1012));
        return;
    }
    hide();
    const engine::MapLayer* vector = SelectionModel::VectorOf(layer_);
    // fieldIndex_ is valid here because FieldChosen sets it together with fieldName_; without a
    // vector layer the type cast is of 0.
    const auto type = static_cast<engine::FieldType>(
        vector != nullptr ? vector->TableDesc().FieldType(fieldIndex_) : 0);
    // The button index is cast straight to CombineMode, so the button order must follow that
    // enum's values.
    selection_.SelectByExpression(*layer_, QueryExpression(fieldName_, type, operator_, value_),
                                  true, static_cast<CombineMode>(mode));
    accept();
}

}  // namespace korvalen
