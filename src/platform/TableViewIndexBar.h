/*
 * Declares the section index strip, a widget that draws its titles and emits titleTouched with the
 * index of the title under a press or drag. titleRect gives a title's rectangle in the bar's own
 * coordinates.
 */
#pragma once

#include <QColor>
#include <QStringList>
#include <QWidget>

// The letter index at a table's right edge: touching or dragging over a title reports it.
class TableViewIndexBar final : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TableViewIndexBar)
public:
    static constexpr int kWidth = 16;

    explicit TableViewIndexBar(QWidget *parent = nullptr);

    void setTitles(const QStringList &titles);
    QStringList titles() const { return m_titles; }
    void setTextColor(const QColor &color);
    void setBarColor(const QColor &color);
    QRect titleRect(int index) const;

Q_SIGNALS:
    void titleTouched(int index);

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;

private:
    int titleAt(int y) const;
    int lineHeight() const;

    QStringList m_titles;
    QColor m_textColor = QColor(0, 122, 255);
    QColor m_barColor = Qt::transparent;
    // The title last reported, -1 when a press begins.
    int m_lastTouched = -1;
};
