/*
 * Scrollable form for one evaluation: a white bordered card with the other member's head image,
 * name and formatted phone, a hairline, and a text box limited to kMaxWords, followed by a submit
 * button. The constructor builds the widgets, then fills them from an order model that may be a
 * payout or a harvest list model, keeping its order and member ids for sending. Typing turns the
 * button on or off through textViewHappenChanged, and a click checks the length and hands the text
 * and ids to the delegate. layoutForm sets every geometry from the screen width and the text box's
 * current height.
 */
#include "OrderEvaluationAddView.h"

#include "DisputesStyle.h"
#include "FormBoxView.h"
#include "OrderEvaluationAddViewDelegate.h"

#include "extensions/ImageViewCache.h"
#include "extensions/KXString.h"
#include "network/OrderDivisionForHarvestListModel.h"
#include "network/OrderDivisionForPayoutListModel.h"
#include "platform/Screen.h"
#include "ui/HUD.h"

#include <QLabel>
#include <QPushButton>

namespace {
const QString kOrderEvaluationAddViewLimitMessage = QStringLiteral("您最多只能输入30个字");
constexpr int kOrderEvaluationAddViewHeadSize = 40;

int evaluationScreenWidth()
{
    return Screen::mainScreen()->size().width();
}
} // namespace

OrderEvaluationAddView::OrderEvaluationAddView(const Marlo *orderModel, const QString &orderType, QWidget *parent)
    : ScrollView(parent)
    , m_orderType(orderType)
{
    setFrameShape(QFrame::NoFrame);
    // The content is exactly the screen width, so only vertical scrolling is needed.
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    DisputesStyle::setBackgroundColor(this, DisputesStyle::kPageBackground);
    DisputesStyle::setBackgroundColor(viewport(), DisputesStyle::kPageBackground);
    initialViews();
    fillFromModel(orderModel);
}

OrderEvaluationAddView::~OrderEvaluationAddView() = default;

void OrderEvaluationAddView::initialViews()
{
    const int W = evaluationScreenWidth();
    // No parent yet; setWidget below gives it to the scroll area.
    m_container = new QWidget;
    m_container->setObjectName(QStringLiteral("evaluationContainer"));
    DisputesStyle::setBackgroundColor(m_container, DisputesStyle::kPageBackground);
    m_card = new FormBoxView(Qt::white, m_container);
    m_card->setObjectName(QStringLiteral("evaluationCard"));
    m_card->setBorderColor(DisputesStyle::kHairline);
    m_headerImageView = DisputesStyle::createHeadImageView(m_card, kOrderEvaluationAddViewHeadSize);
    m_headerImageView->setObjectName(QStringLiteral("headerImageView"));
    m_nameLabel = DisputesStyle::createLabel(m_card, QStringLiteral("会员(000000)"), 15);
    m_nameLabel->setObjectName(QStringLiteral("nameLabel"));
    m_phoneLabel = DisputesStyle::createLabel(m_card, QStringLiteral("000-0000-0000"), 14,
                                                 DisputesStyle::kPhone);
    m_phoneLabel->setObjectName(QStringLiteral("phoneLabel"));
    m_separator = new QWidget(m_card);
    QColor hairline = DisputesStyle::kHairline;
    hairline.setAlphaF(0.5);
    DisputesStyle::setBackgroundColor(m_separator, hairline);
    // Exact match: only "payout" gets the sharing placeholder; harvest, an empty type or any other
    // value gets the harvest one.
    const QString placeholder = m_orderType == QLatin1String("payout")
                                    ? QStringLiteral("谈谈您对本次分享的评价，最多30个字")
                                    : QStringLiteral("谈谈您对本次收获的评价，最多30个字");
    // Starts W - 16 wide by 80; layoutForm later gives it cardWidth - 18, which is the same W -
    // 16.
    m_messageTextView = new CMTextView(placeholder, QSizeF(W - 16, 80), kMaxWords, m_card);
    m_messageTextView->setObjectName(QStringLiteral("messageTextView"));
    m_messageTextView->setRemarkText(kOrderEvaluationAddViewLimitMessage);
    m_messageTextView->setDelegate(this);
    // When the text box grows, the card and the button below it move down.
    connect(m_messageTextView, &CMTextView::heightConstraintChanged, this, [this] { layoutForm(); });
    // A child of the container, not of the card, so it sits under the card.
    m_sendButton = DisputesStyle::createSubmitButton(m_container, QStringLiteral("发布评价"));
    m_sendButton->setObjectName(QStringLiteral("sendButton"));
    connect(m_sendButton, &QPushButton::clicked, this, &OrderEvaluationAddView::sendEvaluationClick);
    setWidget(m_container);
    // Laid out once now so the container has a size before the first resize.
    layoutForm();
}

