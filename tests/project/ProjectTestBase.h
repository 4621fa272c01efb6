#pragma once

// A view for the project tests: a map and a layer manager wired to the
// registry, and hooks that record messages and answer questions in place of
// the dialogs.

#include <QStringList>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <deque>
#include <memory>

#include "engine/Map.h"
#include "project/ProjectHooks.h"
#include "project/grdGestor.h"

namespace projecttest {

class ProjectTestBase : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    QString File(const QString& name) const { return dir_.filePath(name); }
    // A small line shapefile "name.shp" with fields NAME and LEN.
    QString MakeLines(const QString& name);
    QString MakePoints(const QString& name);
    QString MakePolygons(const QString& name);

    std::unique_ptr<engine::Map> map_;
    std::unique_ptr<korvalen::grdGestor> grid_;
    QTemporaryDir dir_;
    QStringList notices_;                              // error notices
    QStringList boxes_;                                // message boxes shown
    QStringList commands_;                             // commands run through the hook
    QStringList statuses_;                             // status messages
    std::deque<QMessageBox::StandardButton> answers_;  // answers to boxes (default Yes / Ok)
    std::deque<int> cadAnswers_;
    QList<bool> enableCalls_;
};

}  // namespace projecttest
