#pragma once

#include <QImage>
#include <QString>
#include <QWidget>

class ProgressView;
class QLabel;

// The coloured block at the left of an in-progress request row: the remaining time, and
// the paid and total amounts above a thin bar. Passive: the owning cell hands it a ready
// time text and the two amounts.
class ProcessLeftView final : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(ProcessLeftView)
public:
    // The name of the stretchable background resource ("ico_state_bg1" or "ico_state_bg2").
    explicit ProcessLeftView(const QString &bgImageName, QWidget *parent = nullptr);

    // Shows the text as given.
    void updateCountdownValue(const QString &text);
    // "%.0f/%.0f" of the amounts; the bar shows paid / total (nothing paid of no total).
    void updateInfoWithCurrentMoney(double currentMoney, double totoal);

    QLabel *theClockImageView();
    QLabel *theTimeLabel();
    QLabel *theMoneyTagImageView();
    QLabel *theMoneyLabel();
    ProgressView *theProgressView();
    QString theBgImageName() const { return m_theBgImageName; }

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void initializeViews();
    void layoutLines();

    QString m_theBgImageName;
    QImage m_theBgImage;
    QLabel *m_theClockImageView = nullptr;
    QLabel *m_theTimeLabel = nullptr;
    QLabel *m_theMoneyTagImageView = nullptr;
    QLabel *m_theMoneyLabel = nullptr;
    ProgressView *m_theProgressView = nullptr;
};
