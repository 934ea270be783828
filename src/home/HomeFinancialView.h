/*
 * Declares the financial block widget, its fixed height, and accessors to the tip view and both
 * buttons.
 */
#pragma once

#include <QWidget>

class HomeFinancialButton;
class HomeFinancialTipView;

// The home tab's financial block: the tip line over two decorative buttons.
class HomeFinancialView final : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(HomeFinancialView)
public:
    // The height the parent gives this block; resizeEvent splits it into 40 points for the tip and
    // 74 for the buttons.
    static constexpr int kHeight = 114;

    explicit HomeFinancialView(QWidget *parent = nullptr);

    void updateTipString(const QString &tip);

    HomeFinancialTipView *theTipView() const { return m_theTipView; }
    HomeFinancialButton *theShopButton() const { return m_theShopButton; }
    HomeFinancialButton *theTransactionsButton() const { return m_theTransactionsButton; }

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    HomeFinancialTipView *m_theTipView = nullptr;
    HomeFinancialButton *m_theShopButton = nullptr;
    HomeFinancialButton *m_theTransactionsButton = nullptr;
    QWidget *m_bottomLine = nullptr;
    QWidget *m_middleLine = nullptr;
};
