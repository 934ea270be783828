#pragma once

#include <QWidget>

class QLabel;

// The top of the check-in screen: the month on its badge, the days checked in so far and
// how many are still needed for the monthly reward.
class SignInHeaderView final : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(SignInHeaderView)
public:
    static constexpr int kHeight = 66;

    explicit SignInHeaderView(QWidget *parent = nullptr);
    ~SignInHeaderView() override;

    void updateContentValueWith(int needed, int signInCount, int ticketCount, int month);
    // Takes a model and does nothing with it.
    void updateContentValuewithModel(const QObject *model);

    QLabel *monthLabel() const { return m_monthLabel; }
    QLabel *topTitleLabel() const { return m_topTitleLabel; }
    QLabel *bottomTitleLabel() const { return m_bottomTitleLabel; }

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void layoutViews();

    QLabel *m_monthImageView = nullptr;
    QLabel *m_monthLabel = nullptr;
    QLabel *m_topTitleLabel = nullptr;
    QLabel *m_bottomTitleLabel = nullptr;
};
