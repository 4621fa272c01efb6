#pragma once

// The real main window, shown offscreen, with its dialogs replaced by
// recorders, and small shapefiles made with OGR.
#include <QMessageBox>
#include <QStringList>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>

#include "core/frmPpal.h"

namespace korvalen {

class ShellTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // Writes a polygon shapefile `name`.shp with one square per (x, y, size).
    QString WriteSquares(const QString& name, const std::vector<std::array<double, 3>>& squares);
    // Adds a layer through the add-layer operation; answers its identifier.
    QString AddLayer(const QString& path);
    // A layer of one square from (0, 0) to (1000, 1000).
    QString AddSquareLayer(const QString& name = QStringLiteral("square"));
    // Lets the window draw and the history record.
    void Redraw();

    std::unique_ptr<frmPpal> window;
    QTemporaryDir dir;
    QStringList notices;
    int notAvailable = 0;
    QStringList asked;
    QMessageBox::StandardButton answer = QMessageBox::No;
    QString input;
    QString fileAnswer;
    QList<bool> projectFilesAsked;  // project file dialogs (true: save)
};

}  // namespace korvalen
