/*
 * Gives each form a scroll area whose single content view is as wide as the screen, starts at
 * height 0 and changes height only when setContentHeight is called. A filter on the content view
 * turns a mouse press there into endEditing followed by the backgroundTouched hook. The filter
 * never consumes the event.
 */
#include "FormScrollView.h"

#include "platform/Keyboard.h"
#include "platform/Screen.h"

#include <QEvent>

FormScrollView::FormScrollView(QWidget *parent)
    : ScrollView(parent)
    , m_contentView(new QWidget)
{
    setFrameShape(QFrame::NoFrame);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Not resizable, so the content keeps the height set by setContentHeight instead of following
    // the viewport.
    setWidgetResizable(false);
    viewport()->setAutoFillBackground(false);
    m_contentView->setObjectName(QStringLiteral("contentView"));
    m_contentView->setAutoFillBackground(false);
    m_contentView->resize(Screen::mainScreen()->size().width(), 0);
    m_contentView->installEventFilter(this);
    setWidget(m_contentView);
}

void FormScrollView::setContentHeight(int height)
{
    m_contentView->resize(Screen::mainScreen()->size().width(), height);
}

void FormScrollView::endEditing()
{
    QWidget *responder = Keyboard::firstResponder();
    // Only a focus holder inside this form is cleared, so a field elsewhere keeps its keyboard.
    if (responder && m_contentView->isAncestorOf(responder))
        responder->clearFocus();
}

bool FormScrollView::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_contentView && event->type() == QEvent::MouseButtonPress) {
        endEditing();
        backgroundTouched();
    }
    // The press still goes on to the base filter and normal delivery after the hook.
    return ScrollView::eventFilter(watched, event);
}
