#pragma once

#include "BankInformationForm.h"
#include "SecurityProtectionFormView.h"
#include "SelectQuestionController.h"

#include "platform/ViewController.h"

#include <QPointer>

// What the security-question screen tells the base-information step.
class SetSecurityProtectionControllerDelegate
{
public:
    virtual ~SetSecurityProtectionControllerDelegate() = default;
    virtual void setAllSecurityWith(const BankInformationFormPtr &form) { Q_UNUSED(form); }
    virtual void backBaseInfoVC(bool full) { Q_UNUSED(full); }
};

// The security-question screen ("设置密保问题") of the second step. It works on the
// wizard's form itself: a picked question goes in at once, the answers at "确定" or on
// the way back.
class SetSecurityProtectionController final : public ViewController,
                                              public SecurityProtectionFormViewDelegate,
                                              public SelectQuestionControllerDelegate
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(SetSecurityProtectionController)
public:
    explicit SetSecurityProtectionController(QObject *parent = nullptr);

    // A QObject implementing SetSecurityProtectionControllerDelegate, held weakly.
    void setDelegate(QObject *delegate) { m_delegate = delegate; }
    BankInformationFormPtr bankInfoForm() const { return m_bankInfoForm; }
    void setBankInfoForm(const BankInformationFormPtr &form) { m_bankInfoForm = form; }

    void viewDidLoad() override;
    void leftbarButtonItemOnclick(QObject *sender) override;

    // SecurityProtectionFormViewDelegate
    void setQuestionWithIndex(qint64 index) override;
    void conformSecurityWithAnswerOne(const QString &answerOne, const QString &answerTwo,
                                      const QString &answerThree) override;
    // SelectQuestionControllerDelegate
    void selectQuestionWith(const QuestionList &question) override;

    SecurityProtectionFormView *securityProtectionView() const { return m_securityProtectionView; }
    qint64 questinIndex() const { return m_questinIndex; }

private:
    SetSecurityProtectionControllerDelegate *delegate() const;
    void storeAnswers(const QString &answerOne, const QString &answerTwo, const QString &answerThree);

    QPointer<QObject> m_delegate;
    BankInformationFormPtr m_bankInfoForm;
    QPointer<SecurityProtectionFormView> m_securityProtectionView;
    qint64 m_questinIndex = 0;
};
