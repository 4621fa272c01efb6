#pragma once

// A document on a real map with the selection, its searches and its drawing, and layers made
// from well-known text in the test.
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "TestLayers.h"
#include "engine/Map.h"
#include "engine/MapLayer.h"
#include "foundation/ScriptedInteraction.h"
#include "mapview/MapController.h"
#include "mapview/selection/FeatureSearch.h"
#include "mapview/selection/SelectionDrawing.h"
#include "mapview/selection/SelectionModel.h"
#include "project/LayerRecord.h"
#include "project/ProjectDocument.h"

namespace korvalen {

class SelectionTest : public ::testing::Test {
public:
    void SetUp() override;
    void TearDown() override;

    // A vector layer of the features, on top of the map, visible and queryable.
    LayerRecord* AddVector(const std::string& name,
                           const std::vector<testlayers::Feature>& features);
    // The engine layer of a record made by AddVector.
    static engine::MapLayer& Vector(const LayerRecord& record) {
        return *static_cast<engine::MapLayer*>(record.layer);
    }
    // Shows `extent` on the 400 × 400 map.
    void Show(const engine::Rectangle& extent);
    // Rows of a layer as a result of the engine.
    engine::Recordset RowsOf(const LayerRecord& record,
                             const std::vector<std::uint32_t>& rows) const;

    QTemporaryDir dir;
    std::unique_ptr<engine::Map> map;
    std::unique_ptr<ProjectDocument> document;
    std::unique_ptr<MapController> controller;
    ScriptedInteraction ui;
    std::unique_ptr<SelectionModel> selection;
    std::unique_ptr<FeatureSearch> search;
    std::unique_ptr<SelectionDrawing> drawing;
    QStringList statusTexts;
};

// Features given as well-known text with their names "f0", "f1", ... in order.
std::vector<testlayers::Feature> Named(const std::vector<std::string>& wkts);

}  // namespace korvalen
