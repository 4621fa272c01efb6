#pragma once

#include <QObject>
#include <QPointF>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QTimer>

#include "engine/Recordset.h"

#include <QLabel>

namespace engine {
class Map;
struct MapMouseEvent;
}  // namespace engine

namespace korvalen {

class ProjectDocument;
struct LayerRecord;

// The mark-up of a tip: the layer's display name in blue bold, then for each field of `fields`
// (in that order) whose value in the current record of `found` is present, its alias in bold
// and its value in red, one per line.
QString TipMarkup(const LayerRecord& layer, const engine::Recordset& found,
                  const QStringList& fields);

// The map tips of the main map: once the pointer has rested for a whole tick of `tmrTip`
// (100 ms) over a feature of the tip layer, a pop-up beside the pointer shows the chosen fields
// of that feature.
//
// Every mouse move while tips are on (`SetOn`) goes to MouseMove. The first move starts
// the timer; a move while it runs hides the tip. A tick after which the pointer has not moved
// searches the tip layer at that spot and stops the timer: a feature shows its tip, an empty
// spot hides it. The tip layer is held by its name, so a layer that went away finds nothing.
// The pointer leaving the map, its window going to the background, a click or the wheel on
// the map take the tip away.
class clsMapTip : public QObject {
    Q_OBJECT

public:
    static constexpr int kRestMs = 100;

    clsMapTip(engine::Map& map, ProjectDocument& document, QObject* parent = nullptr);
    ~clsMapTip() override;

    // A mouse move to widget position `pixel` of the map.
    void MouseMove(const QPointF& pixel);
    // One tick of the rest timer.
    void Timer();
    // The tip layer (nullptr: none) and the names of its fields to show, in order.
    void SetLayer(const LayerRecord* layer, const QStringList& fields);
    // Stops the rest timer.
    void NoTip();
    // Tips switched on by the command "tip": only then do the map's mouse moves count.
    void SetOn(bool on) { on_ = on; }
    bool On() const { return on_; }
    // Tips of the layer named `layerId` with `fields`; "" switches them off: the timer stops,
    // the tip hides and the layer is dropped.
    void Switch(const QString& layerId, const QStringList& fields);

    bool Visible() const { return fVisible_; }
    QString LayerId() const { return layerId_; }
    const QStringList& Fields() const { return fields_; }
    QTimer& tmrTip() { return tmrTip_; }
    // The pop-up window, made when a tip is first shown (nullptr before).
    QLabel* TipWindow() const { return tipWindow_.data(); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void Show(const QString& markup);
    void Hide();

    QPointer<engine::Map> map_;
    ProjectDocument& document_;
    QTimer tmrTip_;
    QPointer<QLabel> tipWindow_;
    QPointF current_;
    QPointF previous_;
    QString layerId_;
    QStringList fields_;
    bool fVisible_ = false;
    bool on_ = false;
};

}  // namespace korvalen
