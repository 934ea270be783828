#pragma once

#include <QWidget>

class QLabel;

// One of the two monthly totals under the chart: the amount over its caption.
class FinanceMoneyView final : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(FinanceMoneyView)
public:
    explicit FinanceMoneyView(QWidget *parent = nullptr);

    QLabel *theTitleLabel() const { return m_theTitleLabel; }
    QLabel *theSubTitleLabel() const { return m_theSubTitleLabel; }

    // The amount as a whole number ("%.0f"), no separators.
    void updateMoney(double money);

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void initializeViews();

    QLabel *m_theTitleLabel = nullptr;
    QLabel *m_theSubTitleLabel = nullptr;
};
