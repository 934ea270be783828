/*
 * Builds the appeal form on top of DisputeFormView. The constructor passes the form's texts,
 * object names and spacings to the base. It then adds a report card to the base's column with a
 * head image, name, phone, a hint with an arrow, a rule and the reason line, all covered by one
 * flat button. loadUserInfoWith fills the card and keeps the order and member ids, and layoutForm
 * places the card from the screen width and starts the evidence part below it. A tap on the card
 * and a submitted text each reach the delegate only when one is set.
 */
#include "SubmitAppealView.h"

#include "platform/Label.h"

#include "DisputesStyle.h"
#include "FormBoxView.h"
#include "OrderReport.h"
#include "ReportReasonLabel.h"

#include "extensions/ImageViewCache.h"
#include "extensions/KXString.h"
#include "network/Marlo.h"

#include <QLabel>
#include <QPushButton>

namespace {
// Side of the square head image in points; layoutForm derives the text column, the rule's top and
// the reason line's top from it.
constexpr int kSubmitAppealViewHeadSize = 40;

// A text field of whichever order model it is; null when the model has none.
QString modelText(const Marlo *model, const char *key)
{
    // A null model and a missing key both give an empty string, so the ids stay empty rather than
    // failing.
    return model ? model->toDictionary().value(QLatin1String(key)).toString() : QString();
}
} // namespace

SubmitAppealView::SubmitAppealView(QWidget *parent)
    : DisputeFormView({.columnName = QStringLiteral("appealColumn"),
                       .caption = QStringLiteral("申诉理由"),
                       .placeholder = QStringLiteral("请描述您的申诉理由"),
                       .boxName = QStringLiteral("appealWhiteBox"),
                       .textViewName = QStringLiteral("appealReasonTextView"),
                       .buttonTitle = QStringLiteral("提交申诉"),
                       .buttonName = QStringLiteral("submitButton"),
                       .captionLeft = 14,
                       .textLeft = 13,
                       .captionToBox = 6,
                       .boxToButton = 14,
                       .bottomMargin = 14},
                      parent)
{
    // The card and everything on it are children of the base's column, so they move with the rest
    // of the form.
    m_card = new FormBoxView(DisputesStyle::kCard, column());
    m_card->setObjectName(QStringLiteral("reportCard"));
    m_card->setCornerRadius(5);
    m_headerImageView = DisputesStyle::createHeadImageView(m_card, kSubmitAppealViewHeadSize);
    m_headerImageView->setObjectName(QStringLiteral("headerImageView"));
    m_nameLabel = DisputesStyle::createLabel(m_card, QString(), 15, DisputesStyle::kCaption);
    m_nameLabel->setObjectName(QStringLiteral("nameLabel"));
    m_userPhoneLabel = DisputesStyle::createLabel(m_card, QString(), 14, DisputesStyle::kPhone);
    m_userPhoneLabel->setObjectName(QStringLiteral("userPhoneLabel"));
    m_arrowView = new Label(m_card);
    m_arrowView->setScaledContents(true);
    m_arrowView->setPixmap(QPixmap::fromImage(Images::named(QStringLiteral("account_arrow.png"))));
    m_hintLabel = DisputesStyle::createLabel(m_card, QStringLiteral("查看订单详情"), 12, DisputesStyle::kCaption);
    m_rule = new QWidget(m_card);
    // The card's rule colour at half opacity, for the one-point line between the header and the
    // reason.
    QColor rule = DisputesStyle::kCardRule;
    rule.setAlphaF(0.5);
    DisputesStyle::setBackgroundColor(m_rule, rule);
    m_reasonLabel = new ReportReasonLabel(m_card);
    m_reasonLabel->setObjectName(QStringLiteral("reasonLabel"));
    m_reasonLabel->setTextFont(KXString::systemFontOfSize(12));
    m_reasonLabel->setTextColor(DisputesStyle::kCaption);
    m_reasonLabel->setHighlightColor(DisputesStyle::kAccent);
    // Starts with the caption line built from an empty reason and explanation, with no highlight,
    // so the label has text and a height before any report arrives.
    const ReasonLine empty = reasonLine(QString(), QString());
    m_reasonLabel->setText(empty.text);
    // A transparent button over the whole card, raised in layoutForm, takes every tap on the card
    // and forwards it through checkOrderInfoClick.
    m_cardButton = new QPushButton(m_card);
    m_cardButton->setObjectName(QStringLiteral("cardButton"));
    m_cardButton->setFlat(true);
    m_cardButton->setFocusPolicy(Qt::NoFocus);
    m_cardButton->setStyleSheet(QStringLiteral("QPushButton { background: transparent; border: none; }"));
    connect(m_cardButton, &QPushButton::clicked, this, &SubmitAppealView::checkOrderInfoClick);
    // The evidence part is added before layoutForm, which ends by placing it through
    // layoutEvidence.
    addEvidencePart();
    layoutForm();
}

