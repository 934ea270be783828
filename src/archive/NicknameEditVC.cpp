#include "NicknameEditVC.h"

#include "ArchiveStyle.h"
#include "MemberUpdateNickNameApi.h"
#include "MemberUpdateNickNameModel.h"
#include "ProfileEditStyle.h"

#include "extensions/KXString.h"
#include "extensions/NavigationCategories.h"
#include "platform/NavigationController.h"
#include "platform/Screen.h"
#include "platform/TextField.h"
#include "platform/Window.h"
#include "security/SubmitButton.h"
#include "ui/HUD.h"

#include <QLabel>

using namespace ProfileEditStyle;

NicknameEditVC::NicknameEditVC(const QString &nickName, QObject *parent)
    : ViewController(parent)
    , m_theNickName(nickName)
{
}

NicknameEditVC::~NicknameEditVC() = default;

// Building the screen

void NicknameEditVC::viewDidLoad()
{
    ViewController::viewDidLoad();
    initialViews();
    if (!m_theNickName.isEmpty())
        m_theInputTextField->setText(m_theNickName);
}

void NicknameEditVC::initialViews()
{
    QWidget *root = view();
    root->setObjectName(QStringLiteral("nicknameEditView"));
    ArchiveStyle::setBackgroundColor(root, kPageBackground);
    setAutomaticallyAdjustsScrollViewInsets(false);
    setCustomTitle(this, QStringLiteral("修改昵称"), Qt::black);

    m_theTitleLabel = new QLabel(QStringLiteral("请输入新的昵称："), root);
    m_theTitleLabel->setObjectName(QStringLiteral("theTitleLabel"));
    m_theTitleLabel->setFont(KXString::systemFontOfSize(kNickPromptFontSize));
    ArchiveStyle::setTextColor(m_theTitleLabel, kPromptText);

    m_theInputView = new QWidget(root);
    m_theInputView->setObjectName(QStringLiteral("theInputView"));
    ArchiveStyle::setBackgroundColor(m_theInputView, Qt::white);
    m_topLine = new QWidget(m_theInputView);
    m_bottomLine = new QWidget(m_theInputView);
    for (QWidget *line : {m_topLine, m_bottomLine})
        ArchiveStyle::setBackgroundColor(line, kHairline);

    m_theInputLabel = new QLabel(QStringLiteral("昵称"), m_theInputView);
    m_theInputLabel->setObjectName(QStringLiteral("theInputLabel"));
    m_theInputLabel->setFont(KXString::systemFontOfSize(kNickFontSize));
    m_theInputLabel->setAlignment(Qt::AlignCenter);
    ArchiveStyle::setTextColor(m_theInputLabel, Qt::black);

    m_theInputTextField = new TextField(m_theInputView);
    m_theInputTextField->setObjectName(QStringLiteral("theInputTextField"));
    m_theInputTextField->setFont(KXString::systemFontOfSize(kNickFontSize));
    m_theInputTextField->setPlaceholderText(QStringLiteral("请输入昵称"));
    ArchiveStyle::setTextColor(m_theInputTextField, Qt::black);
    connect(m_theInputTextField, &TextField::editingDidBegin, this, [this] { theInputTextFieldValueDidChanged(); });
    connect(m_theInputTextField, &TextField::editingChanged, this, [this] { theInputTextFieldValueDidChanged(); });
    connect(m_theInputTextField, &TextField::editingDidEnd, this, [this] { theInputTextFieldValueDidChanged(); });
    connect(m_theInputTextField, &TextField::editingDidEndOnExit, this,
            [this] { textFieldShouldReturn(m_theInputTextField); });

    m_theConfirmButton = new SubmitButton(QStringLiteral("确定修改"), root);
    m_theConfirmButton->setObjectName(QStringLiteral("theConfirmButton"));
    connect(m_theConfirmButton, &QPushButton::clicked, this, [this] { theConfirmButtonDidOnclick(); });

    layoutViews();
}

void NicknameEditVC::layoutViews()
{
    const int w = Screen::mainScreen()->width();
    m_theTitleLabel->setGeometry(kFormSideInset, kPromptTop, w - kFormSideInset, kPromptHeight);
    m_theInputView->setGeometry(0, kInputTop, w, kNickInputHeight);
    m_topLine->setGeometry(0, 0, w, 1);
    m_bottomLine->setGeometry(0, kNickInputHeight - 1, w, 1);
    m_theInputLabel->setGeometry(0, 0, kNickLabelWidth, kNickInputHeight);
    m_theInputTextField->setGeometry(kNickLabelWidth, 1, w - kInputSideInset - kNickLabelWidth, kNickInputHeight - 2);
    m_theConfirmButton->setGeometry(kFormSideInset, kInputTop + kNickInputHeight + kNickButtonGap,
                                    w - 2 * kFormSideInset, m_theConfirmButton->height());
}

// Actions

void NicknameEditVC::theInputTextFieldValueDidChanged()
{
    const QString text = m_theInputTextField->text();
    m_theConfirmButton->setActive(!text.isEmpty() && text != m_theNickName);
}

bool NicknameEditVC::textFieldShouldReturn(TextField *textField)
{
    Q_UNUSED(textField);
    theConfirmButtonDidOnclick();
    return true;
}

void NicknameEditVC::theConfirmButtonDidOnclick()
{
    m_theInputTextField->resignFirstResponder();
    const QString nickName = m_theInputTextField->text();
    if (nickName == m_theNickName) {
        if (NavigationController *navigation = navigationController(); navigation && navigation->topViewController() == this)
            navigation->popViewControllerAnimated(true);
        return;
    }
    // The button refuses an empty name; the Done key must not send one either.
    if (nickName.isEmpty())
        return;
    startUpdateNickNameRequest(nickName);
}

// Request

void NicknameEditVC::startUpdateNickNameRequest(const QString &nickName)
{
    HUD::showProgress(this);
    auto *api = new MemberUpdateNickNameApi(nickName);
    // The request carries the outcome: the editor hears of a success even after a back tap;
    // only this screen's own HUD and pop wait for it to be there.
    QPointer<NicknameEditVC> self(this);
    InterfacePointer<NicknameEditDelegate> delegate = m_delegate;
    api->startRequestWithCompletionBlockWithSuccess(
        [self, delegate, nickName](KXBaseRequest *, const QJsonObject &responseObject) {
            const MemberUpdateNickNameModel model(responseObject);
            if (self)
                HUD::hideHud(self.data());
            if (Window *key = Screen::mainScreen()->keyWindow())
                HUD::showSuccessMessage(key, model.info, HUD::kDefaultDuration);
            if (NicknameEditDelegate *receiver = delegate.get())
                receiver->didUpdateNickName(nickName);
            if (!self)
                return;
            NavigationController *navigation = self->navigationController();
            if (navigation && navigation->topViewController() == self)
                navigation->popViewControllerAnimated(true);
        },
        [self](KXBaseRequest *, const QString &message) {
            if (self)
                HUD::showErrorMessage(self.data(), message, HUD::kDefaultDuration);
        });
}
