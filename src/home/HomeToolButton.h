#pragma once

#include "HomeControl.h"

class BadgeLabel;
class QLabel;

// One tool of the home grid: icon over title, with an unread badge at the icon's corner.
class HomeToolButton final : public HomeControl
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(HomeToolButton)
public:
    explicit HomeToolButton(QWidget *parent = nullptr);
    HomeToolButton(const QString &imageName, const QString &title, QWidget *parent = nullptr);

    void updateBadgeValue(int count);

    QLabel *theImageView() const { return m_theImageView; }
    QLabel *theTitleLabel() const { return m_theTitleLabel; }
    BadgeLabel *theBadgeLabel() const { return m_theBadgeLabel; }

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    QWidget *m_container = nullptr;
    QLabel *m_theImageView = nullptr;
    QLabel *m_theTitleLabel = nullptr;
    BadgeLabel *m_theBadgeLabel = nullptr;
};
