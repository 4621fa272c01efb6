/*
 * Implements the scripted user and the fixture declared in the header. TestInteraction records
 * what is shown to the user and answers from preset values or queues, so no real dialog ever
 * opens. SetUp builds the map, then the document over the map, then the grid over the document,
 * and connects their signals to the lists the tests inspect. TearDown closes the project and
 * destroys the three in reverse order. The wrappers hand the document and the scripted user to the
 * free functions of the korvalen namespace.
 */
#include "ProjectTestBase.h"

#include "Fixtures.h"
#include "foundation/SessionState.h"
#include "foundation/Texts.h"
#include "project/AddLayers.h"
#include "project/LayerCommands.h"
#include "project/frmCAD.h"

namespace projecttest {

using namespace korvalen;

// Each text is recorded in boxes even when a default answers it, so tests can check the last
// question asked. Queued answers are used first, in order. With the queue empty, Yes is returned
// when the buttons offered include it, otherwise Ok, so a Yes/No question with nothing queued
// answers Yes.
QMessageBox::StandardButton TestInteraction::Ask(const QString& text, const QString&,
                                                 QMessageBox::StandardButtons buttons,
                                                 QMessageBox::Icon) {
    boxes << text;
    if (!answers.empty()) {
        const auto answer = answers.front();
        answers.pop_front();
        return answer;
    }
    return buttons.testFlag(QMessageBox::Yes) ? QMessageBox::Yes : QMessageBox::Ok;
}

// Every prompt gets projectName, which starts as InputCancelled(), so naming is cancelled unless a
// test sets a name.
QString TestInteraction::Input(const QString&, const QString&, const QString&) {
    return projectName;
}

// Opening and saving return the same projectFile; projectDialogs records which kind was asked for
// so tests can tell them apart.
QString TestInteraction::OpenFile(const QString&, const QString&, const QString&) {
    projectDialogs << QStringLiteral("open");
    return projectFile;
}

QStringList TestInteraction::OpenFiles(const QString&, const QString&, const QString&) {
    return layerFiles;
}

QString TestInteraction::SaveFile(const QString&, const QString&, const QString&, const QString&) {
    projectDialogs << QStringLiteral("save");
    return projectFile;
}

// Any dialog that is not a frmCAD, or a frmCAD with nothing queued, is rejected without being
// shown. Each frmCAD dialog uses up one queued answer.
int TestInteraction::Exec(QDialog& dialog) {
    if (qobject_cast<frmCAD*>(&dialog) == nullptr || cadAnswers.empty()) {
        return QDialog::Rejected;
    }
    const int answer = cadAnswers.front();
    cadAnswers.pop_front();
    return answer;
}

void ProjectTestBase::SetUp() {
    ASSERT_TRUE(dir_.isValid());
    // The session is reset so state left by an earlier test does not leak in.
    Session() = SessionState();
    map_ = std::make_unique<engine::Map>();
    map_->resize(400, 300);
    map_->SetBackgroundDrawing(false);
    // The document keeps the raw map pointer, so the map must outlive it; TearDown resets doc_
    // before map_.
    doc_ = std::make_unique<ProjectDocument>(map_.get());
    grid_ = std::make_unique<grdGestor>(*doc_);
    grid_->resize(250, 400);
    // Each legend row chosen appends "layers" to commands_.
    QObject::connect(grid_.get(), &grdGestor::LegendRowChosen,
                     [this](LayerRecord*) { commands_ << QStringLiteral("layers"); });
    QObject::connect(doc_.get(), &ProjectDocument::statusMessage,
                     [this](const QString& text, const QString&) { statuses_ << text; });
    // The first layer counts both as an enabling call and as one more switch to the pointer tool.
    QObject::connect(doc_.get(), &ProjectDocument::firstLayerAdded, [this] {
        enableCalls_ << true;
        ++pointerTool_;
    });
    // After a load, the commands count as enabled only if the document ended up with layers.
    QObject::connect(doc_.get(), &ProjectDocument::projectLoaded,
                     [this](const QString&, bool) { enableCalls_ << (doc_->Count() > 0); });
    QObject::connect(doc_.get(), &ProjectDocument::projectClosed,
                     [this] { enableCalls_ << false; });
    // The id is read while the signal is delivered, when the record still exists.
    QObject::connect(doc_.get(), &ProjectDocument::layerRemoving,
                     [this](LayerRecord* record) { removing_ << record->id; });
}

void ProjectTestBase::TearDown() {
    // The project is closed while the grid and map still exist, and the session is reset so
    // nothing reaches the next test.
    CloseProject();
    Session() = SessionState();
    grid_.reset();
    doc_.reset();
    map_.reset();
}

QString ProjectTestBase::AddLayerFromFile(const QString& path) {
    // A failed add gives a null record and so an empty id.
    const LayerRecord* record = korvalen::AddLayerFromFile(*doc_, ui_, path);
    return record != nullptr ? record->id : QString();
}

bool ProjectTestBase::OpenProject(const QString& path, bool* cancelled) {
    return korvalen::OpenProject(*doc_, ui_, path, cancelled, archives_);
}

bool ProjectTestBase::LoadProject(const QString& path, bool merge) {
    return korvalen::LoadProject(*doc_, ui_, path, merge);
}

bool ProjectTestBase::SaveProjectCommand(bool saveAs) {
    return korvalen::SaveProjectCommand(*doc_, ui_, saveAs);
}

bool ProjectTestBase::QuerySaveChanges() {
    return korvalen::QuerySaveChanges(*doc_, ui_);
}

void ProjectTestBase::NewProject() {
    korvalen::NewProject(*doc_, ui_);
}

bool ProjectTestBase::RemoveActiveLayer() {
    return korvalen::RemoveActiveLayer(*doc_, ui_);
}

// An unknown id returns false without touching the document; otherwise the document's own switch
// does the flipping.
bool ProjectTestBase::ToggleLayerVisibility(const QString& id) {
    LayerRecord* record = doc_->FindLayer(id);
    if (record == nullptr) {
        return false;
    }
    doc_->SwitchVisibility(*record);
    return true;
}

engine::Layer* ProjectTestBase::EngineLayer(const QString& id) const {
    const LayerRecord* record = doc_->FindLayer(id);
    return record != nullptr ? record->layer : nullptr;
}

// An unknown id makes FindLayer return null, and PositionOf(nullptr) gives -1.
int ProjectTestBase::Position(const QString& id) const {
    return doc_->PositionOf(doc_->FindLayer(id));
}

// Two crossing diagonals of the 100 by 100 square; LEN 141.4 is each one's length, 100 times the
// square root of 2.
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

// Two adjacent 50 by 50 squares that share the edge x = 50; AREA 2500 is 50 × 50.
QString ProjectTestBase::MakePolygons(const QString& name) {
    const QString path = File(name + QStringLiteral(".shp"));
    EXPECT_TRUE(WriteVector(path, "ESRI Shapefile", {"NAME:S", "AREA:R"},
                            {{"POLYGON ((0 0, 50 0, 50 50, 0 50, 0 0))", {"west", "2500"}},
                             {"POLYGON ((50 0, 100 0, 100 50, 50 50, 50 0))", {"east", "2500"}}}));
    return path;
}

}  // namespace projecttest
