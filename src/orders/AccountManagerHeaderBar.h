#pragma once

#include <QPointer>
#include <QWidget>

class AccountHeaderBarButton;
class AccountManagerHeaderBarDelegate;

// The white bar over the account tab's lists: three buttons ("我的分享", "我的收获",
// "接管信息") with their unread badges and an underline under the chosen one.
class AccountManagerHeaderBar final : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(AccountManagerHeaderBar)
public:
    explicit AccountManagerHeaderBar(QWidget *parent = nullptr);

    // Held weakly; the delegate must be a QObject.
    void setDelegate(AccountManagerHeaderBarDelegate *delegate);
    AccountManagerHeaderBarDelegate *delegate() const;

    AccountHeaderBarButton *thePayButton() const { return m_thePayButton; }
    AccountHeaderBarButton *theGainButton() const { return m_theGainButton; }
    AccountHeaderBarButton *theTakeOverButton() const { return m_theTakeOverButton; }
    QWidget *theLineView() const { return m_theLineView; }

    // type 0 payout, 1 harvest, 2 takeover; any other type is ignored.
    void updateHeaderBarBadgeValue(int value, int type);

    // While off, no button takes a tap (a switch is running).
    void setUserInteractionEnabled(bool enabled) { m_userInteractionEnabled = enabled; }
    bool isUserInteractionEnabled() const { return m_userInteractionEnabled; }

    void thePayButtonDidOnclick(AccountHeaderBarButton *button);
    void theGainButtonDidOnclick(AccountHeaderBarButton *button);
    void theTakeOverButtonDidOnclick(AccountHeaderBarButton *button);

protected:
    void resizeEvent(QResizeEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void initializeViews();
    void buttonDidOnclick(AccountHeaderBarButton *button, int index);
    void updateBottomLineViewPosition(AccountHeaderBarButton *button);
    void layoutButtons();
    QRect lineFrameUnder(const AccountHeaderBarButton *button, int height) const;

    AccountHeaderBarButton *m_thePayButton = nullptr;
    AccountHeaderBarButton *m_theGainButton = nullptr;
    AccountHeaderBarButton *m_theTakeOverButton = nullptr;
    QWidget *m_theLineView = nullptr;
    AccountHeaderBarButton *m_lineButton = nullptr; // the button the underline sits under
    int m_lineHeight;
    QPointer<QObject> m_delegateObject;
    AccountManagerHeaderBarDelegate *m_delegate = nullptr;
    bool m_userInteractionEnabled = true;
};
