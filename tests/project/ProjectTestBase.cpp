#include "ProjectTestBase.h"

#include "Fixtures.h"
#include "foundation/SessionState.h"
#include "project/LayerRegistry.h"
#include "project/Project.h"

namespace projecttest {

using namespace korvalen;

void ProjectTestBase::SetUp() {
    ASSERT_TRUE(dir_.isValid());
    map_ = std::make_unique<engine::Map>();
    map_->resize(400, 300);
    map_->SetBackgroundDrawing(false);
    grid_ = std::make_unique<grdGestor>();
    grid_->resize(250, 400);
    Registry().SetMap(map_.get());
    Registry().SetManager(grid_.get());
    Hooks() = ProjectHooks();
    Hooks().Notice = [this](const QString& text) { notices_ << text; };
    Hooks().Ask = [this](const QString& text, const QString&, QMessageBox::StandardButtons buttons,
                         QMessageBox::Icon) {
        boxes_ << text;
        if (!answers_.empty()) {
            const auto answer = answers_.front();
            answers_.pop_front();
            return answer;
        }
        return buttons.testFlag(QMessageBox::Yes) ? QMessageBox::Yes : QMessageBox::Ok;
    };
    Hooks().ChooseCadType = [this]() {
        if (cadAnswers_.empty()) {
            return 5;
        }
        const int answer = cadAnswers_.front();
        cadAnswers_.pop_front();
        return answer;
    };
    Hooks().RunCommand = [this](const QString& key) { commands_ << key; };
    Hooks().ShowStatusMessage = [this](const QString& text, const QString&) { statuses_ << text; };
    Hooks().EnableLayerCommands = [this](bool on) { enableCalls_ << on; };
    Session() = SessionState();
}

void ProjectTestBase::TearDown() {
    CloseProject();
    Registry().SetManager(nullptr);
    Registry().SetMap(nullptr);
    Hooks() = ProjectHooks();
    Session() = SessionState();
    grid_.reset();
    map_.reset();
}

QString ProjectTestBase::MakeLines(const QString& name) {
    const QString path = File(name + QStringLiteral(".shp"));
    EXPECT_TRUE(WriteVector(path, "ESRI Shapefile", {"NAME:S", "LEN:R"},
                            {{"LINESTRING (0 0, 100 100)", {"a", "141.4"}},
                             {"LINESTRING (100 0, 0 100)", {"b", "141.4"}}}));
    return path;
}

QString ProjectTestBase::MakePoints(const QString& name) {
    const QString path = File(name + QStringLiteral(".shp"));
    EXPECT_TRUE(WriteVector(path, "ESRI Shapefile", {"NAME:S", "POP:R"},
                            {{"POINT (10 10)", {"x", "100"}},
                             {"POINT (50 60)", {"y", "2500"}},
                             {"POINT (90 20)", {"z", "40"}}}));
    return path;
}

QString ProjectTestBase::MakePolygons(const QString& name) {
    const QString path = File(name + QStringLiteral(".shp"));
    EXPECT_TRUE(WriteVector(path, "ESRI Shapefile", {"NAME:S", "AREA:R"},
                            {{"POLYGON ((0 0, 50 0, 50 50, 0 50, 0 0))", {"west", "2500"}},
                             {"POLYGON ((50 0, 100 0, 100 50, 50 50, 50 0))", {"east", "2500"}}}));
    return path;
}

}  // namespace projecttest
