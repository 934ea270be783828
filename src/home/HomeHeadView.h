#pragma once

#include "HomeHeadDelegate.h"

#include "platform/InterfacePointer.h"

#include <QString>
#include <QWidget>

class Label;
class LevelView;
class Member;
class QLabel;
class QPushButton;
class WalletToolView;

// The top block of the home tab: head image, name, level and signature over the
// background picture, the logout button, and the wallet strip along the bottom. It reads
// nothing itself; the home screen hands it the member.
class HomeHeadView final : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(HomeHeadView)
public:
    static constexpr int kHeight = 180;

    explicit HomeHeadView(QWidget *parent = nullptr);

    HomeHeadDelegate *delegate() const { return m_delegate.get(); }
    void setDelegate(HomeHeadDelegate *delegate) { m_delegate = delegate; }

    // Shows the member; without one nothing changes.
    void updateMemberInfo(const Member *member);
    void updateHeadImage(const QString &path);
    void updateTheName(const QString &name);
    void updateTheLevel(int level);
    void updateSign(const QString &sign);
    void updatePWallet(double amount);
    void updateGWallet(double amount);
    void updateMWallet(double amount);
    void updateTickets(int tickets);

    QLabel *theBgImageView() const { return m_theBgImageView; }
    QLabel *theHeadImageView() const { return m_theHeadImageView; }
    Label *theNameLabel() const { return m_theNameLabel; }
    LevelView *theLevelView() const { return m_theLevelView; }
    QLabel *theSignLabel() const { return m_theSignLabel; }
    QPushButton *theLogoutButton() const { return m_theLogoutButton; }
    WalletToolView *theWalletToolView() const { return m_theWalletToolView; }
    QPushButton *theBgButton() const { return m_theBgButton; }

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void initializeViews();
    void layoutSubviews();
    void headerTapped(int operation);
    void walletTapped(int index);

    InterfacePointer<HomeHeadDelegate> m_delegate;
    QLabel *m_theBgImageView = nullptr;
    QLabel *m_theHeadImageView = nullptr;
    Label *m_theNameLabel = nullptr;
    LevelView *m_theLevelView = nullptr;
    QLabel *m_theSignLabel = nullptr;
    QPushButton *m_theLogoutButton = nullptr;
    WalletToolView *m_theWalletToolView = nullptr;
    QPushButton *m_theBgButton = nullptr;
};
