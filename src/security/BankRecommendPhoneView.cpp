/*
 * Builds the bank-phone form inside a scroll view's content, placing each part below the last by
 * fixed gaps. The parts are two step headers, each followed by a white row holding a label and a
 * text field, then a wrapping tip and a submit button. Every editing signal, delegate callback and
 * background touch rechecks whether both fields hold text and enables the button to match. Edits
 * to the phone field go through PhoneNumberGrouping. A button tap checks the number and passes it
 * with the password's MD5 digest to the delegate.
 */
#include "BankRecommendPhoneView.h"

#include "PhoneNumberGrouping.h"
#include "SecurityFormParts.h"
#include "SecurityStyle.h"
#include "SubmitButton.h"

#include "extensions/KXString.h"
#include "session/Encrypt.h"
#include "ui/HUD.h"

#include <QLabel>
#include <QtMath>

namespace {
constexpr int kHeaderGap = 10;
constexpr int kSecondStepGap = 22;
constexpr int kLabelLeft = 14;
constexpr QSize kLabelSize{75, 18};
constexpr int kRowPadding = 13;
constexpr int kFieldRightGap = 12;
constexpr int kTipGap = 10;
constexpr int kTipSideInset = 14;
constexpr int kButtonGap = 22;
const QString kTip =
    QStringLiteral("银行预留手机号是您在办理银行卡时填写的手机号。如忘记、停用请拨打银行客服处理");
} // namespace

BankRecommendPhoneView::BankRecommendPhoneView(QWidget *parent) : FormScrollView(parent)
{
    setObjectName(QStringLiteral("bankRecommendPhoneView"));
    SecurityStyle::setBackgroundColor(this, SecurityStyle::kPageBackground);
    initialViews();
}

QWidget *BankRecommendPhoneView::addRow(int top, const QString &title, const QString &place,
                                        TextField **field, const QString &name)
{
    using namespace SecurityFormParts;
    QWidget *content = contentView();
    const int width = content->width();
    // Row height: 13 + 18 + 13 = 44.
    const int height = kRowPadding + kLabelSize.height() + kRowPadding;
    auto *row = new QWidget(content);
    row->setObjectName(name + QStringLiteral("Row"));
    SecurityStyle::setBackgroundColor(row, Qt::white);
    row->setGeometry(0, top, width, height);

    QLabel *label = createLabel(row, title, SecurityStyle::kFormFontSize);
    label->setGeometry(kLabelLeft, kRowPadding, kLabelSize.width(), kLabelSize.height());

    auto *textField = new TextField(row);
    textField->setObjectName(name);
    textField->setFont(KXString::systemFontOfSize(SecurityStyle::kFormFontSize));
    textField->setPlaceholderText(place);
    textField->setFrame(false);
    textField->setClearButtonMode(TextField::ClearButtonMode::WhileEditing);
    textField->setStyleSheet(QStringLiteral("background: transparent; color: black;"));
    // The field starts just right of the label, at 14 + 75 = 89, and stops 12 short of the row's
    // right edge.
    const int fieldLeft = label->geometry().right() + 1;
    textField->setGeometry(fieldLeft, kRowPadding, width - kFieldRightGap - fieldLeft, kLabelSize.height());
    textField->setDelegate(this);
    // All four editing signals recheck the button, in addition to the delegate callbacks.
    for (auto signal : {&TextField::editingDidBegin, &TextField::editingChanged, &TextField::editingDidEnd,
                        &TextField::editingDidEndOnExit})
        connect(textField, signal, this, [this] { changeButtonState(); });
    *field = textField;

    // Hairlines on the row's top and bottom edges.
    createLineView(row)->setGeometry(0, 0, width, 1);
    createLineView(row)->setGeometry(0, height - 1, width, 1);
    return row;
}

