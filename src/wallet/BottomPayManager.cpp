/*
 * Runs the share sheet on top of BottomAmountManager with a single bar. showPayToolView places the
 * bar, presents the cover and starts editing. Confirming passes the typed amount to the completion
 * and leaves closing the sheet to the caller.
 */
#include "BottomPayManager.h"

#include "ApplicationSheetStyle.h"
#include "PayToolBar.h"

#include "extensions/KXNumber.h"

#include <QPushButton>

// Keyboard durations: 0.2 s to show, 0.2 s for a frame change, 0.1 s to hide.
BottomPayManager::BottomPayManager(QObject *parent)
    : BottomAmountManager({0.2, 0.2, 0.1}, parent)
{
}

BottomPayManager::~BottomPayManager()
{
    tearDown();
    if (m_theToolBar) {
        // The bar may be delivering the very tap that released this sheet.
        m_theToolBar->hide();
        m_theToolBar->setParent(nullptr);
        m_theToolBar->deleteLater();
    }
}

PayToolBar *BottomPayManager::theToolBar()
{
    if (!m_theToolBar) {
        m_theToolBar = new PayToolBar(
            QRect(0, screenHeight(), screenWidth(), ApplicationSheetStyle::kBarHeight));
        connect(m_theToolBar->theConfirmButton(), &QPushButton::clicked, this,
                &BottomPayManager::theConfirmButtonDidonclick);
    }
    return m_theToolBar;
}

AmountToolBar *BottomPayManager::currentToolBar() const
{
    return m_theToolBar;
}

void BottomPayManager::showPayToolView(PayComplete complete)
{
    if (isShowing())
        return;
    PayToolBar *bar = theToolBar();
    placeToolBar(bar);
    presentContentControl();
    beginEditing(bar);
    // Stored last; a second show while showing returns before this line and keeps the first
    // completion.
    m_thePayManagerPayComplete = std::move(complete);
}

void BottomPayManager::theConfirmButtonDidonclick()
{
    if (!m_theToolBar)
        return;
    const int money = kx_intValue(m_theToolBar->theInputTextField()->text());
    // The completion may release this sheet; it is called last.
    if (const PayComplete complete = m_thePayManagerPayComplete)
        complete(money);
}
