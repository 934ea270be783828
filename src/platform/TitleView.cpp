/*
 * Configures the title label to show text literally, centred.
 */
#include "TitleView.h"

TitleView::TitleView(const QString &text, QWidget *parent)
    : Label(text, parent)
{
    setTextFormat(Qt::PlainText);
    setAlignment(Qt::AlignCenter);
}

TitleView::~TitleView() = default;
