#pragma once

#include "platform/TableViewCell.h"

class BankList;
class QLabel;
class ScaledImageView;

// One bank in the bank picker: its logo and its name over a line inset from both edges.
class BandTableViewCell final : public TableViewCell
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(BandTableViewCell)
public:
    BandTableViewCell(CellStyle style, const QString &reuseIdentifier, QWidget *parent = nullptr);

    void showContent(const BankList &bank);

    ScaledImageView *bandImageView() const { return m_bandImageView; }
    QLabel *bandNameLabel() const { return m_bandNameLabel; }
    QWidget *lineView() const { return m_lineView; }

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void initialViews();
    void layoutViews();

    ScaledImageView *m_bandImageView = nullptr;
    QLabel *m_bandNameLabel = nullptr;
    QWidget *m_lineView = nullptr;
};
