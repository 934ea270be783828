#pragma once

#include "ProfileFieldEditVC.h"
#include "SignInfoEditDelegate.h"

#include "platform/InterfacePointer.h"
#include "platform/TextView.h"

// The signature screen: the signature on entry in a text view limited while typing (the
// keyboard closes with a toast at 20 UTF-16 units), checked on submit (1 to 20 Chinese
// characters) and sent to the service. On success the delegate hears the text as sent
// (it, not this screen, writes the member record) and the screen pops; an unchanged text
// pops at once, unchecked and without a request.
class SignInfoEditVC final : public ProfileFieldEditVC, private TextViewDelegate
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(SignInfoEditVC)
public:
    explicit SignInfoEditVC(const QString &sign, QObject *parent = nullptr);
    ~SignInfoEditVC() override;

    SignInfoEditDelegate *delegate() const { return m_delegate.get(); }
    void setDelegate(SignInfoEditDelegate *delegate) { m_delegate = delegate; }

    QString theSign() const { return m_theSign; }
    TextView *theInputTextView() const { return m_theInputTextView; }

    void viewDidLoad() override;

    // Enabled exactly while the text view holds text.
    void checkButtonState();
    void theConfirmButtonDidOnclick() override;

private:
    // The live limit.
    bool shouldChangeTextInRange(TextView *textView, qint64 location, qint64 length,
                                 const QString &replacementText) override;
    void textViewDidChange(TextView *textView) override;

    void initialInputViews(QWidget *inputView, int width, int height) override;
    void showLengthToast();
    void startUpdateSignatureRequest(const QString &sign);

    InterfacePointer<SignInfoEditDelegate> m_delegate;
    const QString m_theSign;
    TextView *m_theInputTextView = nullptr;
};
