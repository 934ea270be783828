/*
 * Runs the harvest sheet on top of BottomAmountManager, with a bar and a wallet chooser that take
 * turns in the cover. showGainToolView stores the wallet and the completion, places the bar and
 * starts editing. The bar's wallet button drops the bar and slides the chooser up. The chooser's
 * back button drops the chooser and brings a new bar for the chosen wallet. Confirming reads the
 * amount, calls the completion and then closes the sheet, unless the completion released the
 * manager.
 */
#include "BottomGainManager.h"

#include "ApplicationSheetStyle.h"
#include "GainToolBar.h"
#include "WalletSelectView.h"

#include "extensions/KXNumber.h"

#include <QPushButton>

using namespace ApplicationSheetStyle;

// Keyboard durations: 0.4 s to show, 0.2 s for a frame change, 0.2 s to hide.
BottomGainManager::BottomGainManager(QObject *parent)
    : BottomAmountManager({0.4, 0.2, 0.2}, parent)
{
}

BottomGainManager::~BottomGainManager()
{
    // tearDown comes first, while currentToolBar and otherSheetViews still name this sheet's
    // views; the views are deleted afterwards.
    tearDown();
    drop(m_theToolBar);
    drop(m_theWalletSelectView);
}

// Later, not at once: the view may be delivering the very tap that drops it.
void BottomGainManager::drop(QWidget *view)
{
    if (!view)
        return;
    view->hide();
    view->setParent(nullptr);
    view->deleteLater();
}

GainToolBar *BottomGainManager::theToolBar()
{
    if (!m_theToolBar) {
        m_theToolBar = new GainToolBar(QRect(0, screenHeight(), screenWidth(), kBarHeight));
        // The buttons are connected once, when the bar is made; the bar has no parent until
        // placeToolBar.
        connect(m_theToolBar->theButton(), &QPushButton::clicked, this,
                &BottomGainManager::theToolBarButtonDidOnclickToWalletSelectView);
        connect(m_theToolBar->theConfirmButton(), &QPushButton::clicked, this,
                &BottomGainManager::theConfirmButtonDidOnclick);
    }
    return m_theToolBar;
}

WalletSelectView *BottomGainManager::theWalletSelectView()
{
    if (!m_theWalletSelectView) {
        m_theWalletSelectView = new WalletSelectView(QRect(0, screenHeight(), screenWidth(), kChooserHeight));
        // Made without a parent, below the bottom edge; the chooser reports back through
        // backButtonDidOnclick.
        m_theWalletSelectView->setDelegate(this);
    }
    return m_theWalletSelectView;
}

AmountToolBar *BottomGainManager::currentToolBar() const
{
    return m_theToolBar;
}

QList<QWidget *> BottomGainManager::otherSheetViews() const
{
    // Holds a null entry while there is no chooser; the base class skips it.
    return {m_theWalletSelectView.data()};
}

void BottomGainManager::showGainToolView(uint walletType, GainComplete complete)
{
    // A second call while showing is ignored and keeps the first completion.
    if (isShowing())
        return;
    m_theGainComplete = std::move(complete);
    m_theWalletSelectedType = walletType;
    GainToolBar *bar = theToolBar();
    placeToolBar(bar);
    bar->updateTheContentValue(walletType);
    presentContentControl();
    beginEditing(bar);
}

void BottomGainManager::theToolBarButtonDidOnclickToWalletSelectView()
{
    if (!isShowing())
        return;
    // The bar goes with what was typed in it; its field leaving takes the keyboard down.
    GainToolBar *bar = m_theToolBar;
    // Cleared before the field resigns, so the keyboard's hide notification finds no current bar.
    // The strip is hidden here by hand because hideAccessory can no longer reach it.
    m_theToolBar = nullptr;
    if (bar) {
        if (QWidget *accessory = bar->inputAccessoryView())
            accessory->hide();
        bar->theInputTextField()->resignFirstResponder();
    }
    drop(bar);

    WalletSelectView *chooser = theWalletSelectView();
    chooser->setTheSelectedType(m_theWalletSelectedType);
    chooser->setParent(contentControl());
    chooser->move(0, screenHeight());
    chooser->show();
    chooser->raise();
    // The chooser starts just below the bottom edge and rises by its own height over 0.4 s.
    slideTo(chooser, screenHeight() - kChooserHeight, 0.4);
}

void BottomGainManager::backButtonDidOnclick(WalletSelectView *view, uint selectedType)
{
    Q_UNUSED(view);
    // Stored even when the sheet has closed meanwhile; then no bar comes back.
    m_theWalletSelectedType = selectedType;
    WalletSelectView *chooser = m_theWalletSelectView;
    m_theWalletSelectView = nullptr;
    drop(chooser);
    if (!isShowing())
        return;
    // A new bar replaces the dropped one, so the amount typed before is gone.
    GainToolBar *bar = theToolBar();
    placeToolBar(bar);
    bar->updateTheContentValue(selectedType);
    beginEditing(bar);
}

void BottomGainManager::theConfirmButtonDidOnclick()
{
    if (!m_theToolBar)
        return;
    const int money = kx_intValue(m_theToolBar->theInputTextField()->text());
    // A copy is called, and self is checked afterwards, because the completion may replace the
    // stored one or release this manager.
    const GainComplete complete = m_theGainComplete;
    QPointer<BottomGainManager> self(this);
    if (complete)
        complete(money, m_theWalletSelectedType);
    if (!self)
        return;
    // Normally closed by the handler already; then this changes nothing, and the
    // tap-outside setting stays as the password sheet has set it.
    hideContentViewAnnimated(false);
    // Cleared after the close, so a later confirm without a new show calls nothing.
    m_theGainComplete = nullptr;
}

GainToolBar *BottomGainManager::currentGainToolBar() const
{
    return m_theToolBar;
}

WalletSelectView *BottomGainManager::currentWalletSelectView() const
{
    return m_theWalletSelectView;
}
