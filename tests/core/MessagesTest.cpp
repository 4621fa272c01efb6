/*
 * Tests the message-box, input and form helpers: box placement and timeout rules, the timed box,
 * the error and not-available notices, the text input dialog, and the combo, list and window
 * utilities. The helpers under test open modal boxes that block the caller. So each such test
 * first arms WhenModalShows, whose callback reads or answers the box from inside the box's own
 * event loop. Tests that switch the language to 3 set it back to 0 at the end.
 */
#include "foundation/Messages.h"

#include <QApplication>
#include <QComboBox>
#include <QElapsedTimer>
#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMainWindow>
#include <QPushButton>
#include <QScreen>
#include <QTimer>

#include <cmath>
#include <functional>
#include <limits>
#include <optional>

#include <gtest/gtest.h>

#include "QtPrinters.h"
#include "foundation/FormUtils.h"
#include "foundation/Texts.h"
#include "foundation/frmInput.h"
#include "lexvel/clsRecursos.h"

using namespace korvalen;

namespace {

// Runs `act` on the modal window once it shows up (gives up after 5 s).
void WhenModalShows(std::function<void(QWidget*)> act) {
    // The timer and clock are heap objects because this function returns long before the modal
    // appears. The lambda deletes both on the first tick that finds a modal, or once 5000 ms have
    // passed, and runs act only when a modal was found.
    auto* timer = new QTimer;
    auto* clock = new QElapsedTimer;
    clock->start();
    QObject::connect(timer, &QTimer::timeout, [timer, clock, act] {
        QWidget* modal = QApplication::activeModalWidget();
        if (modal != nullptr || clock->elapsed() > 5000) {
            timer->stop();
            timer->deleteLater();
            delete clock;
            if (modal != nullptr) {
                act(modal);
            }
        }
    });
    // Ticks every 10 ms; they still fire while a modal dialog runs its own event loop, which is
    // how act reaches a box that blocks the caller.
    timer->start(10);
}

TEST(ClampMessageBoxPosition, KeepsTheBoxInsideTheScreen) {
    struct Case {
        int x, y;
        QPoint expected;
    };
    const QSize box(300, 120);
    const QSize screen(1024, 768);
    // Trace: a 1024x768 screen minus a 300x120 box leaves 724x648, and the furthest corner
    // accepted is (723, 647). So both (5000, 5000) and (724, 648) land there, and negative
    // coordinates rise to 1, not 0.
    for (const Case& c :
         {Case{5000, 5000, {723, 647}}, Case{100, 200, {100, 200}}, Case{0, -40, {1, 1}},
          Case{723, 647, {723, 647}}, Case{724, 648, {723, 647}}}) {
        EXPECT_EQ(ClampMessageBoxPosition(c.x, c.y, box, screen), c.expected) << c.x << "," << c.y;
    }
    // A box larger than the screen still starts on it.
    EXPECT_EQ(ClampMessageBoxPosition(50, 50, QSize(2000, 1000), screen), QPoint(1, 1));
}

TEST(TimedMessageBox, DelayInMilliseconds) {
    struct Case {
        double seconds;
        std::optional<int> ms;
    };
    // Negative, NaN and infinite seconds give no delay, which means no timeout. Finite values
    // become milliseconds, and 1e12 s is capped at the largest int.
    const Case cases[] = {
        {-1, std::nullopt},
        {-0.5, std::nullopt},
        {std::nan(""), std::nullopt},
        {0, 0},
        {0.2, 200},
        {2, 2000},
        {32.767, 32767},
        {33, 33000},  // no 16-bit wrap-around
        {3600, 3600000},
        {1e12, std::numeric_limits<int>::max()},
        {std::numeric_limits<double>::infinity(), std::nullopt},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(MessageBoxDelay(c.seconds), c.ms) << c.seconds;
    }
}

TEST(TimedMessageBox, PressesTheDefaultButtonWhenTimeIsUp) {
    MessageBoxType type;
    type.icon = QMessageBox::Question;
    type.buttons = QMessageBox::Yes | QMessageBox::No;
    type.defaultButton = QMessageBox::No;
    QElapsedTimer clock;
    clock.start();
    // Passing -1, -1 leaves the position to the box. After 0.2 s the default No is pressed, and
    // the 150 ms floor allows for timer slack. Zero seconds also ends at once with the default,
    // now Yes.
    EXPECT_EQ(TimedMessageBox(nullptr, "text", "caption", type, -1, -1, 0.2), QMessageBox::No);
    EXPECT_GE(clock.elapsed(), 150);
    type.defaultButton = QMessageBox::Yes;
    EXPECT_EQ(TimedMessageBox(nullptr, "text", "caption", type, -1, -1, 0), QMessageBox::Yes);
}

TEST(TimedMessageBox, PositionedBoxIsClampedAndOnTop) {
    QPoint seenAt;
    QPoint expected;
    bool onTop = false;
    WhenModalShows([&](QWidget* box) {
        // Waiting 50 ms lets the box settle before its frame is read. The expected corner is then
        // computed from the box's real frame and screen size.
        QTimer::singleShot(50, box, [&, box] {
            seenAt = box->frameGeometry().topLeft();
            expected = ClampMessageBoxPosition(5000, 5000, box->frameGeometry().size(),
                                               box->screen()->geometry().size());
            onTop = box->windowFlags().testFlag(Qt::WindowStaysOnTopHint);
            static_cast<QMessageBox*>(box)->button(QMessageBox::Ok)->click();
        });
    });
    // The final -1 gives no timeout, so only the click ends the call.
    TimedMessageBox(nullptr, "text", "placed", MessageBoxType(), 5000, 5000, -1);
    EXPECT_TRUE(onTop);
    EXPECT_EQ(seenAt, expected);
    // An x above 1 shows the clamp placed the box near the far edge rather than at its lower
    // bound.
    EXPECT_GT(expected.x(), 1);
}

TEST(TimedMessageBox, StaysOpenWithoutTimeout) {
    bool sawIt = false;
    WhenModalShows([&](QWidget* box) {
        // Still visible after 300 ms shows that leaving out the delay argument sets no timeout.
        QTimer::singleShot(300, box, [&, box] {
            sawIt = box->isVisible();
            static_cast<QMessageBox*>(box)->button(QMessageBox::Cancel)->click();
        });
    });
    MessageBoxType type;
    type.buttons = QMessageBox::Ok | QMessageBox::Cancel;
    EXPECT_EQ(TimedMessageBox(nullptr, "t", "c", type), QMessageBox::Cancel);
    EXPECT_TRUE(sawIt);
}

TEST(ErrorNotice, ClosesItselfAfterTwoSecondsWithTheNoteTitle) {
    Resources().Language(3);
    QMainWindow main;
    // The box is expected to come up with this window, named "frmPpal", as its parent.
    main.setObjectName("frmPpal");
    QString title;
    QWidget* parent = nullptr;
    // The callback only reads and clicks nothing, so the return after about two seconds must come
    // from the box closing itself.
    WhenModalShows([&](QWidget* box) {
        title = box->windowTitle();
        parent = box->parentWidget();
    });
    QElapsedTimer clock;
    clock.start();
    ErrorNotice("Something failed");
    const qint64 elapsed = clock.elapsed();
    // The 1990 ms floor allows for timer rounding; the 10 s ceiling fails the test if the box
    // never closes.
    EXPECT_GE(elapsed, 1990);
    EXPECT_LT(elapsed, 10000);
    EXPECT_EQ(parent, &main);
    // The title is checked only if language 3 really took effect.
    if (Resources().Language() == 3) {
        EXPECT_EQ(title, "Note...");
    }
    Resources().Language(0);
}

TEST(NotAvailableNotice, ShowsTextsFiftyEightAndFiftyNine) {
    Resources().Language(3);
    QString title;
    QString text;
    WhenModalShows([&](QWidget* box) {
        auto* message = static_cast<QMessageBox*>(box);
        title = message->windowTitle();
        text = message->text();
        message->button(QMessageBox::Ok)->click();
    });
    NotAvailableNotice();
    EXPECT_EQ(title, GetText(59));
    EXPECT_EQ(text, GetText(58));
    Resources().Language(0);
}

// Arms a callback that types into the txtRespuesta field and clicks the named button. When title
// or shown is given, it first receives the dialog's title or the text selected before typing.
void AnswerInput(const QString& typed, const char* button, QString* title = nullptr,
                 QString* shown = nullptr) {
    WhenModalShows([=](QWidget* dialog) {
        auto* box = dialog->findChild<QLineEdit*>("txtRespuesta");
        if (title != nullptr) {
            *title = dialog->windowTitle();
        }
        if (shown != nullptr) {
            *shown = box->selectedText();
        }
        box->setText(typed);
        dialog->findChild<QPushButton*>(button)->click();
    });
}

TEST(InputText, AnswerEmptyAnswerAndCancel) {
    QString title;
    QString selected;
    AnswerInput("My project", "btnAceptar", &title, &selected);
    EXPECT_EQ(InputText("Enter a name", "Project name", "old name"), "My project");
    EXPECT_EQ(title, "Project name");
    // The initial text comes up selected, so anything typed replaces it.
    EXPECT_EQ(selected, "old name");

    AnswerInput("", "btnAceptar");
    const QString empty = InputText("p", "t", "x");
    EXPECT_EQ(empty, "");
    // An accepted empty answer is "", which differs from the cancel marker, a one-character string
    // holding QChar(0). This lets callers tell the two cases apart.
    EXPECT_NE(empty, InputCancelled());

    AnswerInput("typed", "btnCancelar");
    EXPECT_EQ(InputText("p", "t", ""), InputCancelled());
    EXPECT_EQ(InputCancelled().size(), 1);
    EXPECT_EQ(InputCancelled()[0], QChar(0));

    // With an empty title argument, the dialog takes the application display name.
    QApplication::setApplicationDisplayName("Korvalen");
    AnswerInput("x", "btnAceptar", &title);
    InputText("p", "", "");
    EXPECT_EQ(title, "Korvalen");
}

TEST(InputText, DialogHasNoCloseBoxAndTranslatedButtons) {
    Resources().Language(3);
    frmInput dialog;
    // There is no close box, so only the two buttons end the dialog.
    EXPECT_FALSE(dialog.windowFlags().testFlag(Qt::WindowCloseButtonHint));
    auto* accept = dialog.findChild<QPushButton*>("btnAceptar");
    ASSERT_NE(accept, nullptr);
    EXPECT_TRUE(accept->isDefault());
    if (Resources().Language() == 3) {
        EXPECT_EQ(accept->text(), "&Accept");
        EXPECT_EQ(dialog.findChild<QPushButton*>("btnCancelar")->text(), "&Cancel");
    }
    Resources().Language(0);
}

TEST(FormUtils, SelectByItemDataAndText) {
    QComboBox combo;
    combo.addItem("Roads", 10);
    combo.addItem("Rivers", 20);
    combo.addItem("rivers 2", 30);
    combo.setCurrentIndex(0);
    EXPECT_TRUE(SelectByItemData(&combo, 20));
    EXPECT_EQ(combo.currentIndex(), 1);
    // A failed search leaves the current index where it was.
    EXPECT_FALSE(SelectByItemData(&combo, 99));
    EXPECT_EQ(combo.currentIndex(), 1);
    // Matching ignores case, and the first matching item wins: "Rivers" at 1, not "rivers 2".
    EXPECT_TRUE(SelectByText(&combo, "RIV"));
    EXPECT_EQ(combo.currentIndex(), 1);
    EXPECT_FALSE(SelectByText(&combo, "lakes"));
    EXPECT_EQ(combo.currentIndex(), 1);

    QListWidget list;
    for (const char* name : {"alpha", "Beta", "beta 2"}) {
        auto* item = new QListWidgetItem(name, &list);
        // The data is the name's length: alpha is 5, Beta 4 and "beta 2" 6, so data 6 selects row
        // 2.
        item->setData(Qt::UserRole, QString(name).size());
    }
    EXPECT_TRUE(SelectByText(&list, "be"));
    EXPECT_EQ(list.currentRow(), 1);
    EXPECT_TRUE(SelectByItemData(&list, 6));
    EXPECT_EQ(list.currentRow(), 2);
    EXPECT_FALSE(SelectByText(&list, "z"));
    EXPECT_FALSE(SelectByItemData(static_cast<QComboBox*>(nullptr), 1));
}

TEST(FormUtils, DropDownWidthRule) {
    // Cases: the widest item, 100, gives 124; a wider combo of 200 wins; 2000 is capped at 1024 −
    // 16; a nonzero third argument of 300 caps it instead; no items leaves the combo's own width.
    EXPECT_EQ(DropDownWidth({100, 40}, 50, 0, 1024), 124);
    EXPECT_EQ(DropDownWidth({100}, 200, 0, 1024), 200);   // never narrower than the combo
    EXPECT_EQ(DropDownWidth({2000}, 50, 0, 1024), 1008);  // screen width − 16
    EXPECT_EQ(DropDownWidth({2000}, 50, 300, 1024), 300);
    EXPECT_EQ(DropDownWidth({}, 80, 0, 1024), 80);
    QComboBox combo;
    combo.addItem(QString(80, 'W'));
    combo.resize(60, 20);
    // Eighty W's are wider than 400, so the limit applies, and it is set as the list view's
    // minimum width.
    const int width = FitDropDownWidth(&combo, 400);
    EXPECT_EQ(width, 400);
    EXPECT_EQ(combo.view()->minimumWidth(), 400);
}

TEST(FormUtils, TopmostSizeEdgeAndSelection) {
    QWidget window;
    window.setGeometry(100, 100, 200, 150);
    window.show();
    SetTopmost(&window, true);
    EXPECT_TRUE(window.windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    EXPECT_TRUE(window.isVisible());
    // Changing window flags hides a Qt widget, so these checks show that SetTopmost leaves the
    // window visible and its size unchanged.
    EXPECT_EQ(window.geometry().size(), QSize(200, 150));
    SetTopmost(&window, false);
    EXPECT_FALSE(window.windowFlags().testFlag(Qt::WindowStaysOnTopHint));

    // There are 1440 twips per inch, so 1440 twips at 96 dpi is 96 px, and 2880 twips at 120 dpi
    // is 240 px.
    EXPECT_EQ(TwipsToPixels(1440, 96), 96);
    EXPECT_EQ(TwipsToPixels(2880, 120), 240);
    SetWindowSize(&window, 1440 * 3, 1440 * 2);
    // The size is applied to the outer frame, converted at the window's own horizontal dpi.
    EXPECT_EQ(window.frameGeometry().width(), TwipsToPixels(1440 * 3, window.logicalDpiX()));

    QFrame frame;
    SetEdge(&frame, true);
    EXPECT_EQ(frame.frameShadow(), QFrame::Plain);
    SetEdge(&frame, false);
    EXPECT_EQ(frame.frameShadow(), QFrame::Sunken);

    QLineEdit edit("some text");
    SelectAllText(&edit);
    EXPECT_EQ(edit.selectedText(), "some text");
}

TEST(FormUtils, DownArrowOpensTheComboList) {
    QWidget form;
    auto* combo = new QComboBox(&form);
    combo->addItems({"a", "b"});
    form.show();
    ExtendedComboUI(&form);
    ExtendedComboUI(&form);  // a second call adds nothing
    QKeyEvent down(QEvent::KeyPress, Qt::Key_Down, Qt::NoModifier);
    // Down opens the popup instead of stepping to "b", so the current index stays 0.
    QApplication::sendEvent(combo, &down);
    EXPECT_TRUE(combo->view()->isVisible());
    EXPECT_EQ(combo->currentIndex(), 0);
    // Closes the popup so it does not outlive the test.
    combo->hidePopup();
}

}  // namespace
