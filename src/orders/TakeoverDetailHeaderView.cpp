/*
 * Shows a taken-over order's state as a coloured banner. changeTheState picks a text and two
 * colours from a nine-entry table indexed by the state minus one. A flat button over the whole
 * banner forwards a tap to the delegate. The delegate is kept as a raw pointer beside a QPointer
 * to the same object, so a destroyed delegate reads as none. layoutTitle recentres the label after
 * each text change and each resize.
 */
#include "TakeoverDetailHeaderView.h"

#include "platform/Label.h"

#include "TakeoverDetailHeaderViewDelegate.h"
#include "TakeoverDetailStyle.h"

#include "extensions/KXString.h"

#include <QLabel>
#include <QPushButton>

#include <array>
#include <optional>

namespace {

// One state's banner text with its foreground and background colours.
struct BannerLook
{
    const char16_t *text;
    QColor textColor;
    QColor background;
};

// States 1 to 9; state 4 (cancelled) has no look of its own.
const std::array<std::optional<BannerLook>, 9> &bannerLooks()
{
    using namespace TakeoverDetailStyle;
    // Built once on first call; entry i serves state i + 1.
    static const std::array<std::optional<BannerLook>, 9> looks = {
        BannerLook{u"等待分享方确定 >", kWaitingText, kWaitingBackground},
        BannerLook{u"等待收获方批准 >", kWaitingText, kWaitingBackground},
        BannerLook{u"订单完成 >", Qt::white, kCompletedBackground},
        std::nullopt,
        BannerLook{u"客服处理中，查看凭证 >", Qt::white, kDisputeBackground},
        BannerLook{u"分享方举报，查看凭证 >", Qt::white, kDisputeBackground},
        BannerLook{u"收获方举报，查看凭证 >", Qt::white, kDisputeBackground},
        BannerLook{u"分享方申诉，查看凭证 >", Qt::white, kDisputeBackground},
        BannerLook{u"收获方申诉，查看凭证 >", Qt::white, kDisputeBackground},
    };
    return looks;
}

} // namespace

TakeoverDetailHeaderView::TakeoverDetailHeaderView(QWidget *parent)
    : QWidget(parent)
{
    TakeoverDetailStyle::setBackgroundColor(this, TakeoverDetailStyle::kPageBackground);
    m_titleLabel = new Label(this);
    m_titleLabel->setObjectName(QStringLiteral("titleLabel"));
    m_titleLabel->setTextFormat(Qt::PlainText);
    m_titleLabel->setFont(KXString::systemFontOfSize(14));
    m_titleLabel->setAlignment(Qt::AlignCenter);
    TakeoverDetailStyle::setTextColor(m_titleLabel, Qt::black);

    m_checkButton = new QPushButton(this);
    m_checkButton->setObjectName(QStringLiteral("checkButton"));
    m_checkButton->setFlat(true);
    m_checkButton->setFocusPolicy(Qt::NoFocus);
    m_checkButton->setStyleSheet(QStringLiteral("QPushButton { border: none; background: transparent; }"));
    connect(m_checkButton, &QPushButton::clicked, this, &TakeoverDetailHeaderView::checkOrderDetailOnClick);
    layoutTitle();
}

void TakeoverDetailHeaderView::changeTheState(quint64 state)
{
    const auto &looks = bannerLooks();
    // State 0, state 4 and anything above 9 get no look; state 3, for example, reads looks[2], the
    // completed look.
    const std::optional<BannerLook> look = (state >= 1 && state <= looks.size()) ? looks[state - 1] : std::nullopt;
    if (look) {
        m_titleLabel->setText(QString::fromUtf16(look->text));
        TakeoverDetailStyle::setTextColor(m_titleLabel, look->textColor);
        TakeoverDetailStyle::setBackgroundColor(this, look->background);
    } else {
        // Left as it was, the banner would go on showing a state the order no longer has.
        m_titleLabel->clear();
        TakeoverDetailStyle::setTextColor(m_titleLabel, Qt::black);
        TakeoverDetailStyle::setBackgroundColor(this, TakeoverDetailStyle::kPageBackground);
    }
    // The text width changed, so the label is centred again.
    layoutTitle();
}

QColor TakeoverDetailHeaderView::backgroundColor() const
{
    return palette().color(QPalette::Window);
}

QColor TakeoverDetailHeaderView::textColor() const
{
    return m_titleLabel->palette().color(QPalette::WindowText);
}

void TakeoverDetailHeaderView::setDelegate(TakeoverDetailHeaderViewDelegate *delegate)
{
    m_delegate = delegate;
    // The cast finds the QObject behind the interface; a delegate that is no QObject leaves the
    // QPointer null, and delegate() then returns null.
    m_delegateObject = dynamic_cast<QObject *>(delegate);
}

TakeoverDetailHeaderViewDelegate *TakeoverDetailHeaderView::delegate() const
{
    // Null once the delegate object has been destroyed, so the raw pointer is not used past that
    // point.
    return m_delegateObject ? m_delegate : nullptr;
}

void TakeoverDetailHeaderView::checkOrderDetailOnClick()
{
    if (TakeoverDetailHeaderViewDelegate *target = delegate())
        target->checkOrderDetail();
}

void TakeoverDetailHeaderView::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    layoutTitle();
}

void TakeoverDetailHeaderView::layoutTitle()
{
    // An empty label gets zero width rather than its size hint.
    const int textWidth = m_titleLabel->text().isEmpty() ? 0 : m_titleLabel->sizeHint().width();
    const int labelWidth = qMin(textWidth, width());
    // The label is 15 high, centred both ways and no wider than the banner; a 120-wide text in a
    // 375 by 37 banner lands at x 127, y 11.
    m_titleLabel->setGeometry((width() - labelWidth) / 2, qRound((height() - 15) / 2.0), labelWidth, 15);
    // The button covers the whole banner and is raised above the label, so a tap anywhere reaches
    // it.
    m_checkButton->setGeometry(rect());
    m_checkButton->raise();
}
