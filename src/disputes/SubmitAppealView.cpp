#include "SubmitAppealView.h"

#include "DisputeFormStyle.h"
#include "FormBoxView.h"
#include "OrderReport.h"
#include "ReportReasonLabel.h"
#include "SubmitAppealViewDelegate.h"

#include "extensions/ImageViewCache.h"
#include "extensions/KXString.h"
#include "network/Marlo.h"
#include "platform/Screen.h"
#include "ui/HUD.h"

#include <QLabel>
#include <QPushButton>

namespace {
const QString kLimitMessage = QStringLiteral("您最多只能输入120个字");
constexpr int kHeadSize = 40;

int screenWidth()
{
    return Screen::mainScreen()->size().width();
}

// A text field of whichever order model it is; null when the model has none.
QString modelText(const Marlo *model, const char *key)
{
    return model ? model->toDictionary().value(QLatin1String(key)).toString() : QString();
}
} // namespace

SubmitAppealView::SubmitAppealView(QWidget *parent)
    : QScrollArea(parent)
{
    setFrameShape(QFrame::NoFrame);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    DisputeFormStyle::setBackgroundColor(this, DisputeFormStyle::kPageBackground);
    DisputeFormStyle::setBackgroundColor(viewport(), DisputeFormStyle::kPageBackground);
    initialViews();
}

SubmitAppealView::~SubmitAppealView() = default;

void SubmitAppealView::initialViews()
{
    const int W = screenWidth();
    m_column = new QWidget;
    m_column->setObjectName(QStringLiteral("appealColumn"));
    DisputeFormStyle::setBackgroundColor(m_column, DisputeFormStyle::kPageBackground);

    m_card = new FormBoxView(DisputeFormStyle::kCard, m_column);
    m_card->setObjectName(QStringLiteral("reportCard"));
    m_card->setCornerRadius(5);
    m_headerImageView = DisputeFormStyle::createHeadImageView(m_card, kHeadSize);
    m_headerImageView->setObjectName(QStringLiteral("headerImageView"));
    m_nameLabel = DisputeFormStyle::createLabel(m_card, QString(), 15, DisputeFormStyle::kCaption);
    m_nameLabel->setObjectName(QStringLiteral("nameLabel"));
    m_userPhoneLabel = DisputeFormStyle::createLabel(m_card, QString(), 14, DisputeFormStyle::kPhone);
    m_userPhoneLabel->setObjectName(QStringLiteral("userPhoneLabel"));
    m_arrowView = new QLabel(m_card);
    m_arrowView->setScaledContents(true);
    m_arrowView->setPixmap(QPixmap::fromImage(Images::named(QStringLiteral("account_arrow.png"))));
    m_hintLabel = DisputeFormStyle::createLabel(m_card, QStringLiteral("查看订单详情"), 12, DisputeFormStyle::kCaption);
    m_rule = new QWidget(m_card);
    QColor rule = DisputeFormStyle::kCardRule;
    rule.setAlphaF(0.5);
    DisputeFormStyle::setBackgroundColor(m_rule, rule);
    m_reasonLabel = new ReportReasonLabel(m_card);
    m_reasonLabel->setObjectName(QStringLiteral("reasonLabel"));
    m_reasonLabel->setTextFont(KXString::systemFontOfSize(12));
    m_reasonLabel->setTextColor(DisputeFormStyle::kCaption);
    m_reasonLabel->setHighlightColor(DisputeFormStyle::kAccent);
    const ReasonLine empty = reasonLine(QString(), QString());
    m_reasonLabel->setText(empty.text);
    m_cardButton = new QPushButton(m_card);
    m_cardButton->setObjectName(QStringLiteral("cardButton"));
    m_cardButton->setFlat(true);
    m_cardButton->setFocusPolicy(Qt::NoFocus);
    m_cardButton->setStyleSheet(QStringLiteral("QPushButton { background: transparent; border: none; }"));
    connect(m_cardButton, &QPushButton::clicked, this, &SubmitAppealView::checkOrderInfoClick);

    m_appealCaption = DisputeFormStyle::createLabel(m_column, QStringLiteral("申诉理由"), 12,
                                                    DisputeFormStyle::kCaption, true);
    m_whiteBox = new FormBoxView(Qt::white, m_column);
    m_whiteBox->setObjectName(QStringLiteral("appealWhiteBox"));
    m_whiteBox->setBorderColor(DisputeFormStyle::kHairline);
    m_appealReasonTextView = new CMTextView(QStringLiteral("请描述您的申诉理由"), QSizeF(W - 24, 80), kMaxWords,
                                            m_whiteBox);
    m_appealReasonTextView->setObjectName(QStringLiteral("appealReasonTextView"));
    m_appealReasonTextView->setRemarkText(kLimitMessage);
    m_appealReasonTextView->setDelegate(this);
    connect(m_appealReasonTextView, &CMTextView::heightConstraintChanged, this, [this] { layoutForm(); });
    m_photoView = new SelectPhotoView(W - 21, m_whiteBox);
    m_photoView->setObjectName(QStringLiteral("photoView"));
    m_photoView->setMaxAlowCount(kMaxPhotos);
    m_photoView->setDelegate(this);
    connect(m_photoView, &SelectPhotoView::heightConstraintChanged, this, [this] { layoutForm(); });

    m_submitButton = DisputeFormStyle::createSubmitButton(m_column, QStringLiteral("提交申诉"));
    m_submitButton->setObjectName(QStringLiteral("submitButton"));
    connect(m_submitButton, &QPushButton::clicked, this, &SubmitAppealView::submitAppealReasonClick);

    setWidget(m_column);
    layoutForm();
}

