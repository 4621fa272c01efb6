#pragma once

// The map fixture shared by the map control's tests: a 200 x 100 control showing two
// overlapping squares, and synthetic mouse events for driving it offscreen.
#include <QApplication>
#include <QMouseEvent>
#include <QTemporaryDir>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>

#include "TestLayers.h"
#include "engine/Map.h"

namespace maptest {

using testlayers::At;

using testlayers::Blue;
using testlayers::Green;
using testlayers::Red;
using testlayers::White;

inline engine::Symbol Fill(std::uint32_t color) {
    engine::Symbol s;
    s.SymbolType = 2;
    s.Color = color;
    s.Outline = false;
    s.Size = 0;
    return s;
}

inline void Mouse(QWidget* w, QEvent::Type type, QPointF pos, Qt::MouseButton button,
                  Qt::MouseButtons held, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
    QMouseEvent event(type, pos, w->mapToGlobal(pos), button, held, modifiers);
    QApplication::sendEvent(w, &event);
}

inline void Press(QWidget* w, QPointF pos, Qt::MouseButton button = Qt::LeftButton,
                  Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
    Mouse(w, QEvent::MouseButtonPress, pos, button, button, modifiers);
}
inline void Move(QWidget* w, QPointF pos, Qt::MouseButtons held = Qt::LeftButton) {
    Mouse(w, QEvent::MouseMove, pos, Qt::NoButton, held);
}
inline void Release(QWidget* w, QPointF pos, Qt::MouseButton button = Qt::LeftButton) {
    Mouse(w, QEvent::MouseButtonRelease, pos, button, Qt::NoButton);
}

// Runs `steps` once the modal tracking started next has begun.
inline void Later(std::function<void()> steps) {
    QTimer::singleShot(0, std::move(steps));
}

class MapTest : public ::testing::Test {
protected:
    void SetUp() override {
        map.resize(200, 100);
        // Two overlapping squares: "low" (added first, drawn below) and "high" on top.
        auto low = testlayers::MakeLayer(dir.path().toStdString(), "low",
                                         {{"POLYGON((0 0,60 0,60 60,0 60,0 0))", "L", 1}});
        auto high =
            testlayers::MakeLayer(dir.path().toStdString(), "high",
                                  {{"POLYGON((40 40,100 40,100 100,40 100,40 40))", "H", 2}});
        ASSERT_TRUE(low->Valid());
        ASSERT_TRUE(high->Valid());
        low->Symbol = Fill(Red);
        high->Symbol = Fill(Blue);
        ASSERT_TRUE(map.Layers().Add(std::move(low)));
        ASSERT_TRUE(map.Layers().Add(std::move(high)));
        map.SetExtent(engine::Rectangle(0, 0, 100, 100));
    }
    // The device pixel of a map point on the screen picture.
    QPoint Pixel(double x, double y) {
        const QPointF twips = map.FromMapPoint({x, y});
        return QPoint(static_cast<int>(twips.x() / map.TwipsPerPixelX()),
                      static_cast<int>(twips.y() / map.TwipsPerPixelY()));
    }
    std::uint32_t Colour(double x, double y) {
        const QPoint p = Pixel(x, y);
        return At(map.Picture(), p.x(), p.y());
    }

    QTemporaryDir dir;
    engine::Map map;
};

}  // namespace maptest
