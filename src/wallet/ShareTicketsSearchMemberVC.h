#pragma once

#include "platform/ViewController.h"

#include <QPointer>

class QLineEdit;
class QPushButton;

// "分享券转让", first step: the receiver's login code, looked up on "确认转让"; the
// receiver found opens the second step.
class ShareTicketsSearchMemberVC final : public ViewController
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(ShareTicketsSearchMemberVC)
public:
    explicit ShareTicketsSearchMemberVC(QObject *parent = nullptr);

    void viewDidLoad() override;

    QLineEdit *theTextField();
    QPushButton *theConfirmButton();

    void theTextFieldValueDidChanged();
    void theConfirmButtonDidOnclick();

private:
    void initialViews();

    QPointer<QLineEdit> m_theTextField;
    QPointer<QPushButton> m_theConfirmButton;
};
