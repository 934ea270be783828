/*
 * Lays out three equal-width buttons across the bar and an underline under the chosen one. A tap
 * moves the underline with an animation, selects only the tapped button and reports its index (0
 * pay, 1 gain, 2 takeover) to the delegate. The bar filters each button's input so that, while
 * interaction is off, presses and releases never reach them. The delegate is kept both as its
 * interface pointer and as a QPointer to its QObject, so a destroyed delegate stops receiving
 * calls.
 */
#include "AccountManagerHeaderBar.h"

#include "AccountHeaderBarButton.h"
#include "AccountManagerHeaderBarDelegate.h"
#include "AccountStyle.h"

#include "platform/Animation.h"

#include <QEvent>

AccountManagerHeaderBar::AccountManagerHeaderBar(QWidget *parent)
    : QWidget(parent)
    , m_lineHeight(AccountStyle::kUnderlineHeight)
{
    initializeViews();
}

void AccountManagerHeaderBar::initializeViews()
{
    setObjectName(QStringLiteral("theHeaderBar"));
    AccountStyle::setBackgroundColor(this, Qt::white);
    m_thePayButton = new AccountHeaderBarButton(QStringLiteral("我的分享"), this);
    m_theGainButton = new AccountHeaderBarButton(QStringLiteral("我的收获"), this);
    m_theTakeOverButton = new AccountHeaderBarButton(QStringLiteral("接管信息"), this);
    // Each lambda passes its own button; a selected button never emits clicked because hitButton
    // rejects it.
    connect(m_thePayButton, &QAbstractButton::clicked, this, [this] { thePayButtonDidOnclick(m_thePayButton); });
    connect(m_theGainButton, &QAbstractButton::clicked, this, [this] { theGainButtonDidOnclick(m_theGainButton); });
    connect(m_theTakeOverButton, &QAbstractButton::clicked, this,
            [this] { theTakeOverButtonDidOnclick(m_theTakeOverButton); });
    for (AccountHeaderBarButton *button : {m_thePayButton, m_theGainButton, m_theTakeOverButton})
        button->installEventFilter(this);

    m_theLineView = new QWidget(this);
    m_theLineView->setObjectName(QStringLiteral("theLineView"));
    AccountStyle::setBackgroundColor(m_theLineView, AccountStyle::kUnderline);
    // The underline starts under the pay button, matching the selection below and the controller's
    // first child.
    m_lineButton = m_thePayButton;

    m_thePayButton->setButtonSelected(true);
    m_theGainButton->setButtonSelected(false);
    m_theTakeOverButton->setButtonSelected(false);
    layoutButtons();
}

void AccountManagerHeaderBar::setDelegate(AccountManagerHeaderBarDelegate *delegate)
{
    m_delegate = delegate;
    // If the delegate is not a QObject, the cast gives null and delegate() then always returns
    // null, so taps go unreported.
    m_delegateObject = dynamic_cast<QObject *>(delegate);
}

AccountManagerHeaderBarDelegate *AccountManagerHeaderBar::delegate() const
{
    return m_delegateObject ? m_delegate : nullptr;
}

void AccountManagerHeaderBar::updateHeaderBarBadgeValue(int value, int type)
{
    switch (type) {
    case 0:
        m_thePayButton->updateBadgeValue(value);
        break;
    case 1:
        m_theGainButton->updateBadgeValue(value);
        break;
    case 2:
        m_theTakeOverButton->updateBadgeValue(value);
        break;
    default:
        break;
    }
}

void AccountManagerHeaderBar::thePayButtonDidOnclick(AccountHeaderBarButton *button)
{
    buttonDidOnclick(button, 0);
}

void AccountManagerHeaderBar::theGainButtonDidOnclick(AccountHeaderBarButton *button)
{
    buttonDidOnclick(button, 1);
}

void AccountManagerHeaderBar::theTakeOverButtonDidOnclick(AccountHeaderBarButton *button)
{
    buttonDidOnclick(button, 2);
}

void AccountManagerHeaderBar::buttonDidOnclick(AccountHeaderBarButton *button, int index)
{
    // The underline starts moving before the selection states change.
    updateBottomLineViewPosition(button);
    for (AccountHeaderBarButton *other : {m_thePayButton, m_theGainButton, m_theTakeOverButton}) {
        if (other != button)
            other->setButtonSelected(false);
    }
    button->setButtonSelected(true);
    if (AccountManagerHeaderBarDelegate *target = delegate())
        target->accountManagerHeaderBarDinOnclick(index);
}

void AccountManagerHeaderBar::updateBottomLineViewPosition(AccountHeaderBarButton *button)
{
    m_lineButton = button;
    // From the first tap on, the moved height is kept, so later layouts draw the underline at that
    // height too.
    m_lineHeight = AccountStyle::kMovedUnderlineHeight;
    Animation::animate(AccountStyle::kUnderlineDuration)
        ->setGeometry(m_theLineView, lineFrameUnder(button, m_lineHeight))
        ->start();
}

bool AccountManagerHeaderBar::eventFilter(QObject *watched, QEvent *event)
{
    // Only press, release, double-click and touch begin/end are swallowed; dropping releases as
    // well means a press made before disabling cannot complete into a click.
    if (!m_userInteractionEnabled) {
        switch (event->type()) {
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonRelease:
        case QEvent::MouseButtonDblClick:
        case QEvent::TouchBegin:
        case QEvent::TouchEnd:
            return true;
        default:
            break;
        }
    }
    return QWidget::eventFilter(watched, event);
}

void AccountManagerHeaderBar::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    layoutButtons();
}

QRect AccountManagerHeaderBar::lineFrameUnder(const AccountHeaderBarButton *button, int height) const
{
    const QRect under = button->geometry();
    // For example, a button at x 120 and 120 wide with an underline 40 wide gives x 120 + 40 =
    // 160, and the underline sits flush with the bar's bottom.
    return {under.x() + (under.width() - AccountStyle::kUnderlineWidth) / 2, this->height() - height,
            AccountStyle::kUnderlineWidth, height};
}

// Three equal widths side by side filling the bar.
void AccountManagerHeaderBar::layoutButtons()
{
    const int w = width();
    const int h = height();
    int x = 0;
    const QList<AccountHeaderBarButton *> buttons = {m_thePayButton, m_theGainButton, m_theTakeOverButton};
    for (int i = 0; i < buttons.size(); ++i) {
        // The integer edges absorb rounding: a width of 100 gives edges 33, 66 and 100, so the
        // widths are 33, 33 and 34.
        const int next = w * (i + 1) / 3;
        buttons[i]->setGeometry(x, 0, next - x, h);
        x = next;
    }
    // A resize snaps the underline under its current button with no animation.
    m_theLineView->setGeometry(lineFrameUnder(m_lineButton, m_lineHeight));
}
