#include "mapview/tips/clsMapTip.h"

#include <QLabel>

#include "engine/Map.h"
#include "engine/MapLayer.h"
#include "foundation/SessionState.h"
#include "mapview/selection/FeatureSearch.h"
#include "mapview/selection/SelectionModel.h"
#include "project/LayerRecord.h"
#include "project/ProjectDocument.h"

namespace korvalen {

namespace {

// Light red; the pop-up keeps it whatever the style of the desktop.
constexpr const char* kTipStyle =
    "QLabel { background-color: #FFD0D0; color: black; border: 1px solid #808080; "
    "padding: 4px; }";

// Keeps the pointer from covering the first line of the tip.
constexpr int kOffsetPx = 16;

// The mark-up asks for the smallest font size, two steps below the label's own; a larger base
// brings it back to about the desktop's usual size.
constexpr double kBaseFontScale = 1.4;

QString AliasOf(const LayerRecord& layer, const QString& name) {
    const clsField* field = layer.fields.Item(name);
    return field != nullptr && !field->StoredAlias().isEmpty() ? field->StoredAlias() : name;
}

}  // namespace

QString TipMarkup(const LayerRecord& layer, const engine::Recordset& found,
                  const QStringList& fields) {
    QStringList parts;
    for (const QString& name : fields) {
        const auto field = found.Fields(name.toStdString());
        if (!field || engine::IsMissing(field->Value)) {
            continue;
        }
        // Texts go in escaped: a value such as "a<b" would otherwise be read as mark-up.
        parts << QStringLiteral("<font color='black'><b>") + AliasOf(layer, name).toHtmlEscaped() +
                     QStringLiteral(": </b></font><font color='red'>") +
                     QString::fromStdString(field->Text()).toHtmlEscaped() +
                     QStringLiteral("</font>");
    }
    return QStringLiteral("<font size='1'><font color='blue'><b>") +
           layer.displayName.toHtmlEscaped() + QStringLiteral("</b><br></font>") +
           parts.join(QStringLiteral("<br>")) + QStringLiteral("</font>");
}

clsMapTip::clsMapTip(engine::Map& map, ProjectDocument& document, QObject* parent)
    : QObject(parent), map_(&map), document_(document) {
    tmrTip_.setInterval(kRestMs);
    connect(&tmrTip_, &QTimer::timeout, this, &clsMapTip::Timer);
    connect(&map, &engine::Map::MouseMove, this, [this](const engine::MapMouseEvent& event) {
        if (Session().TipsOn) {
            MouseMove(event.pixel);
        }
    });
}

clsMapTip::~clsMapTip() {
    delete tipWindow_.data();
}

void clsMapTip::MouseMove(const QPointF& pixel) {
    const engine::Map* map = map_.data();
    if (map == nullptr || map->Layers().Count() == 0) {
        return;
    }
    current_ = pixel;
    if (tmrTip_.isActive()) {
        Hide();
        return;
    }
    previous_ = pixel;
    tmrTip_.start(kRestMs);
}

void clsMapTip::Timer() {
    if (current_ != previous_) {
        previous_ = current_;
        return;
    }
    tmrTip_.stop();
    const LayerRecord* record = layerId_.isEmpty() ? nullptr : document_.FindLayer(layerId_);
    const engine::MapLayer* layer = SelectionModel::VectorOf(record);
    if (map_ == nullptr || layer == nullptr) {
        return;
    }
    auto found = SearchAtPoint(*layer, *map_, map_->PixelToMap(current_));
    if (!found) {
        return;  // the engine could not answer: the tip stays as it was
    }
    if (found->Count() == 0) {
        Hide();
        return;
    }
    if (!fVisible_) {
        found->MoveFirst();
        Show(TipMarkup(*record, *found, fields_));
    }
}

void clsMapTip::SetLayer(const LayerRecord* layer, const QStringList& fields) {
    layerId_ = layer != nullptr ? layer->id : QString();
    fields_ = fields;
}

void clsMapTip::NoTip() {
    tmrTip_.stop();
}

void clsMapTip::Switch(const QString& layerId, const QStringList& fields) {
    if (layerId.isEmpty()) {
        NoTip();
        Hide();
        SetLayer(nullptr, {});
        return;
    }
    Hide();
    SetLayer(document_.FindLayer(layerId), fields);
}

void clsMapTip::Show(const QString& markup) {
    if (map_ == nullptr) {
        return;
    }
    if (tipWindow_ == nullptr) {
        tipWindow_ = new QLabel(map_, Qt::ToolTip | Qt::FramelessWindowHint);
        tipWindow_->setObjectName(QStringLiteral("tipWindow"));
        tipWindow_->setTextFormat(Qt::RichText);
        tipWindow_->setStyleSheet(QString::fromLatin1(kTipStyle));
        QFont font = tipWindow_->font();
        if (font.pointSizeF() > 0.0) {
            font.setPointSizeF(font.pointSizeF() * kBaseFontScale);
            tipWindow_->setFont(font);
        }
    }
    tipWindow_->setText(markup);
    tipWindow_->adjustSize();
    tipWindow_->move(map_->mapToGlobal(current_.toPoint()) + QPoint(kOffsetPx, kOffsetPx));
    tipWindow_->show();
    fVisible_ = true;
}

void clsMapTip::Hide() {
    if (tipWindow_ != nullptr) {
        tipWindow_->hide();
    }
    fVisible_ = false;
}

}  // namespace korvalen
