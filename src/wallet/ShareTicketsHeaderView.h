#pragma once

#include <QWidget>

class QLabel;
class QPushButton;

// The head of the share-ticket screen, 140 points high and white: "当前分享券：", the
// count ("12 张" with the number large) and the transfer button, enabled from one ticket.
class ShareTicketsHeaderView final : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(ShareTicketsHeaderView)
public:
    static constexpr int kHeight = 140;
    static constexpr int kNumberFontSize = 30;

    explicit ShareTicketsHeaderView(const QRect &frame, QWidget *parent = nullptr);

    void updateTicketsValue(int count);

    QLabel *theTitleLabel() const { return m_theTitleLabel; }
    QLabel *theContentLabel() const { return m_theContentLabel; }
    QPushButton *theConfirmButton() const { return m_theConfirmButton; }

private:
    void initializeViews();

    QLabel *m_theTitleLabel = nullptr;
    QLabel *m_theContentLabel = nullptr;
    QPushButton *m_theConfirmButton = nullptr;
};
