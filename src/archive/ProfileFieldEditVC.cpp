/*
 * Implements the edit screen shared by the nickname and signature screens. It builds the prompt,
 * the white input strip with its two hairlines and the confirm button, and lets the subclass add
 * its own input through initialInputViews before laying everything out. The Frame given at
 * construction supplies the view name, title, prompt, font size, strip height and button gap. A
 * subclass's confirm handler calls startUpdateRequest. On success it shows the reply's message
 * over the key window, runs the subclass's callback and pops the screen if it is still on top; on
 * failure it only shows an error on this screen.
 */
#include "ProfileFieldEditVC.h"

#include "ArchiveStyle.h"
#include "ProfileEditStyle.h"

#include "extensions/KXString.h"
#include "extensions/NavigationCategories.h"
#include "network/KXBaseRequest.h"
#include "platform/Label.h"
#include "platform/NavigationController.h"
#include "platform/Screen.h"
#include "platform/Window.h"
#include "security/SubmitButton.h"
#include "ui/HUD.h"

#include <QLabel>
#include <QPointer>

using namespace ProfileEditStyle;

ProfileFieldEditVC::ProfileFieldEditVC(Frame frame, QObject *parent)
    : ViewController(parent)
    , m_frame(std::move(frame))
{
}

ProfileFieldEditVC::~ProfileFieldEditVC() = default;

// Building the screen

void ProfileFieldEditVC::viewDidLoad()
{
    ViewController::viewDidLoad();
    // Views are built here and not in the constructor, because initialInputViews is pure virtual
    // and only reaches the subclass once the object is fully constructed.
    initialViews();
}

void ProfileFieldEditVC::initialViews()
{
    QWidget *root = view();
    root->setObjectName(m_frame.viewName);
    ArchiveStyle::setBackgroundColor(root, kPageBackground);
    setAutomaticallyAdjustsScrollViewInsets(false);
    setCustomTitle(this, m_frame.title, Qt::black);

    m_theTitleLabel = new Label(m_frame.prompt, root);
    m_theTitleLabel->setObjectName(QStringLiteral("theTitleLabel"));
    m_theTitleLabel->setFont(KXString::systemFontOfSize(m_frame.promptFontSize));
    ArchiveStyle::setTextColor(m_theTitleLabel, kPromptText);

    m_theInputView = new QWidget(root);
    m_theInputView->setObjectName(QStringLiteral("theInputView"));
    ArchiveStyle::setBackgroundColor(m_theInputView, Qt::white);
    m_topLine = new QWidget(m_theInputView);
    m_bottomLine = new QWidget(m_theInputView);
    for (QWidget *line : {m_topLine, m_bottomLine})
        ArchiveStyle::setBackgroundColor(line, kHairline);

    // The subclass builds its input after the strip exists and before the button is created. Its
    // widgets become children of the strip, sized to the full screen width and the frame's strip
    // height.
    initialInputViews(m_theInputView, Screen::mainScreen()->width(), m_frame.inputHeight);

    m_theConfirmButton = new SubmitButton(QStringLiteral("确定修改"), root);
    m_theConfirmButton->setObjectName(QStringLiteral("theConfirmButton"));
    connect(m_theConfirmButton, &QPushButton::clicked, this, [this] { theConfirmButtonDidOnclick(); });

    layoutViews();
}

void ProfileFieldEditVC::layoutViews()
{
    const int w = Screen::mainScreen()->width();
    const int inputHeight = m_frame.inputHeight;
    // Only the left inset is subtracted, so the prompt runs to the screen's right edge.
    m_theTitleLabel->setGeometry(kFormSideInset, kPromptTop, w - kFormSideInset, kPromptHeight);
    m_theInputView->setGeometry(0, kInputTop, w, inputHeight);
    m_topLine->setGeometry(0, 0, w, 1);
    // Hairline positions are relative to the strip: the top one at y 0 and the bottom one at
    // inputHeight - 1, which is 111 for the 112-high signature strip.
    m_bottomLine->setGeometry(0, inputHeight - 1, w, 1);
    // The button keeps its own height, spans the width between the two side insets and sits
    // buttonGap below the strip's bottom edge.
    m_theConfirmButton->setGeometry(kFormSideInset, kInputTop + inputHeight + m_frame.buttonGap,
                                    w - 2 * kFormSideInset, m_theConfirmButton->height());
}

void ProfileFieldEditVC::popIfOnTop()
{
    // Pops only when this screen is the top of the stack, so a completion that arrives after the
    // member has moved elsewhere does not pop some other screen.
    if (NavigationController *navigation = navigationController();
        navigation && navigation->topViewController() == this)
        navigation->popViewControllerAnimated(true);
}

// Request

void ProfileFieldEditVC::startUpdateRequest(KXBaseRequest *api,
                                            std::function<QString(const QJsonObject &)> infoOf,
                                            std::function<void()> didUpdate)
{
    HUD::showProgress(this);
    // The request carries the outcome: the editor hears of a success even after a back tap;
    // only this screen's own HUD and pop wait for it to be there.
    QPointer<ProfileFieldEditVC> self(this);
    api->startRequestWithCompletionBlockWithSuccess(
        [self, infoOf = std::move(infoOf),
         didUpdate = std::move(didUpdate)](KXBaseRequest *, const QJsonObject &responseObject) {
            // The message is read from the reply before self is checked, so the success toast
            // shows even when the screen is gone.
            const QString info = infoOf(responseObject);
            if (self)
                HUD::hideHud(self.data());
            HUD::showSuccessMessageOnKeyWindow(info, HUD::kDefaultDuration);
            // Runs whether or not the screen still exists, so didUpdate must not rely on this
            // screen.
            didUpdate();
            if (self)
                self->popIfOnTop();
        },
        [self](KXBaseRequest *, const QString &message) {
            // A failure that arrives after the screen is gone is dropped without any message.
            if (self)
                HUD::showErrorMessage(self.data(), message, HUD::kDefaultDuration);
        });
}
