#pragma once

// The view of the project-file tests: a project folder with small layers of
// every kind in "proj/data", and helpers to write projects and read them back.

#include <QMap>
#include <QString>
#include <QStringList>

#include "ProjectTestBase.h"
#include "engine/MapLayer.h"
#include "project/LayerRecord.h"

namespace projecttest {

using Sections = QMap<QString, QMap<QString, QString>>;

// Every key of every section, names folded to lower case (order aside).
Sections ReadKeys(const QString& path);

// A project with every kind of layer section of the current version.
QStringList FullProject();

class ProjectFileTest : public ProjectTestBase {
protected:
    void SetUp() override;

    // Writes a project file "proj/" + name from lines (joined with CR LF).
    QString WriteProject(const QString& name, const QStringList& lines, bool windows1252 = false);
    // The vector layer at a map position (an empty one, and a failure, when there is none).
    engine::MapLayer* Vector(int position);
    // The record of the layer at a map position (likewise).
    const korvalen::LayerRecord* RecordAt(int position);
    static const korvalen::clsField& Field(const korvalen::LayerRecord* record, const char* name);

    QString data_;     // the layers' folder, proj/data
    QString project_;  // proj/view.pjk, not written yet
};

}  // namespace projecttest
