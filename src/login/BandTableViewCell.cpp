/*
 * Shows one bank in a table row: its logo in an aspect-fit image view, its name, and a hairline
 * along the bottom. The subviews ignore mouse events so touches reach the cell itself. layoutViews
 * places them once on creation and again on every resize, sizing them from the screen's width
 * rather than the cell's.
 */
#include "BandTableViewCell.h"

#include "BankList.h"
#include "LoginStyle.h"
#include "LoginWidgets.h"

#include "extensions/ImageViewCache.h"
#include "platform/Screen.h"
#include "ui/ScaledImageView.h"

#include <QLabel>

BandTableViewCell::BandTableViewCell(CellStyle style, const QString &reuseIdentifier, QWidget *parent)
    : TableViewCell(style, reuseIdentifier, parent)
{
    initialViews();
}

void BandTableViewCell::initialViews()
{
    m_bandImageView = new ScaledImageView(this);
    m_bandImageView->setObjectName(QStringLiteral("bandImageView"));
    m_bandImageView->setContentMode(ScaledImageView::ContentMode::AspectFit);
    m_bandNameLabel = LoginWidgets::label(this, QString(), 15);
    m_bandNameLabel->setObjectName(QStringLiteral("bandNameLabel"));
    m_lineView = LoginWidgets::plainView(this, LoginStyle::kHairline);
    m_lineView->setObjectName(QStringLiteral("bandLineView"));
    for (QWidget *view : {static_cast<QWidget *>(m_bandImageView), static_cast<QWidget *>(m_bandNameLabel), m_lineView})
        view->setAttribute(Qt::WA_TransparentForMouseEvents);
    layoutViews();
}

void BandTableViewCell::resizeEvent(QResizeEvent *event)
{
    TableViewCell::resizeEvent(event);
    layoutViews();
}

void BandTableViewCell::layoutViews()
{
    // m_lineView is created last, so its presence means all three views exist.
    if (!m_lineView)
        return;
    const int w = Screen::mainScreen()->size().width();
    const int h = height();
    // A 34-point logo is centred vertically at x 15; the name starts after it plus 5 points, at
    // 54.
    m_bandImageView->setGeometry(15, (h - 34) / 2, 34, 34);
    m_bandNameLabel->setGeometry(15 + 34 + 5, (h - 30) / 2, w - 61, 30);
    // The line is 22 points shorter than the screen and centred in the cell: with both at 375 it
    // starts at 11 and is 353 wide.
    m_lineView->setGeometry((width() - (w - 22)) / 2, h - 1, w - 22, LoginWidgets::kHairline);
    m_bandImageView->raise();
    m_bandNameLabel->raise();
    m_lineView->raise();
}

void BandTableViewCell::showContent(const BankList &bank)
{
    // Clearing first keeps a reused cell from showing the previous bank's logo.
    m_bandImageView->setImage(QImage());
    ImageViewCache::imageCache(m_bandImageView, bank.logo);
    // A long name stays on one line: the label ends it in "…".
    m_bandNameLabel->setText(bank.theName);
    m_bandNameLabel->setToolTip(QString());
}
