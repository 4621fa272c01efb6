#pragma once

// The real main window, shown offscreen, with its dialogs replaced by
// recorders, and small shapefiles made with OGR.
#include <QMessageBox>
#include <QStringList>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>

#include <QDialog>

#include "core/frmPpal.h"
#include "foundation/Texts.h"
#include "foundation/UserInteraction.h"

namespace korvalen {

class ShellTest : public ::testing::Test {
public:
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
    int beeps = 0;
    QStringList asked;
    QMessageBox::StandardButton answer = QMessageBox::No;
    QString input;
    QString fileAnswer;
    QList<bool> projectFilesAsked;  // project file dialogs (true: save)
    QStringList dialogsRun;         // object names of the modal dialogs run
    QStringList documentsOpened;    // documents and addresses opened
};

// The window's questions answered from the fixture's fields, and what it
// shows recorded there.
class FixtureInteraction : public UserInteraction {
public:
    explicit FixtureInteraction(ShellTest& test) : test_(test) {}

    void Notice(const QString& text) override { test_.notices << text; }
    void NotAvailable() override { ++test_.notAvailable; }
    void Beep() override { ++test_.beeps; }
    QMessageBox::StandardButton Ask(const QString& text, const QString&,
                                    QMessageBox::StandardButtons, QMessageBox::Icon) override {
        test_.asked << text;
        return test_.answer;
    }
    QString Input(const QString&, const QString&, const QString&) override { return test_.input; }
    // The project file dialogs are told apart by their titles.
    QString OpenFile(const QString& title, const QString&, const QString&) override {
        if (title == GetText(1685)) {
            test_.projectFilesAsked << false;
        }
        return test_.fileAnswer;
    }
    // The layer file dialog answers fileAnswer too.
    QStringList OpenFiles(const QString& title, const QString& filter,
                          const QString& initial) override {
        const QString file = OpenFile(title, filter, initial);
        return file.isEmpty() ? QStringList() : QStringList{file};
    }
    QString SaveFile(const QString& title, const QString&, const QString&,
                     const QString& defaultExtension) override {
        if (title == GetText(1688)) {
            test_.projectFilesAsked << true;
        }
        return WithDefaultExtension(test_.fileAnswer, defaultExtension);
    }
    int Exec(QDialog& dialog) override {
        test_.dialogsRun << dialog.objectName();
        return QDialog::Rejected;
    }
    std::optional<QColor> ChooseColor(const QColor&, const QString&) override {
        return std::nullopt;
    }
    bool OpenDocument(const QString& pathOrUrl) override {
        test_.documentsOpened << pathOrUrl;
        return true;
    }

protected:
    ShellTest& test_;
};

}  // namespace korvalen
