#pragma once

#include "platform/ViewController.h"

#include <QPointer>
#include <functional>

#include "AccentButton.h"
#include "platform/TextField.h"

// Names another member as the recommender: the typed phone number, e-mail or login code
// is looked up, and the found member goes back through the callback once.
class ChangeRecommanderVC final : public ViewController
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(ChangeRecommanderVC)
public:
    // memberId, realName, theName (nick name), loginCode of the found member.
    using ValueBlock = std::function<void(const QString &memberId, const QString &realName, const QString &theName,
                                          const QString &loginCode)>;

    explicit ChangeRecommanderVC(ValueBlock block, QObject *parent = nullptr);

    QString theLoginCode() const { return m_theLoginCode; }
    void setTheLoginCode(const QString &loginCode) { m_theLoginCode = loginCode; }
    bool hasValueBlock() const { return bool(m_theValueBlock); }

    void viewDidLoad() override;

    TextField *theTextField();
    AccentButton *theConfirmButton();

private:
    void initialViews();
    void theTextFieldValueDidChanged();
    void theConfirmButtonDidOnclick();

    QString m_theLoginCode;
    ValueBlock m_theValueBlock;
    QPointer<TextField> m_theTextField;
    QPointer<AccentButton> m_theConfirmButton;
    bool m_openingFocus = false;
};
