// The dialog frmTip and the command "tip" in the real main window, shown offscreen.
#include <QApplication>
#include <QComboBox>
#include <QElapsedTimer>
#include <QLabel>
#include <QListWidget>
#include <QMouseEvent>
#include <QPushButton>
#include <QTest>
#include <QThread>

#include <functional>

#include "ShellFixture.h"
#include "TipLayers.h"
#include "engine/Map.h"
#include "foundation/CommandRegistry.h"
#include "foundation/ScriptedInteraction.h"
#include "lexvel/clsRecursos.h"
#include "mapview/tips/TipCommands.h"
#include "mapview/tips/clsMapTip.h"
#include "mapview/tips/frmTip.h"
#include "project/LayerRecord.h"
#include "project/Project.h"
#include "project/ProjectDocument.h"

namespace korvalen {
namespace {

using tiptest::TipFeature;

// Collects the combo's item texts in order, so a whole list can be compared in one EXPECT_EQ.
QStringList Entries(const QComboBox* list) {
    QStringList texts;
    for (int i = 0; i < list->count(); ++i) {
        texts << list->itemText(i);
    }
    return texts;
}

// The same for a list widget, reading each item's text.
QStringList Entries(const QListWidget* list) {
    QStringList texts;
    for (int i = 0; i < list->count(); ++i) {
        texts << list->item(i)->text();
    }
    return texts;
}

// Needs exactly one item whose text equals `text`, which is the alias when the field has one, as
// with "People" for POP; a failing ASSERT leaves only this helper, and the calling test goes on.
void Check(QListWidget* list, const QString& text) {
    const auto items = list->findItems(text, Qt::MatchExactly);
    ASSERT_EQ(items.size(), 1) << text.toStdString();
    items.front()->setCheckState(Qt::Checked);
}

// The person at the screen picks the first layer and its field "NAME", then accepts.
class AcceptingInteraction : public FixtureInteraction {
public:
    using FixtureInteraction::FixtureInteraction;
    // Records the dialog's object name in the fixture's dialogsRun and answers Rejected when the
    // dialog is not a frmTip or offers no layer; otherwise the click on btnAceptar lets the dialog
    // set its own result, which is returned.
    int Exec(QDialog& dialog) override {
        test_.dialogsRun << dialog.objectName();
        auto* tips = qobject_cast<frmTip*>(&dialog);
        if (tips == nullptr || tips->cboCapa->count() == 0) {
            return QDialog::Rejected;
        }
        tips->cboCapa->setCurrentIndex(0);
        Check(tips->lstCamps, QStringLiteral("NAME"));
        QTest::mouseClick(tips->btnAceptar, Qt::LeftButton);
        return tips->result();
    }
};

// The person at the screen accepts with nothing checked, hears the beep, then cancels.
class RefusingInteraction : public FixtureInteraction {
public:
    using FixtureInteraction::FixtureInteraction;
    // Shows the dialog first, so that isVisible after the first click tells whether accepting with
    // no field checked left it open; unlike AcceptingInteraction it does not record dialogsRun.
    int Exec(QDialog& dialog) override {
        auto* tips = qobject_cast<frmTip*>(&dialog);
        if (tips == nullptr) {
            return QDialog::Rejected;
        }
        dialog.show();
        tips->cboCapa->setCurrentIndex(0);
        QTest::mouseClick(tips->btnAceptar, Qt::LeftButton);
        stayedOpen = dialog.isVisible();
        QTest::mouseClick(tips->btnCancelar, Qt::LeftButton);
        return tips->result();
    }
    bool stayedOpen = false;
};

// Changes the language while the dialog runs and records its caption and buttons.
class RetranslatingInteraction : public FixtureInteraction {
public:
    RetranslatingInteraction(ShellTest& test, frmPpal& window, QStringList& seen)
        : FixtureInteraction(test), window_(window), seen_(seen) {}
    // Language 0 is set and RetranslateBars called while the dialog still exists, so the texts
    // read show whether the open dialog followed the window; language 3 is set back before
    // Rejected is returned.
    int Exec(QDialog& dialog) override {
        auto* tips = qobject_cast<frmTip*>(&dialog);
        if (tips == nullptr) {
            return QDialog::Rejected;
        }
        Resources().Language(0);
        window_.RetranslateBars();
        seen_ << tips->windowTitle() << tips->btnAceptar->text() << tips->btnCancelar->text();
        Resources().Language(3);
        return QDialog::Rejected;
    }

private:
    frmPpal& window_;
    QStringList& seen_;
};

class TipWindowTest : public ShellTest {
public:
    // A visible layer of one square holding (500, 500); layers come in hidden.
    QString AddTowns(const QString& name = QStringLiteral("towns")) {
        // The one feature has NAME "Alba", POP 5 and no NOTE; its square spans 0..1000 on both
        // axes, so the point (500, 500) used by the tip test falls inside it.
        const QString id = AddLayer(tiptest::WriteTipLayer(
            dir.path(), name,
            {{"POLYGON ((0 0, 1000 0, 1000 1000, 0 1000, 0 0))", "Alba", 5, std::nullopt}}));
        // SwitchVisibility toggles, so this turns the new layer on; Redraw then shows it on the
        // map.
        window->Document().SwitchVisibility(Record(id));
        Redraw();
        return id;
    }
    // FindLayer's result is dereferenced unchecked, so `id` must name a layer of the open
    // document.
    LayerRecord& Record(const QString& id) { return *window->Document().FindLayer(id); }
    clsMapTip& Tip() { return window->Tips().Tip(); }
    // Afterwards the accepting user has chosen the first layer offered and its NAME field, so tips
    // should be on.
    void SwitchOnWithAcceptingUser() {
        window->SetInteraction(std::make_unique<AcceptingInteraction>(*this));
        window->RunCommand(QStringLiteral("tip"));
    }
};

TEST_F(TipWindowTest, DialogOffersVisibleVectorLayersAndTheirShownFields) {
    const QString towns = AddTowns();
    const QString hidden = AddTowns(QStringLiteral("hidden"));
    Record(towns).displayName = QStringLiteral("Towns");
    // AddTowns made this layer visible; switching it again hides it, so only "Towns" may be
    // offered.
    window->Document().SwitchVisibility(Record(hidden));
    // With NOTE hidden and POP given an alias, the list should show only NAME and People.
    Record(towns).fields.Item(QStringLiteral("NOTE"))->Visible = false;
    Record(towns).fields.Item(QStringLiteral("POP"))->Alias(QStringLiteral("People"));

    ScriptedInteraction ui;
    frmTip dialog(window->Document(), ui, window.get());
    EXPECT_EQ(dialog.windowTitle(), GetText(1340));
    EXPECT_EQ(dialog.btnAceptar->text(), GetText(51));
    EXPECT_EQ(dialog.btnCancelar->text(), GetText(52));
    EXPECT_EQ(Entries(dialog.cboCapa), QStringList{QStringLiteral("Towns")});
    // No layer is chosen when the dialog opens, so the field list stays empty and disabled until
    // one is.
    EXPECT_EQ(dialog.cboCapa->currentIndex(), -1);
    EXPECT_FALSE(dialog.lstCamps->isEnabled());
    EXPECT_EQ(dialog.lstCamps->count(), 0);

    dialog.cboCapa->setCurrentIndex(0);
    EXPECT_TRUE(dialog.lstCamps->isEnabled());
    EXPECT_EQ(Entries(dialog.lstCamps),
              (QStringList{QStringLiteral("NAME"), QStringLiteral("People")}));
    for (int i = 0; i < dialog.lstCamps->count(); ++i) {
        EXPECT_EQ(dialog.lstCamps->item(i)->checkState(), Qt::Unchecked);
    }
}

TEST_F(TipWindowTest, AcceptWithNoFieldCheckedBeepsAndKeepsTheDialog) {
    const QString towns = AddTowns();
    Record(towns).fields.Item(QStringLiteral("POP"))->Alias(QStringLiteral("People"));
    ScriptedInteraction ui;
    frmTip dialog(window->Document(), ui, window.get());
    dialog.show();

    // The first beep comes from accepting with no layer, the second from a layer with no field
    // checked; neither closes the dialog or sets a layer id.
    QTest::mouseClick(dialog.btnAceptar, Qt::LeftButton);  // no layer chosen yet
    EXPECT_EQ(ui.BeepCount(), 1);
    dialog.cboCapa->setCurrentIndex(0);
    QTest::mouseClick(dialog.btnAceptar, Qt::LeftButton);
    EXPECT_EQ(ui.BeepCount(), 2);
    EXPECT_TRUE(dialog.isVisible());
    EXPECT_NE(dialog.result(), QDialog::Accepted);
    EXPECT_TRUE(dialog.LayerId().isEmpty());

    // The fields come back by name in list order, whatever order they were checked in.
    Check(dialog.lstCamps, QStringLiteral("People"));
    Check(dialog.lstCamps, QStringLiteral("NAME"));
    QTest::mouseClick(dialog.btnAceptar, Qt::LeftButton);
    EXPECT_EQ(ui.BeepCount(), 2);
    EXPECT_FALSE(dialog.isVisible());
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(dialog.LayerId(), towns);
    // Fields gives the stored name POP, not the alias People shown in the list.
    EXPECT_EQ(dialog.Fields(), (QStringList{QStringLiteral("NAME"), QStringLiteral("POP")}));
}

TEST_F(TipWindowTest, CancellingTheDialogLeavesTipsOff) {
    AddTowns();
    // Without SetInteraction the fixture's own interaction runs the dialog. The dialog should be
    // recorded in dialogsRun and leave both the tip and its button off, with notAvailable still 0.
    window->RunCommand(QStringLiteral("tip"));
    EXPECT_EQ(dialogsRun, QStringList{QStringLiteral("frmTip")});
    EXPECT_FALSE(window->Tips().Tip().On());
    EXPECT_FALSE(window->ButtonPressed(QStringLiteral("tip")));
    EXPECT_EQ(notAvailable, 0);
}

TEST_F(TipWindowTest, TheWindowsBeepSoundsWhenNothingIsCheckedThenCancelLeavesTipsOff) {
    AddTowns();
    auto refusing = std::make_unique<RefusingInteraction>(*this);
    RefusingInteraction* user = refusing.get();
    window->SetInteraction(std::move(refusing));
    window->RunCommand(QStringLiteral("tip"));
    // `beeps` is the fixture's count of the window's beeps, expected here from the refused accept
    // inside RefusingInteraction.
    EXPECT_EQ(beeps, 1);
    EXPECT_TRUE(user->stayedOpen);
    EXPECT_FALSE(window->Tips().Tip().On());
    EXPECT_FALSE(window->ButtonPressed(QStringLiteral("tip")));
    EXPECT_TRUE(window->Tips().Tip().LayerId().isEmpty());
}

TEST_F(TipWindowTest, TheRunningDialogFollowsTheWindowsLanguage) {
    QStringList seen;
    window->SetInteraction(std::make_unique<RetranslatingInteraction>(*this, *window, seen));
    window->RunCommand(QStringLiteral("tip"));
    // The expected texts are read here in language 0 and compared with those seen inside the
    // dialog. The EXPECT_NE shows that language 3 gives a different caption, so the match cannot
    // come from both languages sharing text.
    Resources().Language(0);
    const QStringList catalan{GetText(1340), GetText(51), GetText(52)};
    Resources().Language(3);
    EXPECT_EQ(seen, catalan);
    EXPECT_NE(catalan.front(), GetText(1340));
}

TEST_F(TipWindowTest, TipShowsOverTheMainMapOnceSwitchedOn) {
    const QString towns = AddTowns();
    SwitchOnWithAcceptingUser();
    ASSERT_TRUE(window->Tips().Tip().On());
    EXPECT_TRUE(window->ButtonPressed(QStringLiteral("tip")));
    EXPECT_EQ(Tip().LayerId(), towns);
    EXPECT_EQ(Tip().Fields(), QStringList{QStringLiteral("NAME")});

    engine::Map* map = window->Mapa();
    // MapToPixel turns the map point (500, 500), inside the Alba square, into widget pixels.
    const QPoint at = map->MapToPixel(engine::Point{500.0, 500.0}).toPoint();
    QTest::mouseMove(map, at);
    // A MouseMove carrying that position is also sent straight to the map, besides QTest's cursor
    // move.
    QMouseEvent move(QEvent::MouseMove, QPointF(at), map->mapToGlobal(QPointF(at)), Qt::NoButton,
                     Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(map, &move);
    QElapsedTimer waited;
    waited.start();
    // The tip appears only after events are handled, so the loop processes them every 5 ms for at
    // most 5000 ms before the assertion.
    while (!Tip().Visible() && waited.elapsed() < 5000) {
        QApplication::processEvents();
        QThread::msleep(5);
    }
    ASSERT_TRUE(Tip().Visible());
    const QLabel* shown = Tip().TipWindow();
    ASSERT_NE(shown, nullptr);
    EXPECT_TRUE(shown->isVisible());
    // The label's text should hold the NAME value of the feature under the cursor.
    EXPECT_TRUE(shown->text().contains(QStringLiteral("Alba")));
}

TEST_F(TipWindowTest, TipsGoOffWithTheirLayerTheProjectOrTheCommand) {
    struct Case {
        const char* what;
        std::function<void(TipWindowTest&, const QString&)> act;
    };
    // Each case acts on a fresh project with tips on. "another layer switched" checks that a
    // change to any layer's visibility turns tips off, not only the tip layer's. "command again"
    // checks that a second tip command turns them off.
    const Case cases[] = {
        {"tip layer hidden",
         [](TipWindowTest& t, const QString& id) {
             t.window->Document().SwitchVisibility(t.Record(id));
         }},
        {"another layer switched",
         [](TipWindowTest& t, const QString&) {
             const QString other = t.AddTowns(QStringLiteral("other"));
             t.window->Document().SwitchVisibility(t.Record(other));
         }},
        {"tip layer removed",
         [](TipWindowTest& t, const QString& id) {
             t.window->Document().RemoveLayer(t.Record(id), true);
         }},
        {"project closed",
         [](TipWindowTest& t, const QString&) { CloseProject(t.window->Document()); }},
        {"command again",
         [](TipWindowTest& t, const QString&) { t.window->RunCommand(QStringLiteral("tip")); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // CloseProject first clears what the previous case left, so every case starts with one
        // towns layer.
        CloseProject(window->Document());
        const QString towns = AddTowns();
        SwitchOnWithAcceptingUser();
        ASSERT_TRUE(window->Tips().Tip().On());
        ASSERT_TRUE(window->ButtonPressed(QStringLiteral("tip")));
        // `id` is the towns layer; cases that do not need it ignore it.
        c.act(*this, towns);
        EXPECT_FALSE(window->Tips().Tip().On());
        EXPECT_FALSE(window->ButtonPressed(QStringLiteral("tip")));
        EXPECT_TRUE(Tip().LayerId().isEmpty());
        // The tip's timer must be stopped too, not only its state and button.
        EXPECT_FALSE(Tip().tmrTip().isActive());
    }
}

}  // namespace
}  // namespace korvalen
