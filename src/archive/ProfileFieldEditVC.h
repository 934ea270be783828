#pragma once

#include "platform/ViewController.h"

#include <QJsonObject>
#include <QString>

#include <functional>

class KXBaseRequest;
class QLabel;
class QWidget;
class SubmitButton;

// The frame the nickname and signature screens share: a prompt over a white input strip
// between two hairlines, the confirm button under it, and the update request whose
// success shows the service's message, tells the editor and pops the screen.
class ProfileFieldEditVC : public ViewController
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(ProfileFieldEditVC)
public:
    ~ProfileFieldEditVC() override;

    QLabel *theTitleLabel() const { return m_theTitleLabel; }
    QWidget *theInputView() const { return m_theInputView; }
    SubmitButton *theConfirmButton() const { return m_theConfirmButton; }

    void viewDidLoad() override;

protected:
    // What tells the two screens apart in the frame.
    struct Frame
    {
        QString viewName;
        QString title;
        QString prompt;
        int promptFontSize = 0;
        int inputHeight = 0;
        int buttonGap = 0;
    };
    ProfileFieldEditVC(Frame frame, QObject *parent);

    // The screen's own input, built into the strip (width x height) before the button.
    virtual void initialInputViews(QWidget *inputView, int width, int height) = 0;
    virtual void theConfirmButtonDidOnclick() = 0;

    void popIfOnTop();
    // Starts the request. On success (even after a back tap) the message infoOf reads from
    // the reply shows over the key window and didUpdate runs; the screen's own HUD and pop
    // wait for it to be there.
    void startUpdateRequest(KXBaseRequest *api, std::function<QString(const QJsonObject &)> infoOf,
                            std::function<void()> didUpdate);

private:
    void initialViews();
    void layoutViews();

    const Frame m_frame;
    QLabel *m_theTitleLabel = nullptr;
    QWidget *m_theInputView = nullptr;
    QWidget *m_topLine = nullptr;
    QWidget *m_bottomLine = nullptr;
    SubmitButton *m_theConfirmButton = nullptr;
};
