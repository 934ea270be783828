/*
 * Builds the uploader line of a proof group and keeps a copy of the last ProofList it was given.
 * updateContentInfoWithModel refreshes the head image through the image cache, the name with the
 * login code, the grouped phone text and the kind label. It then lays the line out again, because
 * the name and phone widths follow their new text. The dial button uses the stored model's phone
 * number, and paintEvent draws a half-point hairline along the bottom edge.
 */
#include "ProofGroupHeader.h"

#include "AccountStyle.h"
#include "OrderDetailStyle.h"

#include "extensions/ImageViewCache.h"
#include "extensions/KXString.h"
#include "platform/Dialer.h"
#include "platform/Images.h"
#include "platform/Label.h"

#include <QLabel>
#include <QPainter>
#include <QPixmap>
#include <QPushButton>
#include <QRegion>

namespace {
// Grey shared by the phone text and the dial button.
const QColor kGrey(123, 123, 123);
// Side of the square head image; the round mask below uses it too.
constexpr int kHead = 40;
} // namespace

ProofGroupHeader::ProofGroupHeader(QWidget *parent)
    : QWidget(parent)
{
    AccountStyle::setBackgroundColor(this, Qt::white);
    m_theHeaderImageView = new Label(this);
    m_theHeaderImageView->setObjectName(QStringLiteral("theHeaderImageView"));
    m_theHeaderImageView->setScaledContents(true);
    m_theHeaderImageView->setPixmap(QPixmap::fromImage(Images::named(QStringLiteral("ico_login_default.png"))));
    // The mask is in the label's own coordinates, so the ellipse fills the 40 by 40 frame that
    // layoutLine gives it and the head shows as a circle.
    m_theHeaderImageView->setMask(QRegion(0, 0, kHead, kHead, QRegion::Ellipse));
    m_theNameLabel = OrderDetailStyle::createLabel(this, QString(), 15);
    m_theNameLabel->setObjectName(QStringLiteral("theNameLabel"));
    m_thePhoneLabel = OrderDetailStyle::createLabel(this, QString(), 10, kGrey);
    m_thePhoneLabel->setObjectName(QStringLiteral("thePhoneLabel"));
    m_thePhoneButton = OrderDetailStyle::createTextButton(this, QStringLiteral("拨打电话"), 10, kGrey);
    m_thePhoneButton->setObjectName(QStringLiteral("thePhoneButton"));
    connect(m_thePhoneButton, &QPushButton::clicked, this, &ProofGroupHeader::thePhoneButtonDidOnclick);
    m_theStateImageView = new Label(this);
    m_theStateImageView->setScaledContents(true);
    m_theStateImageView->setPixmap(QPixmap::fromImage(Images::named(QStringLiteral("account_bg_deatail_state"))));
    // The kind label is a child of the badge image, so its geometry in layoutLine is relative to
    // the badge.
    m_theStateLabel = OrderDetailStyle::createLabel(m_theStateImageView, QString(), 10, Qt::white);
    m_theStateLabel->setObjectName(QStringLiteral("theStateLabel"));
    m_theStateLabel->setAlignment(Qt::AlignCenter);
    layoutLine();
}

void ProofGroupHeader::updateContentInfoWithModel(const ProofList &model)
{
    m_theModel = model;
    // The head shown so far stays until the new one has loaded.
    ImageViewCache::imageCache(m_theHeaderImageView, model.headImagePath, ImageViewCache::shownImage(m_theHeaderImageView));
    // The name, then the login code in brackets; each part passes through KXString::isolated
    // first.
    m_theNameLabel->setText(QStringLiteral("%1(%2)").arg(KXString::isolated(model.realNme), KXString::isolated(model.loginCode)));
    m_thePhoneLabel->setText(KXString::formatToPhone(model.phoneNumber));
    // A kind outside 1 to 5 has no label; a reused line must not keep the previous one.
    m_theStateLabel->setText(model.typeLabel());
    layoutLine();
}

void ProofGroupHeader::thePhoneButtonDidOnclick()
{
    // The number as the server sent it, not the grouped text.
    if (!m_theModel.phoneNumber.isEmpty())
        Dialer::dialTelephone(m_theModel.phoneNumber);
}

void ProofGroupHeader::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    layoutLine();
}

void ProofGroupHeader::layoutLine()
{
    const int W = width();
    const int centre = kHeight / 2;
    // Everything is centred on y 31 of the 62-point line. At width 375 the head spans y 11 to 50,
    // the badge sits at x 313, y 13, the name at x 60, y 12 and the phone row at y 33.
    m_theHeaderImageView->setGeometry(10, centre - kHead / 2, kHead, kHead);
    m_theStateImageView->setGeometry(W - 62, centre - 2 - 16, 62, 16);
    m_theStateLabel->setGeometry(10, 0, 52, 16);
    const int nameLeft = 10 + kHead + 10;
    // The name takes its natural width but stops at the badge's left edge, and never goes below 0
    // on a narrow line.
    const int nameWidth = qMax(0, qMin(m_theNameLabel->sizeHint().width(), m_theStateImageView->x() - nameLeft));
    m_theNameLabel->setGeometry(nameLeft, centre - 2 - 17, nameWidth, 17);
    // An empty phone text takes no width, so the dial button then starts at the name's left edge.
    const int phoneWidth = m_thePhoneLabel->text().isEmpty() ? 0 : m_thePhoneLabel->sizeHint().width();
    m_thePhoneLabel->setGeometry(nameLeft, centre + 2, phoneWidth, 15);
    m_thePhoneButton->setGeometry(nameLeft + phoneWidth, centre + 2, 50, 15);
}

void ProofGroupHeader::paintEvent(QPaintEvent *event)
{
    QWidget::paintEvent(event);
    QPainter painter(this);
    // A half-point hairline along the bottom edge sets the line off from the content below it.
    painter.fillRect(QRectF(0, height() - 0.5, width(), 0.5), OrderDetailStyle::kHairline);
}
