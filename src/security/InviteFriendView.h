#pragma once

#include "IFTextfieldDelegate.h"
#include "InviteFriendViewDelegate.h"

#include "login/FormScrollView.h"
#include "platform/InterfacePointer.h"

class IFTextfield;
class QLabel;
#include "AccentButton.h"

// The invitation form: the recommender, the new member's login number, both passwords
// twice, and the friend's phone. Its own checks show over the key window; the form it
// hands over carries the typed passwords.
class InviteFriendView final : public FormScrollView, public IFTextfieldDelegate
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(InviteFriendView)
public:
    static constexpr int kRecommenderTag = 101;
    static constexpr int kLoginCodeTag = 102;
    static constexpr int kPhoneTag = 103;

    explicit InviteFriendView(QWidget *parent = nullptr);

    void setMdelegate(InviteFriendViewDelegate *delegate) { m_mdelegate = delegate; }
    void updateRecommenderValue(const QString &value);

    // IFTextfieldDelegate: routes a chooser row's tap by its tag.
    void theTextFieldWithArrowDidOnclick(IFTextfield *textfield) override;
    // The send button is enabled exactly when every row holds text.
    void theTextFieldValueDidChanged();

    IFTextfield *recommendedTextfield() const { return m_recommendedTextfield; }
    IFTextfield *loginNumberTextfield() const { return m_loginNumberTextfield; }
    IFTextfield *loginPwdTextfield() const { return m_loginPwdTextfield; }
    IFTextfield *conformLoginPwdTextfield() const { return m_conformLoginPwdTextfield; }
    IFTextfield *safePwdTextfield() const { return m_safePwdTextfield; }
    IFTextfield *conformSafePwdTextfield() const { return m_conformSafePwdTextfield; }
    IFTextfield *phoneTextfield() const { return m_phoneTextfield; }
    AccentButton *sendButton() const { return m_sendButton; }

private:
    void initialViews();
    IFTextfield *addRow(QWidget *box, int index, const QString &title, const QString &placeText, bool haveArrow,
                        bool isSecurity, bool isFormat, int tag, const QString &name);
    void sendInviteClick();
    void alertViewConfirmButtonDidOnclick();
    QLabel *createLabelWith(const QString &text, double fontsize);

    IFTextfield *m_recommendedTextfield = nullptr;
    IFTextfield *m_loginNumberTextfield = nullptr;
    IFTextfield *m_loginPwdTextfield = nullptr;
    IFTextfield *m_conformLoginPwdTextfield = nullptr;
    IFTextfield *m_safePwdTextfield = nullptr;
    IFTextfield *m_conformSafePwdTextfield = nullptr;
    IFTextfield *m_phoneTextfield = nullptr;
    AccentButton *m_sendButton = nullptr;
    InterfacePointer<InviteFriendViewDelegate> m_mdelegate;
};
