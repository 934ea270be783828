/*
 * Implements the signature screen on top of the shared edit frame, with a text view in the strip
 * prefilled with the signature passed in. While the member types, the text view's delegate
 * callbacks refuse growing input once the text reaches 20 units, counting letters still being
 * composed, and close the keyboard with a toast. The confirm button is active only while the text
 * view holds text. Submitting an unchanged text pops at once; a text failing the Chinese check
 * shows a format toast; any other text is sent, and on success the delegate receives the text as
 * sent.
 */
#include "SignInfoEditVC.h"

#include "MemberUpdateSignatureApi.h"
#include "MemberUpdateSignatureModel.h"
#include "ProfileEditStyle.h"

#include "extensions/KXString.h"
#include "security/SubmitButton.h"
#include "ui/HUD.h"

using namespace ProfileEditStyle;

namespace {
const QString kLengthToast = QStringLiteral("个性签名最多允许20字");
const QString kFormatToast = QStringLiteral("个性签名最多允许20位汉字");
} // namespace

SignInfoEditVC::SignInfoEditVC(const QString &sign, QObject *parent)
    : ProfileFieldEditVC({QStringLiteral("signInfoEditView"), QStringLiteral("编辑个性签名"),
                          QStringLiteral("编辑您的个性签名："), kSignPromptFontSize, kSignInputHeight,
                          kSignButtonGap},
                         parent)
    , m_theSign(sign)
{
}

SignInfoEditVC::~SignInfoEditVC() = default;

// Building the screen

void SignInfoEditVC::viewDidLoad()
{
    ProfileFieldEditVC::viewDidLoad();
    if (!m_theSign.isEmpty())
        m_theInputTextView->setText(m_theSign);
    // An empty starting signature leaves the button inactive until the member types something.
    theConfirmButton()->setActive(!m_theSign.isEmpty());
}

void SignInfoEditVC::initialInputViews(QWidget *inputView, int width, int height)
{
    m_theInputTextView = new TextView(inputView);
    m_theInputTextView->setObjectName(QStringLiteral("theInputTextView"));
    m_theInputTextView->setFont(KXString::systemFontOfSize(kSignFontSize));
    m_theInputTextView->setPlaceholderText(QStringLiteral("请填写您的个性签名"));
    m_theInputTextView->setTextColor(Qt::black);
    // A clear background: the white input area shows through.
    m_theInputTextView->viewport()->setAutoFillBackground(false);
    m_theInputTextView->setStyleSheet(QStringLiteral("QTextEdit { background: transparent; }"));
    // Placed one unit down and two units shorter than the strip, so the text view sits between the
    // top and bottom hairlines.
    m_theInputTextView->setGeometry(kInputSideInset, 1, width - 2 * kInputSideInset, height - 2);
    m_theInputTextView->setDelegate(this);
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
    // Only a change that grows the text is refused at the limit, so deletions still pass. For
    // example, 18 committed units plus 2 composing make 20; a commit that replaces those 2
    // composing units with 3 is refused because 3 > 0 + 2.
    if (current >= kSignMaxLength && replacementText.size() > length + composing) {
        textView->resignFirstResponder();
        showLengthToast();
        return false;
    }
    // This runs before the edit lands, so the button reflects the old text; textViewDidChange sets
    // it again afterwards.
    checkButtonState();
    return true;
}

void SignInfoEditVC::textViewDidChange(TextView *textView)
{
    // Waits until composition ends, so a half-typed character does not raise the toast; reaching
    // exactly 20 units already closes the keyboard.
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
    // Any non-empty text counts, including text made only of spaces.
    theConfirmButton()->setActive(!m_theInputTextView->text().isEmpty());
}

// Submit

void SignInfoEditVC::theConfirmButtonDidOnclick()
{
    m_theInputTextView->resignFirstResponder();
    const QString sign = m_theInputTextView->text();
    // Compared with the signature on entry, so an unchanged text skips both the format check and
    // the request.
    if (sign == m_theSign) {
        popIfOnTop();
        return;
    }
    // The check is given the same 20-unit limit that the live typing check uses.
    if (!KXString::chineseFormatCheck(sign, kSignMaxLength)) {
        HUD::showToastMessage(this, kFormatToast, kSignFormatToastSeconds);
        return;
    }
    startUpdateSignatureRequest(sign);
}

// Request

void SignInfoEditVC::startUpdateSignatureRequest(const QString &sign)
{
    // The delegate pointer and the text are captured by value, so the success callback never
    // touches this screen, which may already be gone.
    startUpdateRequest(
        new MemberUpdateSignatureApi(sign),
        [](const QJsonObject &reply) { return MemberUpdateSignatureModel(reply).info; },
        [delegate = m_delegate, sign] {
            // With no delegate set, or one that is gone, the success toast still shows but nobody
            // is told.
            if (SignInfoEditDelegate *receiver = delegate.get())
                receiver->didUpdateSign(sign);
        });
}
