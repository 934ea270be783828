/*
 * Draws a selectable tag: a centred label over the whole button, a 1-wide rounded border and a
 * tick image in the lower right corner. setSelectState sets the border colour, the label's text
 * colour and the tick's visibility together, and the constructor calls it with false so an
 * unchosen tag starts in the right colours. resizeEvent keeps the label and tick in place as the
 * size changes.
 */
#include "CMTagButton.h"

#include "ComponentsStyle.h"
#include "extensions/KXString.h"
#include "platform/Images.h"
#include "platform/Label.h"

#include <QLabel>
#include <QPainter>
#include <QPainterPath>

CMTagButton::CMTagButton(const QString &title, QWidget *parent) : QAbstractButton(parent), m_title(title)
{
    setObjectName(QStringLiteral("CMTagButton"));
    setFocusPolicy(Qt::NoFocus);

    m_newLabel = new Label(this);
    m_newLabel->setObjectName(QStringLiteral("newLabel"));
    m_newLabel->setTextFormat(Qt::PlainText);
    m_newLabel->setText(title);
    m_newLabel->setFont(KXString::systemFontOfSize(16));
    m_newLabel->setAlignment(Qt::AlignCenter);
    // Inside a button a label would draw in the button's text role.
    m_newLabel->setForegroundRole(QPalette::WindowText);
    // The label and tick let clicks through so the button itself gets every press.
    m_newLabel->setAttribute(Qt::WA_TransparentForMouseEvents);

    m_arrowImageView = new Label(this);
    m_arrowImageView->setObjectName(QStringLiteral("arrowImageView"));
    m_arrowImageView->setScaledContents(true);
    m_arrowImageView->setPixmap(QPixmap::fromImage(Images::named(QStringLiteral("account_report_reason_selected.png"))));
    m_arrowImageView->setAttribute(Qt::WA_TransparentForMouseEvents);
    m_arrowImageView->hide();

    setSelectState(false);
}

CMTagButton::~CMTagButton() = default;

void CMTagButton::setSelectState(bool selectState)
{
    m_selectState = selectState;
    // Chosen tags use the accent colour for both border and text; unchosen ones use the hairline
    // border and the tag title colour.
    m_borderColor = selectState ? ComponentsStyle::accent() : ComponentsStyle::hairline();
    const QColor text = selectState ? ComponentsStyle::accent() : ComponentsStyle::tagTitle();
    QPalette p = m_newLabel->palette();
    p.setColor(QPalette::WindowText, text);
    m_newLabel->setPalette(p);
    m_arrowImageView->setVisible(selectState);
    update();
}

void CMTagButton::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(m_borderColor, 1));
    painter.setBrush(Qt::NoBrush);
    // Inset by half a point so the 1-wide line sits on pixel centres and stays fully inside the
    // button; the corners have radius 3.
    painter.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 3, 3);
}

void CMTagButton::resizeEvent(QResizeEvent *event)
{
    QAbstractButton::resizeEvent(event);
    m_newLabel->setGeometry(rect());
    // The tick sticks out by one point at the right and bottom; the button clips it.
    m_arrowImageView->setGeometry(width() - 13, height() - 13, 14, 14);
}
