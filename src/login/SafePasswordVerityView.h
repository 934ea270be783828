#pragma once

#include "FormScrollView.h"

#include <QPointer>

class PillButton;
class TextField;

// Told the safe password, already hashed with md5Encrypt.
class SafePasswordVerityViewDelegate
{
public:
    virtual ~SafePasswordVerityViewDelegate() = default;
    virtual void activeAccount(const QString &safePassword) { Q_UNUSED(safePassword); }
};

// The form of the last activation step: one secure field and "激活账号", enabled while
// the field holds text. The typed text never leaves the view: only its digest does.
class SafePasswordVerityView final : public FormScrollView
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(SafePasswordVerityView)
public:
    explicit SafePasswordVerityView(QWidget *parent = nullptr);

    // A QObject implementing SafePasswordVerityViewDelegate, held weakly.
    void setMdelegate(QObject *delegate) { m_mdelegate = delegate; }
    SafePasswordVerityViewDelegate *mdelegate() const;

    TextField *safePasswordTextField() const { return m_safePasswordTextField; }
    PillButton *activeButton() const { return m_activeButton; }

    void activeClick();
    void changeButtonState();

private:
    void initialViews();

    TextField *m_safePasswordTextField = nullptr;
    PillButton *m_activeButton = nullptr;
    QPointer<QObject> m_mdelegate;
};
