#pragma once

#include "platform/TableViewCell.h"

class OrderEvaluationList;
class QLabel;

// One evaluation: the writer's round head image with nickname, login code and the time,
// then the text on as many lines as it needs (set by the list). A hairline tops every
// cell; the bottom line shows only when the list asks for it.
class HistoryEvaluationCell final : public TableViewCell
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(HistoryEvaluationCell)
public:
    static constexpr int kHeadBlockHeight = 51;

    HistoryEvaluationCell(CellStyle style, const QString &reuseIdentifier, QWidget *parent = nullptr);

    // Head image, name and date; the text is the caller's.
    void showContentWithEvaluationModel(const OrderEvaluationList &model);

    QLabel *evaluationLabel() const { return m_evaluationLabel; }
    QLabel *headerImageView() const { return m_headerImageView; }
    QLabel *nameLabel() const { return m_nameLabel; }
    QLabel *dateTimeLabel() const { return m_dateTimeLabel; }
    QWidget *bottomLineView() const { return m_bottomLineView; }

    bool hiddelLine() const { return m_hiddelLine; }
    void setHiddelLine(bool hidden);

    // The content's fitting height without the head block: the text and its two margins.
    int fittingHeight() const;
    int systemLayoutHeightForWidth(int width) const override;

    // "yyyy-MM-dd HH:mm" of a time in milliseconds since 1970 (leading digits; none is 0),
    // the milliseconds dropped, in the device time zone.
    static QString dateTextFromDatetime(const QString &datetime);

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void layoutViews();
    int textHeight() const;

    QWidget *m_headBlock = nullptr;
    QWidget *m_topLineView = nullptr;
    QLabel *m_headerImageView = nullptr;
    QLabel *m_nameLabel = nullptr;
    QLabel *m_dateTimeLabel = nullptr;
    QLabel *m_evaluationLabel = nullptr;
    QWidget *m_bottomLineView = nullptr;
    bool m_hiddelLine = false;
};
