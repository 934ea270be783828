/*
 * Fills a row's content area with one plain-text label, right-aligned in black at the row font,
 * and shows the value's text as it is. The label is one title-height line, centred vertically and
 * spanning the whole content width.
 */
#include "ColumnNickNameView.h"

#include "ArchiveStyle.h"
#include "ProfileEditStyle.h"

#include "extensions/KXString.h"

#include <QLabel>

using namespace ProfileEditStyle;

ColumnNickNameView::ColumnNickNameView(QWidget *parent)
    : CustomColumnView(QStringLiteral("昵称"), parent)
{
    initContentView();
}

void ColumnNickNameView::initContentView()
{
    m_theContentLabel = new QLabel(theRightContentView());
    m_theContentLabel->setObjectName(QStringLiteral("theContentLabel"));
    m_theContentLabel->setTextFormat(Qt::PlainText);
    m_theContentLabel->setFont(KXString::systemFontOfSize(kRowFontSize));
    m_theContentLabel->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    ArchiveStyle::setTextColor(m_theContentLabel, Qt::black);
    layoutContentView();
}

void ColumnNickNameView::layoutContentView()
{
    if (!m_theContentLabel)
        return;
    const QWidget *area = theRightContentView();
    // Spanning the full width lets the right alignment put the text against the arrow side of the
    // row.
    m_theContentLabel->setGeometry(0, (area->height() - kRowTitleHeight) / 2, area->width(), kRowTitleHeight);
}

void ColumnNickNameView::updateContentValue(const QVariant &value)
{
    // An empty value leaves the label empty; no placeholder text is shown here.
    m_theContentLabel->setText(value.toString());
}
