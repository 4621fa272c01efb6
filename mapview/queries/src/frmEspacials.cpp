/*
 * Builds the spatial query dialog, fills its two layer lists sorted by name and keeps the relation
 * list in step with their shape types. Load fills both lists with suppress_ set, then preselects
 * the origin from the selection and the destination from the active layer, and builds the
 * relations once. Later changes to either list rebuild the relations, keeping the chosen one by
 * its text when it is still offered. Accept checks the choices and the distance, stores the
 * request and closes; it runs nothing itself.
 */
#include "mapview/queries/frmEspacials.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include <cmath>

#include "engine/MapLayer.h"
#include "foundation/FormUtils.h"
#include "foundation/Texts.h"
#include "foundation/TranslateForm.h"
#include "foundation/UserInteraction.h"
#include "mapview/selection/SelectionModel.h"
#include "project/LayerLists.h"
#include "project/LayerRecord.h"
#include "project/ProjectDocument.h"

namespace korvalen {

namespace {

QLabel* TaggedLabel(int textId, QWidget* parent) {
    auto* label = new QLabel(parent);
    label->setProperty("Tag", textId);
    return label;
}

// The distance typed, with "." or "," as decimal separator; nothing when it is not a number.
std::optional<double> Distance(const QString& text) {
    const QString t = text.trimmed();
    bool ok = false;
    double d = t.toDouble(&ok);
    if (!ok) {
        QString comma = t;
        comma.replace(QLatin1Char(','), QLatin1Char('.'));
        d = comma.toDouble(&ok);
    }
    // A result that is not finite is refused like a text that is no number.
    if (!ok || !std::isfinite(d)) {
        return std::nullopt;
    }
    return d;
}

int ShapeOf(const LayerRecord* record) {
    const engine::MapLayer* vector = SelectionModel::VectorOf(record);
    // 0 stands for a record without a vector layer; RelationsFor treats it as neither points nor
    // polygons.
    return vector != nullptr ? vector->ShapeType() : 0;
}

}  // namespace

frmEspacials::frmEspacials(ProjectDocument& document, const SelectionModel& selection,
                           UserInteraction& ui, QWidget* parent)
    : QDialog(parent), document_(document), selection_(selection), ui_(ui) {
    setObjectName(QStringLiteral("frmEspacials"));
    Build();
    Load();
}

void frmEspacials::Build() {
    setProperty("Tag", 1050);
    cboCapaDesti = new QComboBox(this);
    cboCapaDesti->setObjectName(QStringLiteral("cboCapaDesti"));
    cboTipus = new QComboBox(this);
    cboTipus->setObjectName(QStringLiteral("cboTipus"));
    txtMetres = new QLineEdit(QStringLiteral("0"), this);
    txtMetres->setObjectName(QStringLiteral("txtMetres"));
    lblMetres = TaggedLabel(1053, this);
    lblMetres->setObjectName(QStringLiteral("lblMetres"));
    cboCapaOrigen = new QComboBox(this);
    cboCapaOrigen->setObjectName(QStringLiteral("cboCapaOrigen"));

    auto* grid = new QGridLayout(this);
    grid->addWidget(TaggedLabel(1051, this), 0, 0, 1, 2);
    grid->addWidget(cboCapaDesti, 1, 0, 1, 2);
    grid->addWidget(TaggedLabel(1052, this), 2, 0, 1, 2);
    grid->addWidget(cboTipus, 3, 0, 1, 2);
    grid->addWidget(txtMetres, 4, 0);
    grid->addWidget(lblMetres, 4, 1);
    grid->addWidget(TaggedLabel(1054, this), 5, 0, 1, 2);
    grid->addWidget(cboCapaOrigen, 6, 0, 1, 2);
    auto* buttons = new QHBoxLayout;
    for (int mode = 0; mode < 4; ++mode) {
        btnAceptar[mode] = new QPushButton(this);
        btnAceptar[mode]->setObjectName(QStringLiteral("btnAceptar%1").arg(mode));
        btnAceptar[mode]->setProperty("Tag", 53 + mode);
        // Only index 0 is shown, and only it is connected below.
        btnAceptar[mode]->setVisible(mode == 0);
        buttons->addWidget(btnAceptar[mode]);
    }
    // Default button, so Enter accepts the dialog.
    btnAceptar[0]->setDefault(true);
    btnCancelar = new QPushButton(this);
    btnCancelar->setObjectName(QStringLiteral("btnCancelar"));
    btnCancelar->setProperty("Tag", 52);
    buttons->addWidget(btnCancelar);
    grid->addLayout(buttons, 7, 0, 1, 2);

    // currentIndexChanged also fires for changes made by code, which is why Load raises suppress_
    // while it fills these lists.
    connect(cboCapaDesti, &QComboBox::currentIndexChanged, this, [this] { RebuildRelations(); });
    connect(cboCapaOrigen, &QComboBox::currentIndexChanged, this, [this] { RebuildRelations(); });
    connect(cboTipus, &QComboBox::currentIndexChanged, this, [this] { RelationChosen(); });
    connect(btnAceptar[0], &QPushButton::clicked, this, [this] { Accept(); });
    connect(btnCancelar, &QPushButton::clicked, this, &QDialog::reject);
}

void frmEspacials::Load() {
    TranslateForm(this);
    txtMetres->setEnabled(false);
    lblMetres->setEnabled(false);
    suppress_ = true;
    for (QComboBox* list : {cboCapaDesti, cboCapaOrigen}) {
        FillLayerList(list, document_, false, 0);
        // Read by name here, not in drawing order; each entry keeps its engine index.
        list->model()->sort(0);
        // After sorting, the first name is chosen, so each list starts on a layer whenever it has
        // any.
        list->setCurrentIndex(list->count() > 0 ? 0 : -1);
    }
    // The origin follows the selection's layer, so the query starts from the selected features
    // when the selection holds one.
    if (const LayerRecord* selected = selection_.Layer()) {
        SelectByText(cboCapaOrigen, selected->displayName);
    }
    suppress_ = false;
    if (const LayerRecord* active = document_.ActiveLayer()) {
        SelectByText(cboCapaDesti, active->displayName);
    }
    // Built here too, so that a relation is offered when the active layer was already chosen.
    RebuildRelations();
    // With either list empty, every accept button is disabled; Cancel stays enabled.
    const bool layers = cboCapaDesti->count() > 0 && cboCapaOrigen->count() > 0;
    for (QPushButton* button : btnAceptar) {
        button->setEnabled(layers);
    }
}

LayerRecord* frmEspacials::ChosenLayer(const QComboBox* list) const {
    return list->currentIndex() < 0 ? nullptr : document_.FindByDisplayName(list->currentText());
}

void frmEspacials::RebuildRelations() {
    if (suppress_) {
        return;
    }
    // The relation's text is kept so that it stays chosen when the new pair still offers it;
    // otherwise the first entry after sorting is chosen.
    const QString kept = cboTipus->currentText();
    const LayerRecord* destination = ChosenLayer(cboCapaDesti);
    const LayerRecord* origin = ChosenLayer(cboCapaOrigen);
    // Signals are blocked while the list is rebuilt, so RelationChosen runs once, at the end, for
    // the final choice only.
    cboTipus->blockSignals(true);
    cboTipus->clear();
    if (destination != nullptr && origin != nullptr) {
        for (const SpatialRelation& r : RelationsFor(ShapeOf(destination), ShapeOf(origin))) {
            // Each entry carries its relation number as data, which moves with the entry when the
            // list is sorted.
            cboTipus->addItem(GetText(r.textId), r.number);
        }
        cboTipus->model()->sort(0);
    }
    cboTipus->setCurrentIndex(cboTipus->count() > 0 ? 0 : -1);
    if (!kept.isEmpty()) {
        SelectByText(cboTipus, kept);
    }
    cboTipus->blockSignals(false);
    FitDropDownWidth(cboTipus);
    RelationChosen();
}

void frmEspacials::RelationChosen() {
    // Only the distance relation enables the meters field; with no relation chosen, the field and
    // its label stay disabled.
    const bool distance =
        cboTipus->currentIndex() >= 0 && cboTipus->currentData().toInt() == kDistanceRelation;
    txtMetres->setEnabled(distance);
    lblMetres->setEnabled(distance);
}

void frmEspacials::Accept() {
    LayerRecord* destination = ChosenLayer(cboCapaDesti);
    LayerRecord* origin = ChosenLayer(cboCapaOrigen);
    // With a list empty or no relation chosen, the click does nothing and shows no notice.
    if (destination == nullptr || origin == nullptr || cboTipus->currentIndex() < 0) {
        return;
    }
    // The distance stays 0.0 for every relation but the distance one, and RunSpatialQuery passes
    // it on only for that relation.
    SpatialQueryRequest request{destination, origin, cboTipus->currentData().toInt(), 0.0};
    if (request.relation == kDistanceRelation) {
        const auto distance = Distance(txtMetres->text());
        // A text that is no number keeps the dialog open after the notice, and nothing is stored.
        if (!distance) {
            ui_.Notice(GetText(1056));
            return;
        }
        request.distance = *distance;
    }
    // request_ is set only here, just before accept(), so Request() stays empty after a Cancel.
    request_ = request;
    accept();
}

}  // namespace korvalen
