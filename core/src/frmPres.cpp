/*
 * Builds a frameless dialog with the logo, the product name, the version and several labels that
 * carry only a text number in their `Tag` property; `TranslateForm` runs once all of them exist.
 * The same dialog serves two purposes: with `asSplash` set, the close button is hidden, and
 * otherwise it is the about box that `ShowAboutBox` runs through a `UserInteraction`. The event
 * filter on the mail label turns a mouse release into a `mailto:` request to the shell.
 */
#include "core/frmPres.h"
#include "foundation/UserInteraction.h"

#include <QApplication>
#include <QEvent>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPixmap>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>

#include "foundation/AppShell.h"
#include "foundation/SystemUtils.h"
#include "foundation/Texts.h"
#include "foundation/TranslateForm.h"

namespace korvalen {

namespace {
QLabel* TaggedLabel(QWidget* parent, const char* name, int textId) {
    auto* label = new QLabel(parent);
    label->setObjectName(QString::fromLatin1(name));
    // The text number is stored as a string in `Tag`; the label's text is not set here.
    label->setProperty("Tag", QString::number(textId));
    label->setWordWrap(true);
    return label;
}

QCursor HandCursor() {
    const QImage cursor = PictureImage(20, 2);
    if (cursor.isNull()) {
        // A null picture falls back to Qt's pointing hand.
        return QCursor(Qt::PointingHandCursor);
    }
    return QCursor(QPixmap::fromImage(cursor));
}
}  // namespace

frmPres::frmPres(bool asSplash, QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("frmPres"));
    setWindowFlags(Qt::Dialog | Qt::FramelessWindowHint | Qt::Tool);
    // `ShowAboutBox` creates the dialog on the stack, so closing must not delete it.
    setAttribute(Qt::WA_DeleteOnClose, false);
    auto* frame = new QVBoxLayout(this);
    auto* top = new QHBoxLayout();
    auto* logo = new QLabel(this);
    logo->setObjectName(QStringLiteral("picLogo"));
    logo->setPixmap(QPixmap::fromImage(PictureImage(22, 0)));
    top->addWidget(logo, 0, Qt::AlignTop);
    auto* texts = new QVBoxLayout();
    auto* product = new QLabel(this);
    product->setObjectName(QStringLiteral("lblProductName"));
    QFont big = product->font();
    // The product name is 1.6 times the default size and bold; for example, 9 pt becomes 14.4 pt.
    big.setPointSizeF(big.pointSizeF() * 1.6);
    big.setBold(true);
    product->setFont(big);
    product->setText(GetText(4, VersionMajor(), VersionMinor()) + QStringLiteral(" LT"));
    auto* version = new QLabel(this);
    version->setObjectName(QStringLiteral("lblVersion"));
    version->setText(GetText(1310, VersionMajor(), VersionMinor(), VersionRevision()));
    texts->addWidget(product);
    texts->addWidget(version);
    texts->addWidget(TaggedLabel(this, "lblCopyright", 6));
    texts->addWidget(TaggedLabel(this, "lblCompany", 7));
    lblMailTo_ = TaggedLabel(this, "lblMailTo", 8);
    QFont underlined = lblMailTo_->font();
    underlined.setUnderline(true);
    lblMailTo_->setFont(underlined);
    lblMailTo_->setCursor(HandCursor());
    lblMailTo_->installEventFilter(this);
    texts->addWidget(lblMailTo_);
    top->addLayout(texts, 1);
    frame->addLayout(top);
    frame->addWidget(TaggedLabel(this, "lblWarning", 1311));
    btnTancar_ = new QPushButton(this);
    btnTancar_->setObjectName(QStringLiteral("btnTancar"));
    btnTancar_->setProperty("Tag", QStringLiteral("1312"));
    btnTancar_->setDefault(true);
    connect(btnTancar_, &QPushButton::clicked, this, &QDialog::accept);
    frame->addWidget(btnTancar_, 0, Qt::AlignRight);
    btnTancar_->setVisible(!asSplash);
    TranslateForm(this);
    // The width is fixed first so that `adjustSize` computes the height of the wrapped labels.
    // Centring comes last, once `rect()` has its final size.
    setFixedWidth(460);
    adjustSize();
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        move(screen->availableGeometry().center() - rect().center());
    }
}

bool frmPres::eventFilter(QObject* watched, QEvent* event) {
    // A release on the mail label opens a `mailto:` link with the label's current text and
    // consumes the event; every other event goes on to `QDialog`.
    if (watched == lblMailTo_ && event->type() == QEvent::MouseButtonRelease) {
        ShellOpen(QStringLiteral("mailto:") + lblMailTo_->text());
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

void ShowAboutBox(UserInteraction& interaction, QWidget* owner) {
    frmPres box(false, owner);
    interaction.Exec(box);
}

}  // namespace korvalen
