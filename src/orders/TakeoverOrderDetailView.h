#pragma once

#include <QList>
#include <QWidget>

class OrderDivisionForTakingOverDetail;
class QLabel;

// The facts of a taken-over order: its number, when it was applied for and generated, the
// time left before it times out (as of the last fill; it does not tick) and the amount.
class TakeoverOrderDetailView final : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TakeoverOrderDetailView)
public:
    static constexpr int kHeight = 232;

    explicit TakeoverOrderDetailView(QWidget *parent = nullptr);

    void showOrderDetailValue(const OrderDivisionForTakingOverDetail &model);

    // "%02lld小时%02lld分" of the whole hours and minutes from now (the app's clock) to the
    // deadline, "0小时0分" once it has passed or when the text holds no time.
    static QString restTimeText(const QString &timeoutDatetime);
    // The time stamp's whole seconds as "yyyy.M.d HH:mm"; "" when the text holds none.
    static QString dateText(const QString &milliseconds);

    QLabel *orderNumberLabel() const { return m_orderNumberLabel; }
    QLabel *applyDateLabel() const { return m_applyDateLabel; }
    QLabel *createDateLabel() const { return m_createDateLabel; }
    QLabel *restTimeLabel() const { return m_restTimeLabel; }
    QLabel *payMoneyLabel() const { return m_payMoneyLabel; }
    // The five lines, top to bottom.
    QList<QWidget *> lineViews() const;

    QLabel *createLabel(const QString &text, const QColor &color, int fontSize, QWidget *parent = nullptr);
    QWidget *createView(const QString &caption, QLabel *contentLabel, bool showLine);

    QSize sizeHint() const override;

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    struct Line
    {
        QWidget *view = nullptr;
        QLabel *caption = nullptr;
        QLabel *value = nullptr;
        QWidget *hairline = nullptr;
    };
    void layoutBlock();

    QLabel *m_titleLabel = nullptr;
    QWidget *m_boxView = nullptr;
    QList<Line> m_lines;
    QLabel *m_orderNumberLabel = nullptr;
    QLabel *m_applyDateLabel = nullptr;
    QLabel *m_createDateLabel = nullptr;
    QLabel *m_restTimeLabel = nullptr;
    QLabel *m_payMoneyLabel = nullptr;
};
