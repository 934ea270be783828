#pragma once

#include "FormScrollView.h"

#include <QPointer>

class PillButton;
class TextField;

// Told the new password and its confirmation, both already hashed.
class CheckPasswordViewDelegate
{
public:
    virtual ~CheckPasswordViewDelegate() = default;
    virtual void resetPasswordWithNewPwd(const QString &newPwd, const QString &conformPwd)
    {
        Q_UNUSED(newPwd);
        Q_UNUSED(conformPwd);
    }
};

// The form of the last forgotten-password step: the new password twice (secure fields)
// and "确认", enabled while both hold text. "确认" checks the format and that the two
// agree; only their digests leave the view.
class CheckPasswordView final : public FormScrollView
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(CheckPasswordView)
public:
    explicit CheckPasswordView(QWidget *parent = nullptr);

    // A QObject implementing CheckPasswordViewDelegate, held weakly.
    void setMdelegate(QObject *delegate) { m_mdelegate = delegate; }
    CheckPasswordViewDelegate *mdelegate() const;

    TextField *newPassowrdTextField() const { return _newPassowrdTextField; }
    TextField *conformPasswordTextField() const { return _conformPasswordTextField; }
    PillButton *conformButton() const { return _conformButton; }

    void conformClick();
    void changeButtonState();

private:
    void initialViews();

    TextField *_newPassowrdTextField = nullptr;
    TextField *_conformPasswordTextField = nullptr;
    PillButton *_conformButton = nullptr;
    QPointer<QObject> m_mdelegate;
};
