#pragma once

#include "FinanceToolViewDelegate.h"

#include "platform/InterfacePointer.h"

#include <QWidget>

class FinanceToolCustomButton;
class QLabel;

// The record grid of the finance tab: two titled rows of three buttons, the wallets
// (tags 0 to 2) and the share, harvest and takeover records (tags 3 to 5).
class FinanceToolView final : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(FinanceToolView)
public:
    explicit FinanceToolView(QWidget *parent = nullptr);

    FinanceToolViewDelegate *delegate() const { return m_delegate.get(); }
    void setDelegate(FinanceToolViewDelegate *delegate) { m_delegate = delegate; }

    QLabel *theWalletTitleLabel() const { return m_theWalletTitleLabel; }
    FinanceToolCustomButton *theWalletPButton() const { return m_buttons[0]; }
    FinanceToolCustomButton *theWalletGButton() const { return m_buttons[1]; }
    FinanceToolCustomButton *theWalletMButton() const { return m_buttons[2]; }
    QLabel *theOperationTitleLabel() const { return m_theOperationTitleLabel; }
    FinanceToolCustomButton *thePayButton() const { return m_buttons[3]; }
    FinanceToolCustomButton *theGainButton() const { return m_buttons[4]; }
    FinanceToolCustomButton *theTakeOverButton() const { return m_buttons[5]; }
    // The button of a tag, or null.
    FinanceToolCustomButton *buttonWithTag(int tag) const;

    // Tells the delegate the tapped button's tag.
    void theButtonDidOnclick(FinanceToolCustomButton *button);

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    class Row;
    void initializeViews();

    InterfacePointer<FinanceToolViewDelegate> m_delegate;
    Row *m_rows[2] = {};
    QLabel *m_theWalletTitleLabel = nullptr;
    QLabel *m_theOperationTitleLabel = nullptr;
    FinanceToolCustomButton *m_buttons[6] = {};
};
