#pragma once

#include "PILabelViewDelegate.h"

#include "platform/ViewController.h"

#include <QPointer>

#include "ui/DetailImageShowManager.h"

#include "PersonalInfoView.h"

// The first page of the archive tab: read-only personal information of the member
// logged in when the page was built, with the honest-star rules and the team.
class PersonalInformationVC final : public ViewController, public PILabelViewDelegate
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(PersonalInformationVC)
public:
    explicit PersonalInformationVC(QObject *parent = nullptr);

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;

    // PILabelViewDelegate
    void checkCreditgradeRule() override;
    void enlargedDisplayQRCodeImage() override;
    void inviteFriend() override;
    void checkMyteam() override;

    PersonalInfoView *personalInfoView() const { return m_personalInfoView; }
    DetailImageShowManager *theDetailImageShowManager() const { return m_theDetailImageShowManager; }

    static constexpr int kBottomInset = 115;

private:
    QPointer<PersonalInfoView> m_personalInfoView;
    QPointer<DetailImageShowManager> m_theDetailImageShowManager;
};
