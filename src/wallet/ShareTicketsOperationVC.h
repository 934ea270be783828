#pragma once

#include "ToMember.h"

#include "ui/BottomPassManager.h"

#include "platform/ViewController.h"

#include <QPointer>

class QLabel;
class QLineEdit;
class QPushButton;
#include "RoundedLabel.h"

// "分享券转让", second step: the receiver, the number of tickets and the safe password.
// The transfer's message shows in an alert whose button returns to the share-ticket
// screen, which reloads.
class ShareTicketsOperationVC final : public ViewController
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(ShareTicketsOperationVC)
public:
    explicit ShareTicketsOperationVC(QObject *parent = nullptr);

    void viewDidLoad() override;

    const ToMember &theToMemberInfo() const { return m_theToMemberInfo; }
    void setTheToMemberInfo(const ToMember &member) { m_theToMemberInfo = member; }

    QLabel *theHeaderImageView();
    QLabel *theNameLabel();
    QWidget *theInputView();
    QLineEdit *theInputTextField();
    QPushButton *theConfirmButton();
    BottomPassManager *thePassManager() const { return m_thePassManager; }

    void updateContentValue();
    void theTextFieldValueDidChanged();
    void theConfirmButtonDidOnclick();
    // Sends the transfer with the safe password as typed (hashed by the request).
    void startRequest(const QString &password);
    // Back to the share-ticket screen in the stack, if there is one.
    void popViewController();

private:
    void initialViews();

    ToMember m_theToMemberInfo;
    QPointer<RoundedLabel> m_theHeaderImageView;
    QPointer<QLabel> m_theNameLabel;
    QPointer<QWidget> m_theInputView;
    QPointer<QLineEdit> m_theInputTextField;
    QPointer<QPushButton> m_theConfirmButton;
    QPointer<BottomPassManager> m_thePassManager;
};
