#pragma once

// A real map control offscreen, 200 x 100 pixels showing the map square 0..100 (so one map unit
// per pixel, x = pixel x - 50 and y = 100 - pixel y), with a map controller and no window around
// it; mouse events and keys are sent to the map as a user's hand would make them.
#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QTemporaryDir>
#include <QWheelEvent>

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <vector>

#include "TestLayers.h"
#include "engine/Map.h"
#include "mapview/MapController.h"
#include "mapview/clsZooms.h"

namespace korvalen::tooltest {

inline void Mouse(QWidget* w, QEvent::Type type, QPointF pos, Qt::MouseButton button,
                  Qt::MouseButtons held, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
    QMouseEvent event(type, pos, w->mapToGlobal(pos), button, held, modifiers);
    QApplication::sendEvent(w, &event);
}

// One step of a gesture on the map.
struct Step {
    enum Kind { Press, Move, Release, DoubleClick, Key, RightPress } kind;
    QPointF at;
    int key = 0;
};

inline Step P(double x, double y) {
    return {Step::Press, {x, y}};
}
inline Step M(double x, double y) {
    return {Step::Move, {x, y}};
}
inline Step R(double x, double y) {
    return {Step::Release, {x, y}};
}
inline Step D(double x, double y) {
    return {Step::DoubleClick, {x, y}};
}
inline Step K(int key) {
    return {Step::Key, {}, key};
}
inline Step Right(double x, double y) {
    return {Step::RightPress, {x, y}};
}

// A click: press and release at the same place.
inline std::vector<Step> Click(double x, double y) {
    return {P(x, y), R(x, y)};
}

struct DrawnShape {
    engine::Shape shape;
    int tool = -1;
    Qt::KeyboardModifiers modifiers;
};

class ToolTest : public ::testing::Test {
protected:
    void SetUp() override {
        map.resize(200, 100);
        map.SetBackgroundDrawing(false);
        auto square = testlayers::MakeLayer(dir.path().toStdString(), "square",
                                            {{"POLYGON((0 0,100 0,100 100,0 100,0 0))", "S", 1}});
        ASSERT_TRUE(square->Valid());
        // A red square on grey, so that both strokes of a rubber band show.
        square->Symbol.SymbolType = 2;
        square->Symbol.Color = testlayers::Red;
        square->Symbol.Outline = false;
        map.SetBackColor(0x808080);
        ASSERT_TRUE(map.Layers().Add(std::move(square)));
        map.SetExtent(engine::Rectangle(0, 0, 100, 100));
        controller = std::make_unique<MapController>(&map, nullptr);
        controller->UpdateScale();
        QObject::connect(controller.get(), &MapController::statusMessage,
                         [this](const QString& text, const QString& key) {
                             status = text;
                             statusKey = key;
                         });
        QObject::connect(controller.get(), &MapController::shapeDrawn,
                         [this](const engine::Shape& shape, int tool, Qt::KeyboardModifiers m) {
                             shapes.push_back({shape, tool, m});
                         });
        Drawn();
    }

    // Runs the steps with `modifiers` held.
    void Gesture(const std::vector<Step>& steps, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
        Qt::MouseButtons held;
        for (const Step& s : steps) {
            switch (s.kind) {
                case Step::Press:
                    held = Qt::LeftButton;
                    Mouse(&map, QEvent::MouseButtonPress, s.at, Qt::LeftButton, held, modifiers);
                    break;
                case Step::Move:
                    Mouse(&map, QEvent::MouseMove, s.at, Qt::NoButton, held, modifiers);
                    break;
                case Step::Release:
                    held = {};
                    Mouse(&map, QEvent::MouseButtonRelease, s.at, Qt::LeftButton, held, modifiers);
                    break;
                case Step::DoubleClick:
                    Mouse(&map, QEvent::MouseButtonDblClick, s.at, Qt::LeftButton, Qt::LeftButton,
                          modifiers);
                    Mouse(&map, QEvent::MouseButtonRelease, s.at, Qt::LeftButton, {}, modifiers);
                    break;
                case Step::Key:
                    Key(s.key);
                    break;
                case Step::RightPress:
                    Mouse(&map, QEvent::MouseButtonPress, s.at, Qt::RightButton, Qt::RightButton,
                          modifiers);
                    Mouse(&map, QEvent::MouseButtonRelease, s.at, Qt::RightButton, {}, modifiers);
                    break;
            }
        }
    }

    void Key(int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
        QKeyEvent press(QEvent::KeyPress, key, modifiers);
        QApplication::sendEvent(&map, &press);
    }

    void Wheel(QPointF at, int notches) {
        QWheelEvent event(at, map.mapToGlobal(at), QPoint(), QPoint(0, 120 * notches), Qt::NoButton,
                          Qt::NoModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(&map, &event);
    }

    // Lets the map finish the redraw its last change asked for (the history records then).
    void Drawn() { map.Picture(); }

    QTemporaryDir dir;
    engine::Map map;
    std::unique_ptr<MapController> controller;
    QString status;
    QString statusKey;
    std::vector<DrawnShape> shapes;
};

}  // namespace korvalen::tooltest