void SubmitAppealView::setMdelegate(SubmitAppealViewDelegate *delegate)
{
    m_delegate = delegate;
    m_delegateObject = dynamic_cast<QObject *>(delegate);
}

SubmitAppealViewDelegate *SubmitAppealView::mdelegate() const
{
    return m_delegateObject ? m_delegate : nullptr;
}

SubmitAppealView::ReasonLine SubmitAppealView::reasonLine(const QString &theReason, const QString &theContent)
{
    ReasonLine line;
    line.text = QStringLiteral("举报原因：%1，详细说明：%2").arg(theReason, theContent);
    // The first occurrence from the start; an empty reason colours nothing.
    const qsizetype at = theReason.isEmpty() ? -1 : line.text.indexOf(theReason);
    if (at >= 0) {
        line.start = at;
        line.length = theReason.size();
    }
    return line;
}

void SubmitAppealView::loadUserInfoWith(const Marlo *orderModel, const OrderReport *orderReport)
{
    m_orderId = modelText(orderModel, "tableId");
    m_memberId = modelText(orderModel, "memberId");
    const OrderReport report = orderReport ? *orderReport : OrderReport();
    ImageViewCache::imageCache(m_headerImageView, report.headImagePath, DisputeFormStyle::kDefaultHead);
    m_nameLabel->setText(report.realName.isEmpty() && report.loginCode.isEmpty()
                             ? QString()
                             : QStringLiteral("%1(%2)").arg(report.realName, report.loginCode));
    m_userPhoneLabel->setText(KXString::formatToPhone(report.phoneNumber));
    const ReasonLine line = reasonLine(report.theReason, report.theContent);
    m_reasonLabel->setText(line.text, line.start, line.length);
    layoutForm();
}

void SubmitAppealView::addNewImages(const QList<QImage> &images)
{
    m_photoView->addNewImages(images);
    m_haveImage = true;
    changeButtonState(m_haveText);
    layoutForm();
}

void SubmitAppealView::textViewHappenChanged(bool haveText)
{
    m_haveText = haveText;
    changeButtonState(haveText && m_haveImage);
}

void SubmitAppealView::openPhotoAlbum()
{
    if (SubmitAppealViewDelegate *target = mdelegate())
        target->selectPhotoFromPhotoAlbum();
}

void SubmitAppealView::deleteAllPhoto(bool noPhotoLeft)
{
    m_haveImage = !noPhotoLeft;
    changeButtonState(m_haveText && !noPhotoLeft);
    layoutForm();
}

void SubmitAppealView::checkOrderInfoClick()
{
    if (SubmitAppealViewDelegate *target = mdelegate())
        target->checkOrderDetialInformation();
}

void SubmitAppealView::submitAppealReasonClick()
{
    TextView *textView = m_appealReasonTextView->contentTextView();
    textView->resignFirstResponder();
    const QString text = textView->text();
    if (text.size() > kMaxWords) {
        HUD::showToastMessage(static_cast<QWidget *>(this), kLimitMessage);
        return;
    }
    if (SubmitAppealViewDelegate *target = mdelegate())
        target->submitAppealReason(text);
}

void SubmitAppealView::changeButtonState(bool enabled)
{
    DisputeFormStyle::setSubmitButtonEnabled(m_submitButton, enabled);
}

void SubmitAppealView::resizeEvent(QResizeEvent *event)
{
    QScrollArea::resizeEvent(event);
    layoutForm();
}

void SubmitAppealView::layoutForm()
{
    const int W = screenWidth();
    const int cardWidth = W - 16;
    m_headerImageView->setGeometry(9, 9, kHeadSize, kHeadSize);
    const int textLeft = 9 + kHeadSize + 10;
    m_nameLabel->setGeometry(textLeft, 29 - 9 - 7, qMax(0, cardWidth - textLeft - 100), 15);
    m_userPhoneLabel->setGeometry(textLeft, 29 + 11 - 7, 105, 14);
    const int arrowLeft = cardWidth - 9 - 8;
    m_arrowView->setGeometry(arrowLeft, 29 - 6, 8, 13);
    m_hintLabel->setGeometry(arrowLeft - 3 - 73, 29 - 7, 73, 14);
    m_rule->setGeometry(7, 9 + kHeadSize + 9, qMax(0, cardWidth - 14), 1);
    const int reasonTop = 9 + kHeadSize + 9 + 1 + 7;
    const int reasonWidth = qMax(1, cardWidth - 17);
    m_reasonLabel->setGeometry(9, reasonTop, reasonWidth, m_reasonLabel->heightForWidth(reasonWidth));
    const int cardHeight = reasonTop + m_reasonLabel->height() + 16;
    m_card->setGeometry(8, 8, cardWidth, cardHeight);
    m_cardButton->setGeometry(0, 0, cardWidth, cardHeight);
    m_cardButton->raise();

    const int captionTop = 8 + cardHeight + 10;
    m_appealCaption->setGeometry(14, captionTop, W - 28, 13);
    const int textHeight = qRound(qMax(80.0, m_appealReasonTextView->heightConstraint()));
    m_appealReasonTextView->setGeometry(13, 7, W - 24, textHeight);
    const int gridTop = 7 + textHeight + 14;
    const int gridHeight = qRound(m_photoView->heightConstraint());
    m_photoView->setGeometry(17, gridTop, W - 21, gridHeight);
    const int boxTop = captionTop + 13 + 6;
    m_whiteBox->setGeometry(-1, boxTop, W + 2, gridTop + gridHeight + 14);
    const int buttonTop = boxTop + m_whiteBox->height() + 14;
    m_submitButton->setGeometry(12, buttonTop, W - 24, 37);
    m_column->resize(W, buttonTop + 37 + 14);
}
