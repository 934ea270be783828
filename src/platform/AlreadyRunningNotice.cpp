#include "AlreadyRunningNotice.h"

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
    layout->setContentsMargins(0, 20, 0, 0);
    layout->setSpacing(4);
    for (const auto &[text, style] : {std::pair{kTitle, "QLabel{color:black;font-size:17px;font-weight:bold}"},
                                      std::pair{kMessage, "QLabel{color:black;font-size:13px}"}}) {
        auto *label = new Label(QString::fromUtf8(text), this);
        label->setAlignment(Qt::AlignCenter);
        label->setWordWrap(true);
        label->setStyleSheet(QLatin1String(style));
        label->setContentsMargins(16, 0, 16, 0);
        layout->addWidget(label);
    }
    layout->addSpacing(16);
    auto *button = new QPushButton(QString::fromUtf8(kDismissTitle), this);
    button->setObjectName(QStringLiteral("alreadyRunningNoticeButton"));
    button->setFixedHeight(AlertView::kButtonHeight);
    button->setFocusPolicy(Qt::NoFocus);
    button->setStyleSheet(QStringLiteral("QPushButton{border:none;border-top:1px solid rgb(219,219,224);"
                                         "background:transparent;color:rgb(0,122,255);font-size:17px}"
                                         "QPushButton:pressed{background:rgb(230,230,235)}"));
    connect(button, &QPushButton::clicked, this, &QWidget::close);
    layout->addWidget(button);
    setFixedHeight(layout->hasHeightForWidth() ? layout->heightForWidth(AlertView::kWidth) : sizeHint().height());
    if (const QScreen *screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());

    QTimer::singleShot(showMs, this, &QWidget::close);
}

void AlreadyRunningNotice::mouseReleaseEvent(QMouseEvent *event)
{
    event->accept();
    close();
}
