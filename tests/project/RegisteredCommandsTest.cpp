// The project and layer commands as the project registers them.

#include <QFileInfo>

#include "Fixtures.h"
#include "ProjectFileFixture.h"
#include "foundation/CommandRegistry.h"
#include "foundation/Texts.h"
#include "project/ProjectCommands.h"

namespace projecttest {
namespace {

using namespace korvalen;

class RegisteredCommandsTest : public ProjectFileTest {
protected:
    void SetUp() override {
        ProjectFileTest::SetUp();
        RegisterProjectCommands(commands, *doc_, ui_);
    }
    CommandRegistry commands;
};

TEST_F(RegisteredCommandsTest, LayerCommandsWaitForLayers) {
    struct Case {
        const char* key;
        bool withoutLayers;
    };
    const Case cases[] = {{"new", true},      {"open", true},      {"close", true},
                          {"add", true},      {"expandall", true}, {"expandnone", true},
                          {"save", false},    {"saveas", false},   {"remove", false},
                          {"visible", false}, {"expand", false}};
    for (const Case& c : cases) {
        EXPECT_EQ(commands.Enabled(QString::fromLatin1(c.key)), c.withoutLayers) << c.key;
    }
    ASSERT_FALSE(AddLayerFromFile(data_ + QStringLiteral("/roads.shp")).isEmpty());
    for (const Case& c : cases) {
        EXPECT_TRUE(commands.Enabled(QString::fromLatin1(c.key))) << c.key;
    }
}

TEST_F(RegisteredCommandsTest, OpenSaveCloseThroughTheKeys) {
    ui_.layerFiles = {data_ + QStringLiteral("/roads.shp"), data_ + QStringLiteral("/towns.shp")};
    ASSERT_TRUE(commands.Run(QStringLiteral("add")));
    ASSERT_EQ(doc_->Count(), 2);
    // "visible" and "expand" act on the active layer (the first one added).
    ASSERT_TRUE(commands.Run(QStringLiteral("visible")));
    EXPECT_TRUE(doc_->ActiveLayer()->visible);
    ASSERT_TRUE(commands.Run(QStringLiteral("expand")));
    EXPECT_TRUE(doc_->ActiveLayer()->expanded);
    ASSERT_TRUE(commands.Run(QStringLiteral("expandnone")));
    EXPECT_FALSE(doc_->ActiveLayer()->expanded);
    ui_.projectFile = project_;
    ASSERT_TRUE(commands.Run(QStringLiteral("save")));
    EXPECT_TRUE(QFileInfo::exists(project_));
    EXPECT_FALSE(doc_->Modified());
    // "close" offers to save a modified project; Cancel keeps it open.
    doc_->SetModified(true);
    answers_ = {QMessageBox::Cancel};
    ASSERT_TRUE(commands.Run(QStringLiteral("close")));
    EXPECT_EQ(doc_->Count(), 2);
    EXPECT_EQ(boxes_.last(), GetText(1680));
    answers_ = {QMessageBox::No};
    ASSERT_TRUE(commands.Run(QStringLiteral("close")));
    EXPECT_EQ(doc_->Count(), 0);
    // "open" asks for the file and loads it.
    ASSERT_TRUE(commands.Run(QStringLiteral("open")));
    EXPECT_EQ(doc_->Count(), 2);
    EXPECT_EQ(doc_->Path(), project_);
    // "remove" asks, then removes the active layer.
    const QString active = doc_->ActiveId();
    ASSERT_TRUE(commands.Run(QStringLiteral("remove")));
    EXPECT_EQ(doc_->FindLayer(active), nullptr);
    // "new" names the project and opens the layer dialog.
    ui_.projectName = QStringLiteral("Nou");
    ui_.layerFiles = {data_ + QStringLiteral("/zones.shp")};
    answers_ = {QMessageBox::No};
    ASSERT_TRUE(commands.Run(QStringLiteral("new")));
    EXPECT_EQ(doc_->Name(), QStringLiteral("Nou"));
    EXPECT_TRUE(doc_->Path().isEmpty());
    ASSERT_EQ(doc_->Count(), 1);
    EXPECT_EQ(doc_->At(0)->id, QStringLiteral("zones (1)"));
}

}  // namespace
}  // namespace projecttest
