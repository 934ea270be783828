#pragma once

#include "ModifySafePasswordView.h"

#include "platform/ViewController.h"

#include <QPointer>

// The safe-password change: the member proves the identity with the ID, one saved
// question and its answer, and sets a new safe password.
class ModifySafePasswordVC final : public ViewController, public ModifySafePasswordViewDelegate
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(ModifySafePasswordVC)
public:
    explicit ModifySafePasswordVC(QObject *parent = nullptr);

    void viewDidLoad() override;

    ModifySafePasswordView *modifySafePwdView() const { return m_modifySafePwdView; }
    // The saved question last chosen; null until one is.
    QString questionId() const { return m_questionId; }
    QString questionName() const { return m_questionName; }

    // MPTextFieldViewDelegate: the question row opens the chooser (the index is not used).
    void selectQuestionWithIndex(qint64 index) override;
    // ModifySafePasswordViewDelegate
    void saveNewSafePasswordWith(const QString &newPassword, const QString &identityNumber,
                                 const QString &questionOne, const QString &answerOne) override;

private:
    void popIfOnTop();

    QPointer<ModifySafePasswordView> m_modifySafePwdView;
    QString m_questionId;
    QString m_questionName;
};
