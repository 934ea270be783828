#pragma once

#include "NicknameEditDelegate.h"
#include "ProfileFieldEditVC.h"

#include "platform/InterfacePointer.h"

class TextField;

// The nickname screen: the nickname on entry in one field, a button that is enabled only
// for a different, non-empty name, and the change sent to the service. On success the
// delegate hears the name as sent (it, not this screen, writes the member record) and
// the screen pops; an unchanged name pops at once without a request.
class NicknameEditVC final : public ProfileFieldEditVC
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(NicknameEditVC)
public:
    explicit NicknameEditVC(const QString &nickName, QObject *parent = nullptr);
    ~NicknameEditVC() override;

    NicknameEditDelegate *delegate() const { return m_delegate.get(); }
    void setDelegate(NicknameEditDelegate *delegate) { m_delegate = delegate; }

    QString theNickName() const { return m_theNickName; }
    TextField *theInputTextField() const { return m_theInputTextField; }

    void viewDidLoad() override;

    // The button's rule: a non-empty text that differs from the nickname on entry.
    void theInputTextFieldValueDidChanged();
    // The return key (Done) submits.
    bool textFieldShouldReturn(TextField *textField);
    void theConfirmButtonDidOnclick() override;

private:
    void initialInputViews(QWidget *inputView, int width, int height) override;
    void startUpdateNickNameRequest(const QString &nickName);

    InterfacePointer<NicknameEditDelegate> m_delegate;
    const QString m_theNickName;
    QLabel *m_theInputLabel = nullptr;
    TextField *m_theInputTextField = nullptr;
};
