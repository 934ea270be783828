/*
 * Supplies the nickname screen's input row and rules to the shared profile-field editor. The base
 * builds the page and calls the initialInputViews override for the row; this class fills in the
 * old name, gates the button and sends the change. Each text signal re-checks the button. Done and
 * the button both go through theConfirmButtonDidOnclick, which pops for an unchanged name and
 * otherwise starts the request.
 */
#include "NicknameEditVC.h"

#include "ArchiveStyle.h"
#include "MemberUpdateNickNameApi.h"
#include "MemberUpdateNickNameModel.h"
#include "ProfileEditStyle.h"

#include "extensions/KXString.h"
#include "platform/Label.h"
#include "platform/TextField.h"
#include "security/SubmitButton.h"

#include <QLabel>

using namespace ProfileEditStyle;

NicknameEditVC::NicknameEditVC(const QString &nickName, QObject *parent)
    : ProfileFieldEditVC({QStringLiteral("nicknameEditView"), QStringLiteral("修改昵称"),
                          QStringLiteral("请输入新的昵称："), kNickPromptFontSize, kNickInputHeight,
                          kNickButtonGap},
                         parent)
    , m_theNickName(nickName)
{
}

NicknameEditVC::~NicknameEditVC() = default;

// Building the screen

void NicknameEditVC::viewDidLoad()
{
    ProfileFieldEditVC::viewDidLoad();
    // Runs after the base call because the field exists only once initialInputViews has run. An
    // empty old name leaves the placeholder showing.
    if (!m_theNickName.isEmpty())
        m_theInputTextField->setText(m_theNickName);
}

void NicknameEditVC::initialInputViews(QWidget *inputView, int width, int height)
{
    m_theInputLabel = new Label(QStringLiteral("昵称"), inputView);
    m_theInputLabel->setObjectName(QStringLiteral("theInputLabel"));
    m_theInputLabel->setFont(KXString::systemFontOfSize(kNickFontSize));
    m_theInputLabel->setAlignment(Qt::AlignCenter);
    ArchiveStyle::setTextColor(m_theInputLabel, Qt::black);
    m_theInputLabel->setGeometry(0, 0, kNickLabelWidth, height);

    m_theInputTextField = new TextField(inputView);
    m_theInputTextField->setObjectName(QStringLiteral("theInputTextField"));
    m_theInputTextField->setFont(KXString::systemFontOfSize(kNickFontSize));
    m_theInputTextField->setPlaceholderText(QStringLiteral("请输入昵称"));
    ArchiveStyle::setTextColor(m_theInputTextField, Qt::black);
    m_theInputTextField->setGeometry(kNickLabelWidth, 1, width - kInputSideInset - kNickLabelWidth,
                                     height - 2);
    // Beginning, changing and ending an edit all re-check the button, so it matches the text
    // however the text got there.
    connect(m_theInputTextField, &TextField::editingDidBegin, this, [this] { theInputTextFieldValueDidChanged(); });
    connect(m_theInputTextField, &TextField::editingChanged, this, [this] { theInputTextFieldValueDidChanged(); });
    connect(m_theInputTextField, &TextField::editingDidEnd, this, [this] { theInputTextFieldValueDidChanged(); });
    connect(m_theInputTextField, &TextField::editingDidEndOnExit, this,
            [this] { textFieldShouldReturn(m_theInputTextField); });
}

// Actions

void NicknameEditVC::theInputTextFieldValueDidChanged()
{
    const QString text = m_theInputTextField->text();
    // With "abc" on entry, "" or "abc" leaves the button inactive and "abd" makes it active.
    theConfirmButton()->setActive(!text.isEmpty() && text != m_theNickName);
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
        popIfOnTop();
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
    // The base sends the request; the first closure pulls the reply's info text and the second
    // reports success. The delegate and the name are captured by value when sending, and get() is
    // checked when the reply comes, so an unset delegate is skipped.
    startUpdateRequest(
        new MemberUpdateNickNameApi(nickName),
        [](const QJsonObject &reply) { return MemberUpdateNickNameModel(reply).info; },
        [delegate = m_delegate, nickName] {
            if (NicknameEditDelegate *receiver = delegate.get())
                receiver->didUpdateNickName(nickName);
        });
}
