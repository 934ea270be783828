/*
 * Implements the level row: a LevelView that starts at level 1, has a fixed size and is
 * right-aligned and vertically centred in the content area. Its level number comes from either a
 * text value or an integer value.
 */
#include "ColumnLevelView.h"

#include "ArchiveStyle.h"
#include "ProfileEditStyle.h"

#include "extensions/KXNumber.h"
#include "ui/LevelView.h"

using namespace ProfileEditStyle;

ColumnLevelView::ColumnLevelView(QWidget *parent)
    : CustomColumnView(QStringLiteral("等级"), parent)
{
    initContentView();
}

void ColumnLevelView::initContentView()
{
    m_theLevelView = new LevelView(1, theRightContentView());
    m_theLevelView->setObjectName(QStringLiteral("theLevelView"));
    ArchiveStyle::setBackgroundColor(m_theLevelView, Qt::white);
    layoutContentView();
}

void ColumnLevelView::layoutContentView()
{
    if (!m_theLevelView)
        return;
    const QWidget *area = theRightContentView();
    // The fixed-size icon's right edge meets the content area's right edge; integer division
    // rounds the vertical centring down.
    m_theLevelView->setGeometry(area->width() - kLevelWidth, (area->height() - kLevelHeight) / 2, kLevelWidth,
                                kLevelHeight);
}

void ColumnLevelView::updateContentValue(const QVariant &value)
{
    // Text values are converted with kx_intValue. Any other type goes through QVariant::toInt,
    // which gives 0 for types it cannot convert.
    const int level = value.typeId() == QMetaType::QString ? kx_intValue(value.toString()) : value.toInt();
    m_theLevelView->updateLevel(level);
}
