#pragma once

#include "platform/TableViewCell.h"

class LayerView;
class NoticeInfoSendResultList;
class QLabel;

// One notice: title, send date and body, with a hairline at the top of every cell and
// one at the bottom that only the list's last cell shows. Its height follows the body.
class MyMessageCell final : public TableViewCell
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(MyMessageCell)
public:
    MyMessageCell(CellStyle style, const QString &reuseIdentifier, QWidget *parent = nullptr);

    // Title, date and body of the notice; date and body in grey.
    void showContentValueWithModel(const NoticeInfoSendResultList &model);

    bool hiddelLine() const { return m_hiddelLine; }
    void setHiddelLine(bool hidden);

    QLabel *titleLabel() const { return m_titleLabel; }
    QLabel *dateTimeLabel() const { return m_dateTimeLabel; }
    QLabel *contentLabel() const { return m_contentLabel; }
    LayerView *bottomLineView() const { return m_bottomLineView; }
    LayerView *topLineView() const { return m_topLineView; }

    int systemLayoutHeightForWidth(int width) const override;

    // The date of a send time in milliseconds since 1970 ("yyyy-M-d HH:mm", device time
    // zone); empty when the text holds no number.
    static QString dateTextFromSendDatetime(const QString &sendDatetime);

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void layoutViews();
    int contentHeightForWidth(int labelWidth) const;

    QLabel *m_titleLabel = nullptr;
    QLabel *m_dateTimeLabel = nullptr;
    QLabel *m_contentLabel = nullptr;
    LayerView *m_bottomLineView = nullptr;
    LayerView *m_topLineView = nullptr;
    bool m_hiddelLine = false;
};
