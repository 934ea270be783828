#pragma once

#include "ModifySecurityView.h"
#include "UpdateQuestionForm.h"

#include "login/BankInformationForm.h"
#include "login/SelectQuestionController.h"
#include "platform/ViewController.h"

#include <QPointer>

// The change of the three security questions and their answers, authorised with the
// safe password. The server's question picker greys the questions already in a slot.
// A success is written into the logged-in member's saved questions, also when the
// member has gone back meanwhile.
class ModifySecurityVC final : public ViewController,
                               public ModifySecurityViewDelegate,
                               public SelectQuestionControllerDelegate
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(ModifySecurityVC)
public:
    explicit ModifySecurityVC(QObject *parent = nullptr);

    void viewDidLoad() override;

    ModifySecurityView *modifySecurityView() const { return m_modifySecurityView; }
    qint64 selectIndex() const { return m_selectIndex; }
    const UpdateQuestionForm &updateForm() const { return m_updateForm; }
    // The ids now in the three slots, as the picker reads them.
    BankInformationFormPtr questionForm() const { return m_questionForm; }

    // MPTextFieldViewDelegate: slot 1 to 3 opens the picker.
    void selectQuestionWithIndex(qint64 index) override;
    // SelectQuestionControllerDelegate
    void selectQuestionWith(const QuestionList &question) override;
    // ModifySecurityViewDelegate
    void saveNewSecurityWithForm(const UpdateQuestionForm &form) override;

private:
    void initialViews();

    QPointer<ModifySecurityView> m_modifySecurityView;
    qint64 m_selectIndex = 0;
    UpdateQuestionForm m_updateForm;
    BankInformationFormPtr m_questionForm;
};
