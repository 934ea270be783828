#pragma once

#include <QWidget>

class QLabel;

// One row of an order detail header: a title and, after it, a value as wide as its text.
class OrderDetailColumnView final : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(OrderDetailColumnView)
public:
    explicit OrderDetailColumnView(const QString &title, QWidget *parent = nullptr);

    QLabel *theTitleLabel() const { return m_theTitleLabel; }
    QLabel *theSubTitleLabel() const { return m_theSubTitleLabel; }
    void setValue(const QString &text);
    // The value as a white bold chip on that colour (the state row).
    void setChipColor(const QColor &color);

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void layoutRow();

    QLabel *m_theTitleLabel;
    QLabel *m_theSubTitleLabel;
};
