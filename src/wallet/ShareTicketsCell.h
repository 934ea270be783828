#pragma once

#include "WalletFlowTList.h"

#include "platform/TableViewCell.h"

class QLabel;
class RoundedLabel;

// One share-ticket booking, 65 points high: the image, the description over the date,
// the change at the right (green when it holds "+", else red).
class ShareTicketsCell final : public TableViewCell
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(ShareTicketsCell)
public:
    static constexpr int kRowHeight = 65;

    ShareTicketsCell(CellStyle style, const QString &reuseIdentifier, QWidget *parent = nullptr);

    void updateCellInfoWithModel(const WalletFlowTList &model);

    QLabel *theHeaderImageView() const;
    QLabel *theNameLabel() const { return m_theNameLabel; }
    QLabel *theTimeLabel() const { return m_theTimeLabel; }
    QLabel *theRightValueLabel() const { return m_theRightValueLabel; }

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void initialize();
    void layoutViews();

    RoundedLabel *m_theHeaderImageView = nullptr;
    QLabel *m_theNameLabel = nullptr;
    QLabel *m_theTimeLabel = nullptr;
    QLabel *m_theRightValueLabel = nullptr;
    QWidget *m_separator = nullptr;
};
