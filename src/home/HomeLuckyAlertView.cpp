/*
 * Shows a full-window dimmed cover that holds a LuckyAlertContentView card. The constructor sizes
 * the cover to the main screen, places the card, and sets the cover's opacity to 0. showAlertView
 * moves the cover into the key window and fades it in. The card's confirm callback hides the cover
 * and schedules its deletion, and the card is created lazily through theContentView.
 */
#include "HomeLuckyAlertView.h"

#include "HomeStyle.h"
#include "LuckyAlertContentView.h"

#include "platform/Animation.h"
#include "platform/Screen.h"
#include "platform/Window.h"

#include <QMouseEvent>

namespace {
constexpr double kCardLeft = 45;
constexpr double kCardTopAt568 = 177;
constexpr double kCardHeight = 216;
constexpr int kCardRadius = 10;
} // namespace

HomeLuckyAlertView::HomeLuckyAlertView(QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("homeLuckyAlertView"));
    const QSize screen = Screen::mainScreen()->size();
    setGeometry(QRect(QPoint(0, 0), screen));
    HomeStyle::setBackgroundColor(this, QColor(0, 0, 0, 128));
    LuckyAlertContentView *card = theContentView();
    card->setParent(this);
    // The card becomes the cover's delegate, so its confirm tap reaches theConfirmButtonOnclick
    // here.
    card->setGeometry(contentFrameForScreen(QSizeF(screen)).toRect());
    HomeStyle::clipToRoundedRect(card, kCardRadius);
    card->setDelegate(this);
    // The card fades in with the cover: one opacity for both.
    Animation::animate(0)->setOpacity(this, 0)->start();
}

QRectF HomeLuckyAlertView::contentFrameForScreen(const QSizeF &screen)
{
    // The card's top scales with screen height from 177 at a height of 568: a 667-high screen puts
    // it at 667 / 568 × 177 ≈ 207.8. Its side margins are 45 points.
    return QRectF(kCardLeft, screen.height() / 568.0 * kCardTopAt568, screen.width() - 2 * kCardLeft, kCardHeight);
}

LuckyAlertContentView *HomeLuckyAlertView::theContentView()
{
    if (!m_theContentView) {
        m_theContentView = new LuckyAlertContentView(this);
        m_theContentView->setObjectName(QStringLiteral("theContentView"));
    }
    return m_theContentView;
}

void HomeLuckyAlertView::showAlertView(int level, int tickets)
{
    // The level and ticket count go to the card before the cover is shown, so the fade-in already
    // shows them.
    theContentView()->setTheLevel(level);
    theContentView()->setTickets(tickets);
    showAlertView();
}

void HomeLuckyAlertView::showAlertView()
{
    Window *window = Screen::mainScreen()->keyWindow();
    // Without a key window, the cover deletes itself instead of showing.
    if (!window) {
        deleteLater();
        return;
    }
    setParent(window);
    // Refits the cover to the window, which may differ from the screen size used in the
    // constructor.
    setGeometry(window->rect());
    show();
    raise();
    // The guarded pointer lets the completion detect that the cover was deleted before the fade
    // finished.
    QPointer<HomeLuckyAlertView> self(this);
    Animation::animate(kFadeSeconds, Animation::Curve::EaseInOut)
        ->setOpacity(this, 1)
        ->setCompletion([self](bool) {
            // Faded in: drawn directly again, without the effect's offscreen pass.
            if (self)
                self->setGraphicsEffect(nullptr);
        })
        ->start();
}

void HomeLuckyAlertView::hideAlertView()
{
    hide();
    setParent(nullptr);
    // Deletion is deferred so the confirm callback that led here can return before the object is
    // destroyed.
    deleteLater();
}

void HomeLuckyAlertView::theConfirmButtonOnclick()
{
    hideAlertView();
    m_theContentView = nullptr;
}

void HomeLuckyAlertView::mousePressEvent(QMouseEvent *event)
{
    // Taps on the dimmed area do nothing, and nothing below sees them.
    event->accept();
}
