/*
 * Builds the standalone notice: a fixed-width white window whose vertical layout stacks the title,
 * the message and one button. It uses AlertView's sizes and AlertStyle's margins and style sheets.
 * It sizes itself once and centres on the primary screen. It closes on the button, on any release
 * over it, or when its timer fires.
 */
#include "AlreadyRunningNotice.h"

#include "AlertStyle.h"
#include "AlertView.h"
#include "Label.h"
#include "PhoneLook.h"

#include <QGuiApplication>
#include <QMouseEvent>
#include <QPushButton>
#include <QScreen>
#include <QTimer>
#include <QVBoxLayout>

#include <utility>

AlreadyRunningNotice::AlreadyRunningNotice(int showMs)
    : QWidget(nullptr)
{
    PhoneLook::install(); // the phone's font and style, as the client's own window has them
    setObjectName(QStringLiteral("alreadyRunningNotice"));
    setWindowTitle(QStringLiteral("member-client"));
    setAttribute(Qt::WA_StyledBackground);
    setStyleSheet(QStringLiteral("#alreadyRunningNotice{background:white}"));
    setFixedWidth(AlertView::kWidth);

    // The alert's panel: a bold title, the message, one button under a hairline.
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, AlertStyle::kTopMargin, 0, 0);
    layout->setSpacing(AlertStyle::kGap);
    // The labels take the side margins as contents margins, since the layout itself has none at
    // the sides.
    for (const auto &[text, style] :
         {std::pair{kTitle, AlertStyle::kTitle}, std::pair{kMessage, AlertStyle::kMessage}}) {
        auto *label = new Label(QString::fromUtf8(text), this);
        label->setAlignment(Qt::AlignCenter);
        label->setWordWrap(true);
        label->setStyleSheet(QLatin1String(style));
        label->setContentsMargins(AlertStyle::kMargin, 0, AlertStyle::kMargin, 0);
        layout->addWidget(label);
    }
    layout->addSpacing(AlertStyle::kTopMargin - AlertStyle::kGap);
    auto *button = new QPushButton(QString::fromUtf8(kDismissTitle), this);
    button->setObjectName(QStringLiteral("alreadyRunningNoticeButton"));
    button->setFixedHeight(AlertView::kButtonHeight);
    button->setFocusPolicy(Qt::NoFocus);
    button->setStyleSheet(QLatin1String(AlertStyle::kButton));
    connect(button, &QPushButton::clicked, this, &QWidget::close);
    layout->addWidget(button);
    // The labels wrap, so the height comes from the layout's height for the fixed width when it
    // has one.
    setFixedHeight(layout->hasHeightForWidth() ? layout->heightForWidth(AlertView::kWidth) : sizeHint().height());
    if (const QScreen *screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());

    // The timer belongs to this widget, so it does not fire after the notice is destroyed.
    QTimer::singleShot(showMs, this, &QWidget::close);
}

void AlreadyRunningNotice::mouseReleaseEvent(QMouseEvent *event)
{
    event->accept();
    close();
}
