#pragma once

#include "WalletFlowItem.h"

#include "platform/TableViewCell.h"

#include <QColor>
#include <QList>
#include <QString>

class QLabel;

// One type code of a ledger: the icon shown until the row's server icon arrives, and
// whether the amount is a credit (green) or a debit (red).
struct WalletFlowType
{
    QString theType;
    QString placeholderIcon;
    bool credit = true;
};

// A row of a wallet ledger, 66 points high: the type icon, the amount over the
// description, the time at the right. The P, G and M cells differ only in their type
// codes and the icon of a fresh cell.
class WalletFlowListCell : public TableViewCell
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(WalletFlowListCell)
public:
    static constexpr int kRowHeight = 66;

    QLabel *typeImageView() const { return m_typeImageView; }
    QLabel *monyLabel() const { return m_monyLabel; }
    QLabel *dateTimeLabel() const { return m_dateTimeLabel; }
    QLabel *recordLabel() const { return m_recordLabel; }

    QString freshCellIcon() const { return m_freshCellIcon; }
    const QList<WalletFlowType> &types() const { return m_types; }

    static QLabel *createLabel(const QString &text, const QColor &color, int fontSize);

protected:
    WalletFlowListCell(const QString &reuseIdentifier, QString freshCellIcon, QList<WalletFlowType> types,
                       QWidget *parent = nullptr);

    // Fills every view, so nothing of the row shown before stays.
    void showContentValueWithItem(const WalletFlowItem &item);

    void resizeEvent(QResizeEvent *event) override;

private:
    void layoutViews();

    const QString m_freshCellIcon;
    const QList<WalletFlowType> m_types;
    QLabel *m_typeImageView = nullptr;
    QLabel *m_monyLabel = nullptr;
    QLabel *m_dateTimeLabel = nullptr;
    QLabel *m_recordLabel = nullptr;
    QWidget *m_separator = nullptr;
};
