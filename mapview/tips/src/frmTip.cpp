/*
 * A modal choice of a tip layer and its fields. The combo starts with no entry, which leaves the
 * field list empty and disabled. Choosing a layer refills the list with a check box for each
 * field. Accept maps the checked items to field names through the index each item stores in
 * UserRole, checked against the layer's table description. With no name found it beeps and stays
 * open; otherwise it keeps the layer id and names and closes accepted.
 */
#include "mapview/tips/frmTip.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

#include "engine/Map.h"
#include "engine/MapLayer.h"
#include "foundation/TranslateForm.h"
#include "foundation/UserInteraction.h"
#include "project/LayerLists.h"
#include "project/LayerRecord.h"
#include "project/ProjectDocument.h"

namespace korvalen {

frmTip::frmTip(ProjectDocument& document, UserInteraction& ui, QWidget* parent)
    : QDialog(parent), document_(document), ui_(ui) {
    setObjectName(QStringLiteral("frmTip"));
    Build();
    TranslateForm(this);
    // LayerChosen runs once by hand for the empty choice; the signal is connected only afterwards,
    // so filling the combo does not run it.
    FillLayerList(cboCapa, document_, true, 0);
    cboCapa->setCurrentIndex(-1);
    LayerChosen();
    connect(cboCapa, &QComboBox::currentIndexChanged, this, [this] { LayerChosen(); });
}

void frmTip::Build() {
    setProperty("Tag", 1340);
    cboCapa = new QComboBox(this);
    cboCapa->setObjectName(QStringLiteral("cboCapa"));
    lstCamps = new QListWidget(this);
    lstCamps->setObjectName(QStringLiteral("lstCamps"));
    btnAceptar = new QPushButton(this);
    btnAceptar->setObjectName(QStringLiteral("btnAceptar"));
    btnAceptar->setProperty("Tag", 51);
    // Enter presses Aceptar, which runs Accept and its check.
    btnAceptar->setDefault(true);
    btnCancelar = new QPushButton(this);
    btnCancelar->setObjectName(QStringLiteral("btnCancelar"));
    btnCancelar->setProperty("Tag", 52);

    auto* column = new QVBoxLayout(this);
    column->addWidget(cboCapa);
    column->addWidget(lstCamps, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(btnAceptar);
    buttons->addWidget(btnCancelar);
    column->addLayout(buttons);
    resize(340, 320);

    // Accept is used instead of accept so that an empty choice beeps and keeps the dialog open.
    connect(btnAceptar, &QPushButton::clicked, this, [this] { Accept(); });
    connect(btnCancelar, &QPushButton::clicked, this, &QDialog::reject);
}

void frmTip::Retranslate() {
    TranslateForm(this);
}

// Each combo entry's data is an engine layer index; no entry, no map or an index out of range
// gives nullptr.
LayerRecord* frmTip::ChosenLayer() const {
    const engine::Map* map = document_.Map();
    const int index = cboCapa->currentIndex() < 0 ? -1 : cboCapa->currentData().toInt();
    if (map == nullptr || index < 0 || static_cast<std::size_t>(index) >= map->Layers().Count()) {
        return nullptr;
    }
    // The entry carries the engine's index: two layers may share a display name.
    return document_.RecordOf(map->Layers().Item(static_cast<std::size_t>(index)));
}

void frmTip::LayerChosen() {
    lstCamps->clear();
    const LayerRecord* layer = ChosenLayer();
    lstCamps->setEnabled(layer != nullptr);
    if (layer == nullptr) {
        return;
    }
    // Every item becomes a check box, and all start unchecked.
    FillFieldList(lstCamps, *layer, false, true);
    for (int i = 0; i < lstCamps->count(); ++i) {
        QListWidgetItem* item = lstCamps->item(i);
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        item->setCheckState(Qt::Unchecked);
    }
}

// A layer that is not an engine::MapLayer yields no fields and so only beeps. Item indexes outside
// the table description are skipped, and names keep the list order.
void frmTip::Accept() {
    const LayerRecord* layer = ChosenLayer();
    const auto* vector =
        layer != nullptr ? dynamic_cast<const engine::MapLayer*>(layer->layer) : nullptr;
    QStringList fields;
    if (vector != nullptr) {
        const engine::TableDesc table = vector->TableDesc();
        for (int i = 0; i < lstCamps->count(); ++i) {
            const QListWidgetItem* item = lstCamps->item(i);
            const int index = item->data(Qt::UserRole).toInt();
            if (item->checkState() == Qt::Checked && index >= 0 && index < table.FieldCount()) {
                fields << QString::fromStdString(table.FieldName(index));
            }
        }
    }
    if (fields.isEmpty()) {
        ui_.Beep();
        return;
    }
    // A non-empty field list implies a vector layer was found, so `layer` is not null here.
    layerId_ = layer->id;
    fields_ = fields;
    accept();
}

}  // namespace korvalen
