/*
 * Draws one row of the login-code list: a left label with the code, a 26-pixel mark image at the
 * right, and a half-strength hairline along the bottom. The controller refills a reused cell
 * through showContentWithCode. The layout is recomputed from the content view's size on every
 * resize.
 */
#include "LoginNumberCell.h"

#include "InviteStyle.h"
#include "SecurityStyle.h"

#include "extensions/KXString.h"
#include "platform/Images.h"
#include "platform/Label.h"

#include <QLabel>
#include <QPainter>
#include <QPixmap>

namespace {
constexpr int kSideInset = 11;
constexpr int kMarkSize = 26;
constexpr int kLabelGap = 10;
constexpr int kLabelHeight = 20;
} // namespace

LoginNumberCell::LoginNumberCell(const QString &reuseIdentifier, QWidget *parent)
    : TableViewCell(reuseIdentifier, parent)
{
    setBackgroundColor(Qt::white);
    setSelectionStyle(SelectionStyle::None);
    m_loginNumberLabel = new Label(contentView());
    m_loginNumberLabel->setObjectName(QStringLiteral("loginNumberLabel"));
    m_loginNumberLabel->setTextFormat(Qt::PlainText);
    m_loginNumberLabel->setFont(KXString::systemFontOfSize(14));
    // Set explicitly: widgets inside a list would otherwise take its clear colours.
    SecurityStyle::setTextColor(m_loginNumberLabel, Qt::black);
    m_loginNumberLabel->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);

    m_selectedImageView = new Label(contentView());
    m_selectedImageView->setObjectName(QStringLiteral("selectedImageView"));
    m_selectedImageView->setScaledContents(true);
    // Filling with an empty code and no mark gives a fresh cell its unmarked image before it is
    // first shown.
    showContentWithCode(QString(), false);
}

void LoginNumberCell::showContentWithCode(const QString &code, bool selected)
{
    m_loginNumberLabel->setText(code);
    // Kept so isMarked reports the state without inspecting the pixmap.
    m_marked = selected;
    const QString image = selected ? QStringLiteral("ico_code_choose_selected.png") : QStringLiteral("ico_code_choose.png");
    m_selectedImageView->setPixmap(QPixmap::fromImage(Images::named(image)));
}

void LoginNumberCell::layoutViews()
{
    const QWidget *content = contentView();
    const int w = content->width();
    const int h = content->height();
    // With content 320 by 45, the mark sits at x 283, y 9 and the label at x 11, y 12, 283 - 10 -
    // 11 = 262 wide. qMax stops the width from going negative in a very narrow cell.
    const int markX = w - kSideInset - kMarkSize;
    m_selectedImageView->setGeometry(markX, (h - kMarkSize) / 2, kMarkSize, kMarkSize);
    m_loginNumberLabel->setGeometry(kSideInset, (h - kLabelHeight) / 2, qMax(0, markX - kLabelGap - kSideInset),
                                    kLabelHeight);
}

void LoginNumberCell::resizeEvent(QResizeEvent *event)
{
    TableViewCell::resizeEvent(event);
    layoutViews();
}

void LoginNumberCell::paintEvent(QPaintEvent *event)
{
    // The base cell paints first so the line lands on top: one pixel high on the bottom row, inset
    // 11 on each side.
    TableViewCell::paintEvent(event);
    QPainter painter(this);
    QColor line = InviteStyle::kHairline;
    line.setAlphaF(0.5); // half a point: one pixel at half strength
    painter.fillRect(QRect(kSideInset, height() - 1, qMax(0, width() - 2 * kSideInset), 1), line);
}
