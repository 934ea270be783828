/*
 * Declares the screen that proves a friend's phone number. Its public getters return its widgets,
 * building each on first use. Two optional models keep the latest replies of the code request and
 * the check request.
 */
#pragma once

#include "network/BaseModel.h"
#include "platform/ViewController.h"

#include <QPointer>
#include <functional>
#include <optional>

#include "AccentButton.h"
// A forward declaration is enough here, because chooseArea only takes a reference to CountryList.
class CountryList;
#include <QLabel>
#include <QPushButton>
#include "platform/TextField.h"
#include "VerificationCodeButton.h"

// The friend's phone number with its area code, proven by a texted code: once the
// service accepts the code, "<area code> <number>" goes back and the screen closes.
class InviteFriendPhoneNumberVC final : public ViewController
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(InviteFriendPhoneNumberVC)
public:
    using ValueBlock = std::function<void(const QString &value)>;

    // After a successful check the block receives "<area code> <number>" at most once.
    explicit InviteFriendPhoneNumberVC(ValueBlock block, QObject *parent = nullptr);

    void viewDidLoad() override;

    QString theAreaName() const { return m_theAreaName; }
    QString theAreaCode() const { return m_theAreaCode; }
    // Empty until the code request succeeds; each later success overwrites it.
    const std::optional<BaseModel> &getCodeModel() const { return m_getCodeModel; }
    // Empty until the check request succeeds, and its info is the message shown on success.
    const std::optional<BaseModel> &confirmCodeModel() const { return m_confirmCodeModel; }

    QLabel *theAreaLabel();
    TextField *thePhoneNumberTextField();
    TextField *theVerificationCodeTextField();
    VerificationCodeButton *theVerificationCodeButton();
    QPushButton *theNextAreaListButton();
    AccentButton *theConfirmButton();

private:
    void initialViews();
    void phoneFieldChanged();
    void codeFieldChanged();
    void theVerificationCodeButtonDidOnclick();
    void theConfirmButtonDidOnclick();
    void theNextAreaListButtonDidOnclick();
    void getCodeRequest();
    void confirmCodeRequest();
    void chooseArea(const CountryList &area);

    QString m_theAreaName;
    QString m_theAreaCode;
    // The block is moved out and reset to null when it is used.
    ValueBlock m_theValueBlock;
    std::optional<BaseModel> m_getCodeModel;
    std::optional<BaseModel> m_confirmCodeModel;
    // Each pointer becomes null if its widget is destroyed, which makes the matching getter build
    // a new one.
    QPointer<QLabel> m_theAreaLabel;
    QPointer<TextField> m_thePhoneNumberTextField;
    QPointer<TextField> m_theVerificationCodeTextField;
    QPointer<VerificationCodeButton> m_theVerificationCodeButton;
    QPointer<QPushButton> m_theNextAreaListButton;
    QPointer<AccentButton> m_theConfirmButton;
};
