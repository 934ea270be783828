#pragma once

#include <QImage>
#include <QWidget>

class QLabel;

// The state badge of an order card: a background picture with one white line naming the
// display state (1 to 9). Any other state keeps the picture and text it had.
class PHStateImageView final : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(PHStateImageView)
public:
    explicit PHStateImageView(quint64 state, QWidget *parent = nullptr);

    quint64 state() const { return m_state; }
    void setState(quint64 state);

    QLabel *stateLabel() const { return m_stateLabel; }
    QString imageName() const { return m_imageName; }

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    quint64 m_state = 0;
    QString m_imageName;
    QImage m_image;
    QLabel *m_stateLabel;
};