void BankRecommendPhoneView::initialViews()
{
    using namespace SecurityFormParts;
    QWidget *content = contentView();

    int y = addStepHeader(content, QStringLiteral("ico_amend_step1.png"), QStringLiteral("验证您的身份:"),
                          SecurityStyle::kStepIconTop, QStringLiteral("firstStep"));
    // The row sits kHeaderGap below the point addStepHeader returns.
    QWidget *safeRow = addRow(y + kHeaderGap, QStringLiteral("安全密码"), QStringLiteral("请输入安全密码"),
                              &m_safePwdTextField, QStringLiteral("safePwdTextField"));
    m_safePwdTextField->setSecureTextEntry(true);

    y = addStepHeader(content, QStringLiteral("ico_amend_step2.png"),
                      QStringLiteral("请输入新的银行预留手机号:"),
                      safeRow->geometry().bottom() + 1 + kSecondStepGap, QStringLiteral("secondStep"));
    QWidget *phoneRow = addRow(y + kHeaderGap, QStringLiteral("手机号码"), QStringLiteral("请输入11位手机号"),
                               &m_phoneTextField, QStringLiteral("phoneTextField"));
    m_phoneTextField->setKeyboardType(TextField::KeyboardType::NumberPad);

    const int tipWidth = content->width() - 2 * kTipSideInset;
    QLabel *tip = createLabel(content, kTip, SecurityStyle::kHintFontSize);
    tip->setObjectName(QStringLiteral("tipLabel"));
    tip->setWordWrap(true);
    // Height is measured for the tip wrapped at its width and rounded up, so the last line is not
    // clipped.
    tip->setGeometry(kTipSideInset, phoneRow->geometry().bottom() + 1 + kTipGap, tipWidth,
                     qCeil(KXString::heightWithFontSize(kTip, SecurityStyle::kHintFontSize, tipWidth)));

    m_saveButton =
        addSubmitButton(content, QStringLiteral("确认修改"), tip->geometry().bottom() + 1 + kButtonGap);
    connect(m_saveButton, &QPushButton::clicked, this, [this] { saveNewPhoneClick(); });
    // The content ends kContentBottomGap below the button, so the scroll view can reach it.
    setContentHeight(m_saveButton->geometry().bottom() + 1 + SecurityStyle::kContentBottomGap);
    // Both fields start empty, so the button starts disabled.
    changeButtonState();
}

void BankRecommendPhoneView::changeButtonState()
{
    m_saveButton->setActive(!m_safePwdTextField->text().isEmpty() && !m_phoneTextField->text().isEmpty());
}

void BankRecommendPhoneView::textFieldDidBeginEditing(TextField *)
{
    changeButtonState();
}

void BankRecommendPhoneView::textFieldDidEndEditing(TextField *)
{
    changeButtonState();
}

bool BankRecommendPhoneView::shouldChangeCharactersInRange(TextField *textField, qint64 location,
                                                           qint64 length, const QString &replacementString)
{
    // Only the phone field is rewritten; other fields take edits as typed.
    if (textField != m_phoneTextField)
        return true;
    const std::optional<QString> grouped =
        PhoneNumberGrouping::groupedText(textField->text(), location, length, replacementString);
    if (grouped) {
        textField->setText(*grouped);
        // The rewrite raises no editing event of its own.
        changeButtonState();
    }
    // The phone field's edit is always refused here: grouped text was already set above, and with
    // no grouped result the edit is dropped.
    return false;
}

void BankRecommendPhoneView::saveNewPhoneClick()
{
    endEditing();
    // The number is checked and sent as cleaned by removeSpecialsymbol, not as shown with its
    // grouping.
    const QString phone = KXString::removeSpecialsymbol(m_phoneTextField->text());
    if (!KXString::phoneFormatCheck(phone)) {
        // A failed check shows a toast, and the delegate is not called.
        HUD::showToastMessage(static_cast<QWidget *>(this), QStringLiteral("请输入正确的手机号"));
        return;
    }
    if (BankRecommendPhoneViewDelegate *delegate = m_mdelegate.get())
        delegate->saveNewPhone(phone, Encrypt::md5Encrypt(m_safePwdTextField->text()));
}
