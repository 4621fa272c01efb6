#include "mapview/tips/clsMapTip.h"

#include <QEvent>
#include <QGuiApplication>
#include <QLabel>
#include <QScreen>

#include <algorithm>

#include "engine/Map.h"
#include "engine/MapLayer.h"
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

// Below and to the right of the pointer; on the other side where that would leave the screen,
// since a tip cut off at the edge of a full-screen map hides the very values asked for.
QPoint PlaceBeside(const QPoint& pointer, const QSize& size) {
    QPoint at = pointer + QPoint(kOffsetPx, kOffsetPx);
    const QScreen* screen = QGuiApplication::screenAt(pointer);
    if (screen == nullptr) {
        return at;
    }
    const QRect room = screen->availableGeometry();
    if (at.x() + size.width() > room.right() + 1) {
        at.setX(pointer.x() - kOffsetPx - size.width());
    }
    if (at.y() + size.height() > room.bottom() + 1) {
        at.setY(pointer.y() - kOffsetPx - size.height());
    }
    at.setX(
        std::clamp(at.x(), room.left(), std::max(room.left(), room.right() + 1 - size.width())));
    at.setY(
        std::clamp(at.y(), room.top(), std::max(room.top(), room.bottom() + 1 - size.height())));
    return at;
}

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
        if (on_) {
            MouseMove(event.pixel);
        }
    });
    map.installEventFilter(this);
}

clsMapTip::~clsMapTip() {
    delete tipWindow_.data();
}

bool clsMapTip::eventFilter(QObject* watched, QEvent* event) {
    // The map hears no more moves once the pointer is elsewhere: a rest still being timed
    // would show a tip beside a pointer that has gone, and one shown would stay on top of
    // whatever window comes in front.
    if (watched == map_.data() &&
        (event->type() == QEvent::Leave || event->type() == QEvent::WindowDeactivate)) {
        NoTip();
        Hide();
    }
    // A click or the wheel may zoom or pan the map under a pointer that does not move: the tip
    // would name a feature no longer there.
    if (watched == map_.data() &&
        (event->type() == QEvent::MouseButtonPress || event->type() == QEvent::Wheel)) {
        Hide();
    }
    return QObject::eventFilter(watched, event);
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
    engine::Map* map = map_.data();
    if (map == nullptr) {
        return;
    }
    QLabel* window = tipWindow_.data();
    if (window == nullptr) {
        window = new QLabel(map, Qt::ToolTip | Qt::FramelessWindowHint);
        window->setObjectName(QStringLiteral("tipWindow"));
        window->setTextFormat(Qt::RichText);
        window->setStyleSheet(QString::fromLatin1(kTipStyle));
        QFont font = window->font();
        if (font.pointSizeF() > 0.0) {
            font.setPointSizeF(font.pointSizeF() * kBaseFontScale);
            window->setFont(font);
        }
        tipWindow_ = window;
    }
    window->setText(markup);
    window->adjustSize();
    window->move(PlaceBeside(map->mapToGlobal(current_.toPoint()), window->size()));
    window->show();
    fVisible_ = true;
}

void clsMapTip::Hide() {
    if (tipWindow_ != nullptr) {
        tipWindow_->hide();
    }
    fVisible_ = false;
}

}  // namespace korvalen
