#pragma once

#include <QAbstractButton>
#include <QString>

class BadgeLabel;
class QLabel;

// One button of the account header bar: a caption and an unread badge, centred together.
// While selected it takes no taps.
class AccountHeaderBarButton final : public QAbstractButton
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(AccountHeaderBarButton)
public:
    explicit AccountHeaderBarButton(const QString &title, QWidget *parent = nullptr);

    QString theTitle() const { return m_theTitle; }
    QLabel *theTitleLabel() const { return m_theTitleLabel; }
    BadgeLabel *theBadageLabel() const { return m_theBadageLabel; }
    QWidget *theContentView() const { return m_theContentView; }

    void setButtonSelected(bool selected);
    bool buttonSelected() const { return m_selected; }
    // The badge's count; the content view widens by the badge text's width.
    void updateBadgeValue(int value);

protected:
    void paintEvent(QPaintEvent *) override { }
    // The selected button takes no taps, however they reach it.
    bool hitButton(const QPoint &pos) const override { return !m_selected && QAbstractButton::hitButton(pos); }
    void resizeEvent(QResizeEvent *event) override;

private:
    void initializeViews();
    void changeToSelectedState();
    void changeToDeselectedState();
    void layoutContent();

    QString m_theTitle;
    QLabel *m_theTitleLabel = nullptr;
    BadgeLabel *m_theBadageLabel = nullptr;
    QWidget *m_theContentView = nullptr;
    int m_contentWidth;
    bool m_selected = false;
};
