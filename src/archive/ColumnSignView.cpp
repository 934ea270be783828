/*
 * Fills a row's content area with one plain-text label, right-aligned in black at the row font,
 * laid out as a vertically centred title-height line across the content width. An empty value
 * shows a fixed placeholder text instead of a blank.
 */
#include "ColumnSignView.h"

#include "ArchiveStyle.h"
#include "ProfileEditStyle.h"

#include "extensions/KXString.h"

#include <QLabel>

using namespace ProfileEditStyle;

ColumnSignView::ColumnSignView(QWidget *parent)
    : CustomColumnView(QStringLiteral("个性签名"), parent)
{
    initContentView();
}

void ColumnSignView::initContentView()
{
    m_theContentLabel = new QLabel(theRightContentView());
    m_theContentLabel->setObjectName(QStringLiteral("theContentLabel"));
    m_theContentLabel->setTextFormat(Qt::PlainText);
    m_theContentLabel->setFont(KXString::systemFontOfSize(kRowFontSize));
    m_theContentLabel->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    ArchiveStyle::setTextColor(m_theContentLabel, Qt::black);
    layoutContentView();
}

void ColumnSignView::layoutContentView()
{
    if (!m_theContentLabel)
        return;
    const QWidget *area = theRightContentView();
    // The label spans the whole content width, so the right alignment puts the text against the
    // arrow side.
    m_theContentLabel->setGeometry(0, (area->height() - kRowTitleHeight) / 2, area->width(), kRowTitleHeight);
}

void ColumnSignView::updateContentValue(const QVariant &value)
{
    const QString text = value.toString();
    // Any value that converts to an empty string, a null QVariant included, shows the placeholder.
    m_theContentLabel->setText(text.isEmpty() ? QStringLiteral("未填写") : text);
}
