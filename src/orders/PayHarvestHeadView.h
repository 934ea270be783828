#pragma once

#include <QColor>
#include <QWidget>

class ProgressView;
class QLabel;
class WalletListRecord;

// The band over a request's detail list: finished and total amount, a progress bar of the
// same ratio and the time left until the request's deadline, redrawn on each
// "NOTIFICATION_TIME_DETAIL_HEAD" tick; a finished request (state 4) shows "已完成" and
// stops listening.
class PayHarvestHeadView final : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(PayHarvestHeadView)
public:
    explicit PayHarvestHeadView(const QColor &color, QWidget *parent = nullptr);
    ~PayHarvestHeadView() override;

    QColor theBgColor() const { return m_theBgColor; }
    QLabel *moneyLabel() const { return m_moneyLabel; }
    QLabel *timeLabel() const { return m_timeLabel; }
    ProgressView *theProgressView() const { return m_theProgressView; }
    double theEndTimeInterval() const { return m_theEndTimeInterval; }

    // A null record changes nothing.
    void updateContentWithWalletHarvest(const WalletListRecord *record);
    void updateLeftovertime(const QString &text);
    void updateCountdownValue(double endTimeInterval);
    void notificationCutDwonEvent();

    void registerNotificationCenter();
    void removeNotificationCenter();
    bool isObservingTick() const { return m_observing; }

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    QColor m_theBgColor;
    QLabel *m_moneyLabel;
    QLabel *m_timeLabel;
    QLabel *m_timeIcon;
    QLabel *m_moneyIcon;
    ProgressView *m_theProgressView;
    double m_theEndTimeInterval = 0;
    bool m_observing = false;
};
