/*
 * Implements the shared one-line text row. The constructor stores the placeholder for empty values
 * and builds one right-aligned plain-text label in the given colour. Subclasses only pass a title,
 * a colour and a placeholder.
 */
#include "ColumnTextView.h"

#include "platform/Label.h"

#include "ArchiveStyle.h"
#include "ProfileEditStyle.h"

#include "extensions/KXString.h"

#include <QLabel>

using namespace ProfileEditStyle;

ColumnTextView::ColumnTextView(const QString &title, const QColor &textColor, const QString &emptyText,
                               QWidget *parent)
    : CustomColumnView(title, parent)
    , m_emptyText(emptyText)
{
    // This runs after the base row is built, so the content area already exists to parent the
    // label.
    initContentView(textColor);
}

void ColumnTextView::initContentView(const QColor &textColor)
{
    m_theContentLabel = new Label(theRightContentView());
    m_theContentLabel->setObjectName(QStringLiteral("theContentLabel"));
    m_theContentLabel->setTextFormat(Qt::PlainText);
    m_theContentLabel->setFont(KXString::systemFontOfSize(kRowFontSize));
    m_theContentLabel->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    ArchiveStyle::setTextColor(m_theContentLabel, textColor);
    layoutContentView();
}

void ColumnTextView::layoutContentView()
{
    if (!m_theContentLabel)
        return;
    const QWidget *area = theRightContentView();
    // One title-height line is centred vertically across the full content width, with the text
    // held to the right.
    m_theContentLabel->setGeometry(0, (area->height() - kRowTitleHeight) / 2, area->width(), kRowTitleHeight);
}

void ColumnTextView::updateContentValue(const QVariant &value)
{
    const QString text = value.toString();
    // With an empty m_emptyText, an empty value simply clears the label. The nickname row passes
    // no placeholder, while the signature row passes one.
    m_theContentLabel->setText(text.isEmpty() ? m_emptyText : text);
}
