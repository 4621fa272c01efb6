#pragma once

// A view for the project tests: a map, a project document over it and a
// layer manager showing the document; a scripted user whose questions,
// notices and dialogs are recorded, and the document's news recorded.

#include <QStringList>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <deque>
#include <memory>
#include <optional>

#include "engine/Map.h"
#include "foundation/Messages.h"
#include "foundation/ScriptedInteraction.h"
#include "project/Project.h"
#include "project/ProjectDocument.h"
#include "project/grdGestor.h"

namespace projecttest {

// The scripted user of the tests: message boxes answer from `answers`
// (default Yes, else Ok), the CAD dialog from `cadAnswers` (default
// cancelled), file dialogs from `layerFiles` and `projectFile`.
class TestInteraction : public korvalen::ScriptedInteraction {
public:
    QStringList notices;                              // error notices
    QStringList boxes;                                // message boxes shown
    std::deque<QMessageBox::StandardButton> answers;  // answers to boxes
    std::deque<int> cadAnswers;
    QStringList layerFiles;      // the open-layer dialog's answer
    QString projectFile;         // the project file dialogs' answer
    QStringList projectDialogs;  // "open" / "save" for each project file dialog
    QString projectName = korvalen::InputCancelled();

    void Notice(const QString& text) override { notices << text; }
    QMessageBox::StandardButton Ask(const QString& text, const QString& title,
                                    QMessageBox::StandardButtons buttons,
                                    QMessageBox::Icon icon) override;
    QString Input(const QString& prompt, const QString& title, const QString& value) override;
    QString OpenFile(const QString& title, const QString& filter, const QString& initial) override;
    QStringList OpenFiles(const QString& title, const QString& filter,
                          const QString& initial) override;
    QString SaveFile(const QString& title, const QString& filter, const QString& initial,
                     const QString& defaultExtension) override;
    int Exec(QDialog& dialog) override;
};

class ProjectTestBase : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    QString File(const QString& name) const { return dir_.filePath(name); }
    // A small line shapefile "name.shp" with fields NAME and LEN.
    QString MakeLines(const QString& name);
    QString MakePoints(const QString& name);
    QString MakePolygons(const QString& name);

    // The project operations on this view, by the names the program uses.
    QString AddLayerFromFile(const QString& path);  // the new layer's id, or ""
    bool OpenProject(const QString& path, bool* cancelled = nullptr);
    bool LoadProject(const QString& path, bool merge);
    void CloseProject() { korvalen::CloseProject(*doc_); }
    bool SaveProject(const QString& path) { return korvalen::SaveProject(*doc_, path); }
    bool SaveProjectCommand(bool saveAs);
    bool QuerySaveChanges();
    void NewProject();
    bool RemoveActiveLayer();
    // The user's switch of a layer, by its id; false when there is none.
    bool ToggleLayerVisibility(const QString& id);

    // The record, engine layer and drawing position of a layer id.
    korvalen::LayerRecord* Layer(const QString& id) const { return doc_->FindLayer(id); }
    engine::Layer* EngineLayer(const QString& id) const;
    int Position(const QString& id) const;

    std::unique_ptr<engine::Map> map_;
    std::unique_ptr<korvalen::ProjectDocument> doc_;
    std::unique_ptr<korvalen::grdGestor> grid_;
    QTemporaryDir dir_;
    TestInteraction ui_;
    QStringList& notices_ = ui_.notices;
    QStringList& boxes_ = ui_.boxes;
    std::deque<QMessageBox::StandardButton>& answers_ = ui_.answers;
    std::deque<int>& cadAnswers_ = ui_.cadAnswers;
    QStringList commands_;     // "layers" for each legend row chosen
    QStringList statuses_;     // status messages
    QList<bool> enableCalls_;  // whether the layer commands would be enabled, as news came
    int pointerTool_ = 0;      // times the pointer tool would be made current
    QStringList removing_;     // layers announced as going
    korvalen::ProjectArchives* archives_ = nullptr;
};

}  // namespace projecttest
