#pragma once

// A view for the symbology tests: a map, a project document over it and the
// layer manager's model; a scripted user whose modal dialogs are answered by
// the test's own steps; layers written with OGR into a temporary folder.

#include <QDialog>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/Map.h"
#include "foundation/ScriptedInteraction.h"
#include "project/LayerManagerModel.h"
#include "project/ProjectDocument.h"

namespace symbologytest {

// Modal dialogs run the next queued step, which plays the user's part (sets
// controls, clicks a button) and leaves the dialog's result as the answer.
// Without a step the dialog is cancelled.
class DialogInteraction : public korvalen::ScriptedInteraction {
public:
    std::deque<std::function<void(QDialog&)>> steps;
    QStringList inputs;  // prompts of the text inputs, in order

    int Exec(QDialog& dialog) override;
};

// A feature of a test layer: its geometry and its NAME (text) and VALUE (real).
struct Row {
    std::string wkt;
    std::string name;
    std::string value;
};

class SymbologyTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // Writes a shapefile of the rows and adds it on top, shown, the project
    // not modified; its record.
    korvalen::LayerRecord* AddLayer(const QString& name, const std::vector<Row>& rows);
    // A 2 x 2 grey bitmap with a world file, added on top.
    korvalen::LayerRecord* AddImage(const QString& name);
    // Switches an added layer on and clears the modified mark.
    korvalen::LayerRecord* Shown(korvalen::LayerRecord* record);
    engine::MapLayer& Vector(const korvalen::LayerRecord& record) const;
    // The legend rows the layer manager shows for a layer: text and picture.
    QStringList ManagerLegend(const korvalen::LayerRecord& record) const;
    QImage ManagerPicture(const korvalen::LayerRecord& record, int row) const;
    // Saves the project and opens it again in the same view.
    void SaveAndReopen();
    // The map drawn now.
    QImage MapPicture();

    QTemporaryDir dir_;
    std::unique_ptr<engine::Map> map_;
    std::unique_ptr<korvalen::ProjectDocument> doc_;
    std::unique_ptr<korvalen::LayerManagerModel> manager_;
    DialogInteraction ui_;
};

// Polygons: squares of side 10 along the x axis, one per value.
std::vector<Row> Squares(const std::vector<std::pair<std::string, std::string>>& values);
// Points on the x axis, one per value.
std::vector<Row> Points(const std::vector<std::pair<std::string, std::string>>& values);

}  // namespace symbologytest
