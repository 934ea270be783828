#pragma once

#include <QAbstractButton>
#include <QColor>

class QLabel;
class ScaledImageView;

// One drawn calendar entry: its text on a box, and the tick of a checked-in day.
// States: 0 no box, 1 a white box with a grey text, 2 an orange box, white text, tick.
class CMCalendarButton final : public QAbstractButton
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(CMCalendarButton)
public:
    explicit CMCalendarButton(QWidget *parent = nullptr);
    ~CMCalendarButton() override;

    QString title() const;
    void setTitle(const QString &title);
    QColor titleColor() const { return m_titleColor; }
    void setTitleColor(const QColor &color);
    quint64 theState() const { return m_theState; }
    void setTheState(quint64 state);
    QColor backgroundColor() const { return m_backgroundColor; }
    void setBackgroundColor(const QColor &color);

    QLabel *titleLabel() const { return m_titleLabel; }
    ScaledImageView *arrowImageView() const { return m_arrowImageView; }

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    QLabel *m_titleLabel = nullptr;
    ScaledImageView *m_arrowImageView = nullptr;
    QColor m_titleColor;
    QColor m_backgroundColor = Qt::white;
    quint64 m_theState = 0;
};
