#pragma once

#include "CheckSecurityView.h"
#include "MemberForgetPasswordFirstModel.h"

#include "platform/ViewController.h"

#include <QPointer>

// The second step of the forgotten-password flow: the answers to the member's three
// questions, sent with the member of the first step; its reply's member goes on.
class CheckSecurityController final : public ViewController, public CheckSecurityViewDelegate
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(CheckSecurityController)
public:
    explicit CheckSecurityController(QObject *parent = nullptr);

    MemberForgetPasswordFirstModel forgetPwdFirstModel() const { return m_forgetPwdFirstModel; }
    void setForgetPwdFirstModel(const MemberForgetPasswordFirstModel &model) { m_forgetPwdFirstModel = model; }

    void viewDidLoad() override;
    void leftbarButtonItemOnclick(QObject *sender) override;

    // CheckSecurityViewDelegate
    void nextStepWithAnswerOne(const QString &answerOne, const QString &answerTwo, const QString &answerThree) override;

    CheckSecurityView *checkSecurityView() const { return m_checkSecurityView; }

private:
    MemberForgetPasswordFirstModel m_forgetPwdFirstModel;
    QPointer<CheckSecurityView> m_checkSecurityView;
};
