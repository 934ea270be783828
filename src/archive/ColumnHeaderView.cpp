/*
 * Implements the head-image row: a circular picture at the right edge of the row's content area,
 * which starts with a default login icon. Its image comes either from a server path through the
 * image cache or from a local QImage.
 */
#include "ColumnHeaderView.h"

#include "ProfileEditStyle.h"

#include "extensions/ImageViewCache.h"
#include "platform/Images.h"
#include "platform/Label.h"

#include <QLabel>
#include <QPixmap>
#include <QRegion>

using namespace ProfileEditStyle;

ColumnHeaderView::ColumnHeaderView(QWidget *parent)
    : CustomColumnView(QStringLiteral("头像"), parent)
{
    initContentView();
}

void ColumnHeaderView::initContentView()
{
    m_theHeaderImageView = new Label(theRightContentView());
    m_theHeaderImageView->setObjectName(QStringLiteral("theHeaderImageView"));
    m_theHeaderImageView->setScaledContents(true);
    m_theHeaderImageView->resize(kHeadImageSize, kHeadImageSize);
    // An elliptical mask over the square kHeadImageSize box clips the scaled picture to a circle.
    m_theHeaderImageView->setMask(QRegion(0, 0, kHeadImageSize, kHeadImageSize, QRegion::Ellipse));
    m_theHeaderImageView->setPixmap(QPixmap::fromImage(Images::named(QStringLiteral("ico_login_default"))));
    layoutContentView();
}

void ColumnHeaderView::layoutContentView()
{
    if (!m_theHeaderImageView)
        return;
    const QWidget *area = theRightContentView();
    // Right-aligns the picture and centres it vertically. For example, an area 200 by 60 with a
    // size of 53 puts it at (147, round(3.5) = 4).
    m_theHeaderImageView->move(area->width() - kHeadImageSize, qRound((area->height() - kHeadImageSize) / 2.0));
}

void ColumnHeaderView::updateContentValue(const QVariant &value)
{
    // The picture shown now is passed as the placeholder, so the old image stays until the new one
    // arrives.
    ImageViewCache::imageCache(m_theHeaderImageView, value.toString(),
                               ImageViewCache::shownImage(m_theHeaderImageView));
}

void ColumnHeaderView::updateHeaderWithImage(const QImage &image)
{
    m_theHeaderImageView->setPixmap(QPixmap::fromImage(image));
}
