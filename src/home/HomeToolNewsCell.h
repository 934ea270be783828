#pragma once

#include "platform/TableViewCell.h"

class Marlo;
class Label;
class QLabel;

// One news row: headline, date and a summary of at most two lines; its height follows the summary.
class HomeToolNewsCell final : public TableViewCell
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(HomeToolNewsCell)
public:
    HomeToolNewsCell(CellStyle style, const QString &reuseIdentifier, QWidget *parent = nullptr);

    // Fills the row from a NewsList; any other model leaves it as it is.
    void updateContentInfoWithModel(const Marlo *model);

    QWidget *lineView();
    int systemLayoutHeightForWidth(int width) const override;

    QLabel *theTitleLabel() const { return m_theTitleLabel; }
    QLabel *theTimeLabel() const { return m_theTimeLabel; }
    // Holds the whole summary, on one paragraph; it shows two lines of it.
    Label *theContentLabel() const { return m_theContentLabel; }
    // The summary as it came.
    QString summary() const { return m_summary; }

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void initializeViews();

    QLabel *m_theTitleLabel = nullptr;
    QLabel *m_theTimeLabel = nullptr;
    Label *m_theContentLabel = nullptr;
    QWidget *m_line = nullptr;
    QString m_summary;
};