void OrderEvaluationAddView::fillFromModel(const Marlo *orderModel)
{
    // A generic lambda, so the same code reads both model types through their shared field names.
    auto fill = [this](const auto &order) {
        ImageViewCache::imageCache(m_headerImageView, order.headImagePath, DisputesStyle::kDefaultHead);
        m_nameLabel->setText(QStringLiteral("%1(%2)").arg(KXString::isolated(order.realName), KXString::isolated(order.loginCode)));
        m_phoneLabel->setText(KXString::formatToPhone(order.phoneNumber));
        m_orderId = order.tableId;
        m_memberId = order.memberId;
    };
    // A null model, or one of neither type, leaves the sample texts and empty ids, and those empty
    // ids are what a send passes on.
    if (const auto *payout = dynamic_cast<const OrderDivisionForPayoutListModel *>(orderModel))
        fill(*payout);
    else if (const auto *harvest = dynamic_cast<const OrderDivisionForHarvestListModel *>(orderModel))
        fill(*harvest);
}

void OrderEvaluationAddView::setMDelegate(OrderEvaluationAddViewDelegate *delegate)
{
    m_delegate = delegate;
    // Null when the delegate is not a QObject; mDelegate() then returns null, as it also does once
    // that QObject is gone.
    m_delegateObject = dynamic_cast<QObject *>(delegate);
}

OrderEvaluationAddViewDelegate *OrderEvaluationAddView::mDelegate() const
{
    return m_delegateObject ? m_delegate : nullptr;
}

void OrderEvaluationAddView::textViewHappenChanged(bool haveText)
{
    // The button is enabled only while the text box holds text.
    DisputesStyle::setSubmitButtonEnabled(m_sendButton, haveText);
}

void OrderEvaluationAddView::sendEvaluationClick()
{
    TextView *textView = m_messageTextView->contentTextView();
    // The keyboard is dismissed first, even when the length check below then stops the send.
    textView->resignFirstResponder();
    const QString text = textView->text();
    // Measured in QString units; a text of exactly kMaxWords passes, and one unit more shows the
    // limit toast and sends nothing.
    if (text.size() > kMaxWords) {
        HUD::showToastMessage(static_cast<QWidget *>(this), kOrderEvaluationAddViewLimitMessage);
        return;
    }
    // With no delegate, or one whose QObject is gone, the click only dismisses the keyboard.
    if (OrderEvaluationAddViewDelegate *target = mDelegate())
        target->sendEvaluationWithContent(text, m_orderId, m_memberId);
}

void OrderEvaluationAddView::resizeEvent(QResizeEvent *event)
{
    ScrollView::resizeEvent(event);
    layoutForm();
}

void OrderEvaluationAddView::layoutForm()
{
    const int W = evaluationScreenWidth();
    // Two wider than the screen; placed at x -1, the card runs one point past each side of the
    // W-wide container.
    const int cardWidth = W + 2;
    m_headerImageView->setGeometry(9, 11, kOrderEvaluationAddViewHeadSize, kOrderEvaluationAddViewHeadSize);
    const int textLeft = 9 + kOrderEvaluationAddViewHeadSize + 10;
    const int nameWidth = m_nameLabel->text().isEmpty() ? 0 : m_nameLabel->sizeHint().width();
    // Text column at 9 + 40 + 10 = 59. The name's top is 15 and its width is capped at cardWidth -
    // 64, i.e. W - 62.
    m_nameLabel->setGeometry(textLeft, 31 - 9 - 7, qMin(nameWidth, qMax(0, cardWidth - 5 - textLeft)), 15);
    m_phoneLabel->setGeometry(textLeft, 31 + 11 - 7, 105, 14);
    // 11 + 40 + 10 = 61, right under the head image's bottom margin.
    const int separatorTop = 11 + kOrderEvaluationAddViewHeadSize + 10;
    m_separator->setGeometry(0, separatorTop, cardWidth, 1);
    const int textTop = separatorTop + 1 + 10;
    // Never below 80; e.g. a height constraint of 60 gives 80, and 95.4 rounds to 95.
    const int textHeight = qRound(qMax(80.0, m_messageTextView->heightConstraint()));
    m_messageTextView->setGeometry(9, textTop, cardWidth - 18, textHeight);
    // At the least 72 + 80 + 10 = 162.
    const int cardHeight = textTop + textHeight + 10;
    // The card starts 7 below the top of the scroll content.
    m_card->setGeometry(-1, 7, cardWidth, cardHeight);
    // e.g. 7 + 162 + 13 = 182; the container is then 182 + 37 + 13 = 232 high, so the scroll range
    // follows the card.
    const int buttonTop = 7 + cardHeight + 13;
    m_sendButton->setGeometry(12, buttonTop, W - 24, 37);
    m_container->resize(W, buttonTop + 37 + 13);
}
