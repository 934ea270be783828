#pragma once

#include "platform/TableViewCell.h"

class Marlo;
class QLabel;

// One past draw: the tickets won on the award card, and level, note and time beside them.
class LuckyRecordListCell final : public TableViewCell
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(LuckyRecordListCell)
public:
    LuckyRecordListCell(CellStyle style, const QString &reuseIdentifier, QWidget *parent = nullptr);

    // Fills the row from a LuckyDrawHistoryList; any other model leaves it as it is.
    void updateCellInfoWithModel(const Marlo *model);
    static QString leveString(int awards);
    void updateTicketNumber(int number);
    // The row's height at a screen width.
    static double rowHeightForWidth(double screenWidth);

    QLabel *theTicketsLabel() const { return m_theTicketsLabel; }
    QLabel *theTypeLabel() const { return m_theTypeLabel; }
    QLabel *theLevelLabel() const { return m_theLevelLabel; }
    QLabel *theTipLabel() const { return m_theTipLabel; }
    QLabel *theTimeLabel() const { return m_theTimeLabel; }

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void initializeViews();
    QWidget *lineViewWithLabel(QLabel *label);
    QWidget *rightContentView();

    QLabel *m_theBgImageView = nullptr;
    QLabel *m_theTicketsLabel = nullptr;
    QLabel *m_theTypeLabel = nullptr;
    QWidget *m_rightColumn = nullptr;
    QList<QWidget *> m_lines;
    QLabel *m_theLevelLabel = nullptr;
    QLabel *m_theTipLabel = nullptr;
    QLabel *m_theTimeLabel = nullptr;
};
