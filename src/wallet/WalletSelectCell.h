#pragma once

#include "platform/TableViewCell.h"

class QLabel;
class ScaledImageView;

// One wallet in the wallet chooser: icon, name, whole balance and the check image while
// chosen. A wallet below its harvest minimum is covered in white and takes no taps.
class WalletSelectCell final : public TableViewCell
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(WalletSelectCell)
public:
    WalletSelectCell(CellStyle style, const QString &reuseIdentifier, QWidget *parent = nullptr);
    ~WalletSelectCell() override;

    uint theWalletSelectType() const { return m_theWalletSelectType; }
    // Title and icon of the wallet; any type but P and G shows the M wallet.
    void setTheWalletSelectType(uint type);
    double theMoney() const { return m_theMoney; }
    // The whole balance: its text, then the enabled state for the row's wallet.
    void setTheMoney(double money);

    void setSelected(bool selected, bool animated = false) override;

    ScaledImageView *theImageView() const { return m_theImageView; }
    QLabel *theTitleLabel() const { return m_theTitleLabel; }
    QLabel *theSubTitleLabel() const { return m_theSubTitleLabel; }
    ScaledImageView *theStateImageView() const { return m_theStateImageView; }
    QWidget *theCoverView() const { return m_theCoverView; }
    // Clear while the row is enabled, white at 60 % while it is not.
    QColor coverColor() const;

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void initializeViews();
    void layoutViews();
    void updateCellState(bool enabled);

    uint m_theWalletSelectType = 0;
    double m_theMoney = 0;
    ScaledImageView *m_theImageView = nullptr;
    QLabel *m_theTitleLabel = nullptr;
    QLabel *m_theSubTitleLabel = nullptr;
    ScaledImageView *m_theStateImageView = nullptr;
    QWidget *m_theCoverView = nullptr;
};
