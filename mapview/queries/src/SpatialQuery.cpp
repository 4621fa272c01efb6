/*
 * Lists the relations a pair of layer shapes allows and runs the spatial join the dialog asked
 * for. RunSpatialQuery picks the origin rows: the selection when it lies on the origin layer, all
 * features otherwise. It opens the progress bar counted in origin features and hands JoinFeedback
 * to the join. Each callback moves the bar, lets events through about every tenth of a second and
 * answers a Cancel. The rows found then replace the selection on the destination layer.
 */
#include "mapview/queries/SpatialQuery.h"

#include <QCoreApplication>
#include <QCursor>
#include <QElapsedTimer>
#include <QGuiApplication>

#include <algorithm>
#include <climits>

#include "engine/MapLayer.h"
#include "engine/SpatialJoin.h"
#include "foundation/Progress.h"
#include "foundation/Texts.h"
#include "mapview/selection/SelectionModel.h"
#include "project/LayerRecord.h"

namespace korvalen {

namespace {

constexpr int kPoints = 21;
constexpr int kPolygons = 23;

// Longest stretch without letting the window's events run.
constexpr qint64 kEventInterval = 100;

// The join's progress as the window shows it: the origin features as the unit ("Calculating:
// i/N"), the events let through often enough to keep the window responsive.
class JoinFeedback : public engine::JoinProgress {
public:
    JoinFeedback(Progress& progress, int sources) : progress_(progress), sources_(sources) {
        clock_.start();
    }

    bool Continue(std::size_t done, std::size_t total) override {
        // The join's own done/total is scaled to origin features: 50 of 200 with 80 sources shows
        // 20/80; a total of 0 shows the bar full.
        const int position = total == 0 ? sources_
                                        : static_cast<int>(static_cast<double>(done) /
                                                           static_cast<double>(total) * sources_);
        progress_.StepProgress(position, Message(position));
        // Events run on the first call and then whenever at least kEventInterval milliseconds have
        // passed, so a Cancel click is noticed within about that time.
        if (clock_.elapsed() >= kEventInterval || done == 0) {
            QCoreApplication::processEvents();
            clock_.restart();
        }
        return !progress_.CancelRequested();
    }

    QString Message(int position) const {
        return GetText(1057) + QString::number(position) + QLatin1Char('/') +
               QString::number(sources_);
    }

private:
    Progress& progress_;
    int sources_;
    QElapsedTimer clock_;
};

}  // namespace

std::vector<SpatialRelation> RelationsFor(int destinationShape, int originShape) {
    // Distance, relation 0 and relation 6 are offered for any pair; the rest depend on the shapes.
    // A polygon destination with a line origin (23, 22) adds 1064 as 8 and 1065 as 2, but not
    // 1067.
    std::vector<SpatialRelation> relations = {{1060, kDistanceRelation}, {1061, 0}, {1063, 6}};
    if (destinationShape == kPolygons) {
        relations.push_back({1064, originShape == kPoints ? 12 : 8});
    }
    if (destinationShape != kPoints && originShape != kPoints) {
        relations.push_back({1065, 2});
    }
    if (originShape == kPolygons && destinationShape != kPolygons) {
        relations.push_back({1067, 9});
    }
    return relations;
}

std::optional<int> RunSpatialQuery(const SpatialQueryRequest& request, SelectionModel& selection,
                                   Progress& progress) {
    const engine::MapLayer* destination = SelectionModel::VectorOf(request.destination);
    const engine::MapLayer* origin = SelectionModel::VectorOf(request.origin);
    if (destination == nullptr || origin == nullptr) {
        return std::nullopt;
    }
    std::vector<std::uint32_t> sources;
    // Selected rows are the sources only when the selection sits on the origin layer; otherwise
    // every origin row 0 to N-1 is one.
    if (selection.Layer() == request.origin) {
        sources = selection.Rows();
    } else {
        sources.resize(origin->FeatureCount());
        for (std::uint32_t row = 0; row < sources.size(); ++row) {
            sources[row] = row;
        }
    }
    // Clamped to INT_MAX because the progress bar and its messages count in int.
    const int count = static_cast<int>(std::min<std::size_t>(sources.size(), INT_MAX));
    JoinFeedback feedback(progress, count);
    progress.BeginProgress(count);
    progress.StepProgress(0, feedback.Message(0));
    engine::JoinRelation relation{request.relation, std::nullopt};
    if (request.relation == kDistanceRelation) {
        relation.distance = request.distance;
    }
    // The cursor and the bar are restored after the join returns, which it also does after a
    // Cancel with what it found so far.
    QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    const engine::JoinResult found =
        engine::SpatialJoin(*destination, *origin, sources, relation, &feedback);
    QGuiApplication::restoreOverrideCursor();
    progress.EndProgress();
    // The rows found index the destination layer, so the selection moves to that layer whichever
    // layer held it before.
    selection.Replace(*request.destination, destination->RecordsAt(found.rows));
    return static_cast<int>(found.rows.size());
}

}  // namespace korvalen
