#pragma once

// A document over a real map control offscreen, its selection and a scripted interaction, with
// small layers written for each test; and the hand that drives the dialogs.
#include <QApplication>
#include <QComboBox>
#include <QListWidget>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>
#include <vector>

#include "TestLayers.h"
#include "engine/Map.h"
#include "foundation/ScriptedInteraction.h"
#include "mapview/selection/SelectionModel.h"
#include "project/LayerRecord.h"
#include "project/ProjectDocument.h"

namespace queriestest {

class QueryTest : public ::testing::Test {
protected:
    void SetUp() override {
        map.resize(200, 100);
        map.SetBackgroundDrawing(false);
        doc = std::make_unique<korvalen::ProjectDocument>(&map);
        selection = std::make_unique<korvalen::SelectionModel>(*doc, ui);
    }

    korvalen::LayerRecord* Add(const std::string& name,
                               const std::vector<testlayers::Feature>& features,
                               bool visible = true) {
        auto layer = testlayers::MakeLayer(dir.path().toStdString(), name, features);
        EXPECT_TRUE(layer && layer->Valid());
        korvalen::LayerRecord* record = doc->AddLayer(std::move(layer));
        EXPECT_NE(record, nullptr);
        record->visible = visible;
        record->displayName = record->id;
        return record;
    }

    std::vector<std::uint32_t> Selected() const {
        auto rows = selection->Rows();
        std::sort(rows.begin(), rows.end());
        return rows;
    }

    QTemporaryDir dir;
    engine::Map map;
    korvalen::ScriptedInteraction ui;
    std::unique_ptr<korvalen::ProjectDocument> doc;
    std::unique_ptr<korvalen::SelectionModel> selection;
};

// Clicks the entry of a list that shows `text`, as the mouse would.
inline bool ClickItem(QListWidget* list, const QString& text) {
    const auto found = list->findItems(text, Qt::MatchExactly);
    if (found.isEmpty()) {
        return false;
    }
    list->scrollToItem(found.front());
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {},
                      list->visualItemRect(found.front()).center());
    return list->currentItem() == found.front();
}

// Chooses the entry of a combo box that shows `text`, as a user's choice in its list does.
inline bool Choose(QComboBox* combo, const QString& text) {
    const int index = combo->findText(text);
    if (index < 0) {
        return false;
    }
    combo->setCurrentIndex(index);
    emit combo->activated(index);
    return true;
}

inline QStringList Texts(const QComboBox* combo) {
    QStringList texts;
    for (int i = 0; i < combo->count(); ++i) {
        texts << combo->itemText(i);
    }
    return texts;
}

inline QStringList Texts(const QListWidget* list) {
    QStringList texts;
    for (int i = 0; i < list->count(); ++i) {
        texts << list->item(i)->text();
    }
    return texts;
}

}  // namespace queriestest