SubmitAppealView::~SubmitAppealView() = default;

SubmitAppealViewDelegate *SubmitAppealView::mdelegate() const
{
    // Null when no delegate is set; both callers check before use.
    return static_cast<SubmitAppealViewDelegate *>(formDelegate());
}

SubmitAppealView::ReasonLine SubmitAppealView::reasonLine(const QString &theReason, const QString &theContent)
{
    ReasonLine line;
    const QString caption = QStringLiteral("举报原因：");
    const QString reason = KXString::isolated(theReason);
    line.text = caption + reason + QStringLiteral("，详细说明：") + KXString::isolated(theContent);
    // The reason inside its isolates; an empty reason colours nothing.
    if (!reason.isEmpty()) {
        // The highlight skips the first and last character of the isolated reason. The caption has
        // five characters, so start is 6, and an isolated reason of four characters gives length
        // 2.
        line.start = caption.size() + 1;
        line.length = reason.size() - 2;
    }
    return line;
}

void SubmitAppealView::loadUserInfoWith(const Marlo *orderModel, const OrderReport *orderReport)
{
    m_orderId = modelText(orderModel, "tableId");
    m_memberId = modelText(orderModel, "memberId");
    // A null report becomes a default OrderReport, so every label below is reset rather than left
    // with older text.
    const OrderReport report = orderReport ? *orderReport : OrderReport();
    ImageViewCache::imageCache(m_headerImageView, report.headImagePath, DisputesStyle::kDefaultHead);
    // Empty only when both name and login code are empty; with just one of them missing the line
    // still shows, e.g. an empty name before the bracketed code.
    m_nameLabel->setText(report.realName.isEmpty() && report.loginCode.isEmpty()
                             ? QString()
                             : QStringLiteral("%1(%2)").arg(KXString::isolated(report.realName), KXString::isolated(report.loginCode)));
    m_userPhoneLabel->setText(KXString::formatToPhone(report.phoneNumber));
    const ReasonLine line = reasonLine(report.theReason, report.theContent);
    m_reasonLabel->setText(line.text, line.start, line.length);
    // The new reason may wrap to a different number of lines, so the card height and the evidence
    // below are recomputed.
    layoutForm();
}

void SubmitAppealView::checkOrderInfoClick()
{
    if (SubmitAppealViewDelegate *target = mdelegate())
        target->checkOrderDetialInformation();
}

void SubmitAppealView::sendText(const QString &text)
{
    // The base form calls this with the appeal text; without a delegate the text is dropped.
    if (SubmitAppealViewDelegate *target = mdelegate())
        target->submitAppealReason(text);
}

void SubmitAppealView::layoutForm()
{
    const int W = screenWidth();
    const int cardWidth = W - 16;
    m_headerImageView->setGeometry(9, 9, kSubmitAppealViewHeadSize, kSubmitAppealViewHeadSize);
    const int textLeft = 9 + kSubmitAppealViewHeadSize + 10;
    // Points from the card's top left: with the 40-point head, text starts at x 59, the name at y
    // 13 and the phone at y 33; the name's width is clamped to 0 on narrow screens.
    m_nameLabel->setGeometry(textLeft, 29 - 9 - 7, qMax(0, cardWidth - textLeft - 100), 15);
    m_userPhoneLabel->setGeometry(textLeft, 29 + 11 - 7, 105, 14);
    // With a screen width of 375 the card is 359 wide, the arrow sits at x 342 and the hint at
    // 266.
    const int arrowLeft = cardWidth - 9 - 8;
    m_arrowView->setGeometry(arrowLeft, 29 - 6, 8, 13);
    m_hintLabel->setGeometry(arrowLeft - 3 - 73, 29 - 7, 73, 14);
    m_rule->setGeometry(7, 9 + kSubmitAppealViewHeadSize + 9, qMax(0, cardWidth - 14), 1);
    // Head top 9 + 40 + 9 puts the rule at 58, and the reason starts 7 below the one-point rule,
    // at 66.
    const int reasonTop = 9 + kSubmitAppealViewHeadSize + 9 + 1 + 7;
    const int reasonWidth = qMax(1, cardWidth - 17);
    // The height comes from heightForWidth, so the card grows with the wrapped reason; the width
    // is kept at least 1.
    m_reasonLabel->setGeometry(9, reasonTop, reasonWidth, m_reasonLabel->heightForWidth(reasonWidth));
    const int cardHeight = reasonTop + m_reasonLabel->height() + 16;
    m_card->setGeometry(8, 8, cardWidth, cardHeight);
    m_cardButton->setGeometry(0, 0, cardWidth, cardHeight);
    m_cardButton->raise();

    // The evidence part starts 10 below the card, which itself sits 8 from the column's top.
    layoutEvidence(8 + cardHeight + 10);
}
