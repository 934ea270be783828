#include "SignInfoEditVC.h"

#include "ArchiveStyle.h"
#include "MemberUpdateSignatureApi.h"
#include "MemberUpdateSignatureModel.h"
#include "ProfileEditStyle.h"

#include "extensions/KXString.h"
#include "extensions/NavigationCategories.h"
#include "platform/NavigationController.h"
#include "platform/Screen.h"
#include "platform/Window.h"
#include "security/SubmitButton.h"
#include "ui/HUD.h"

#include <QLabel>

using namespace ProfileEditStyle;

namespace {
const QString kLengthToast = QStringLiteral("个性签名最多允许20字");
const QString kFormatToast = QStringLiteral("个性签名最多允许20位汉字");
} // namespace

SignInfoEditVC::SignInfoEditVC(const QString &sign, QObject *parent)
    : ViewController(parent)
    , m_theSign(sign)
{
}

SignInfoEditVC::~SignInfoEditVC() = default;

// Building the screen

void SignInfoEditVC::viewDidLoad()
{
    ViewController::viewDidLoad();
    initialViews();
    if (!m_theSign.isEmpty())
        m_theInputTextView->setText(m_theSign);
    m_theConfirmButton->setActive(!m_theSign.isEmpty());
}

void SignInfoEditVC::initialViews()
{
    QWidget *root = view();
    root->setObjectName(QStringLiteral("signInfoEditView"));
    ArchiveStyle::setBackgroundColor(root, kPageBackground);
    setAutomaticallyAdjustsScrollViewInsets(false);
    setCustomTitle(this, QStringLiteral("编辑个性签名"), Qt::black);

    m_theTitleLabel = new QLabel(QStringLiteral("编辑您的个性签名："), root);
    m_theTitleLabel->setObjectName(QStringLiteral("theTitleLabel"));
    m_theTitleLabel->setFont(KXString::systemFontOfSize(kSignPromptFontSize));
    ArchiveStyle::setTextColor(m_theTitleLabel, kPromptText);

    m_theInputView = new QWidget(root);
    m_theInputView->setObjectName(QStringLiteral("theInputView"));
    ArchiveStyle::setBackgroundColor(m_theInputView, Qt::white);
    m_topLine = new QWidget(m_theInputView);
    m_bottomLine = new QWidget(m_theInputView);
    for (QWidget *line : {m_topLine, m_bottomLine})
        ArchiveStyle::setBackgroundColor(line, kHairline);

    m_theInputTextView = new TextView(m_theInputView);
    m_theInputTextView->setObjectName(QStringLiteral("theInputTextView"));
    m_theInputTextView->setFont(KXString::systemFontOfSize(kSignFontSize));
    m_theInputTextView->setPlaceholderText(QStringLiteral("请填写您的个性签名"));
    m_theInputTextView->setTextColor(Qt::black);
    // A clear background: the white input area shows through.
    m_theInputTextView->viewport()->setAutoFillBackground(false);
    m_theInputTextView->setStyleSheet(QStringLiteral("QTextEdit { background: transparent; }"));
    m_theInputTextView->setDelegate(this);

    m_theConfirmButton = new SubmitButton(QStringLiteral("确定修改"), root);
    m_theConfirmButton->setObjectName(QStringLiteral("theConfirmButton"));
    connect(m_theConfirmButton, &QPushButton::clicked, this, [this] { theConfirmButtonDidOnclick(); });

    layoutViews();
}

void SignInfoEditVC::layoutViews()
{
    const int w = Screen::mainScreen()->width();
    m_theTitleLabel->setGeometry(kFormSideInset, kPromptTop, w - kFormSideInset, kPromptHeight);
    m_theInputView->setGeometry(0, kInputTop, w, kSignInputHeight);
    m_topLine->setGeometry(0, 0, w, 1);
    m_bottomLine->setGeometry(0, kSignInputHeight - 1, w, 1);
    m_theInputTextView->setGeometry(kInputSideInset, 1, w - 2 * kInputSideInset, kSignInputHeight - 2);
    m_theConfirmButton->setGeometry(kFormSideInset, kInputTop + kSignInputHeight + kSignButtonGap,
                                    w - 2 * kFormSideInset, m_theConfirmButton->height());
}

// The live limit

bool SignInfoEditVC::shouldChangeTextInRange(TextView *textView, qint64 location, qint64 length,
                                             const QString &replacementText)
{
    Q_UNUSED(location);
    // Only this exact replacement is the Done key: it closes the keyboard, never a line break.
    if (replacementText == QLatin1String("\n")) {
        textView->resignFirstResponder();
        return false;
    }
    // Letters still being composed are part of the text here, and the commit replaces them.
    const qint64 composing = textView->markedText().size();
    const qint64 current = textView->text().size() + composing;
    if (current >= kSignMaxLength && replacementText.size() > length + composing) {
        textView->resignFirstResponder();
        showLengthToast();
        return false;
    }
    checkButtonState();
    return true;
}

void SignInfoEditVC::textViewDidChange(TextView *textView)
{
    if (!textView->hasMarkedText() && textView->text().size() >= kSignMaxLength) {
        textView->resignFirstResponder();
        showLengthToast();
    }
    checkButtonState();
}

void SignInfoEditVC::showLengthToast()
{
    HUD::showToastMessage(this, kLengthToast, HUD::kDefaultDuration);
}

void SignInfoEditVC::checkButtonState()
{
    m_theConfirmButton->setActive(!m_theInputTextView->text().isEmpty());
}

// Submit

void SignInfoEditVC::theConfirmButtonDidOnclick()
{
    m_theInputTextView->resignFirstResponder();
    const QString sign = m_theInputTextView->text();
    if (sign == m_theSign) {
        if (NavigationController *navigation = navigationController(); navigation && navigation->topViewController() == this)
            navigation->popViewControllerAnimated(true);
        return;
    }
    if (!KXString::chineseFormatCheck(sign, kSignMaxLength)) {
        HUD::showToastMessage(this, kFormatToast, kSignFormatToastSeconds);
        return;
    }
    startUpdateSignatureRequest(sign);
}

// Request

void SignInfoEditVC::startUpdateSignatureRequest(const QString &sign)
{
    HUD::showProgress(this);
    auto *api = new MemberUpdateSignatureApi(sign);
    // The request carries the outcome: the editor hears of a success even after a back tap;
    // only this screen's own HUD and pop wait for it to be there.
    QPointer<SignInfoEditVC> self(this);
    InterfacePointer<SignInfoEditDelegate> delegate = m_delegate;
    api->startRequestWithCompletionBlockWithSuccess(
        [self, delegate, sign](KXBaseRequest *, const QJsonObject &responseObject) {
            const MemberUpdateSignatureModel model(responseObject);
            if (self)
                HUD::hideHud(self.data());
            if (Window *key = Screen::mainScreen()->keyWindow())
                HUD::showSuccessMessage(key, model.info, HUD::kDefaultDuration);
            if (SignInfoEditDelegate *receiver = delegate.get())
                receiver->didUpdateSign(sign);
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
