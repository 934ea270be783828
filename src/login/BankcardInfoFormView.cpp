/*
 * Builds the bank-card step of activation and drives it. initialViews lays out the header, five
 * rows and "下一步" from a table, and the two picker rows hand off to the host through the delegate.
 * Every edit of the card and phone fields goes through shouldChangeCharactersInRange, which
 * rebuilds the grouped text itself. changeButtonState follows every edit and enables "下一步" only
 * while all five fields hold text. nextStepClick checks the phone, writes the five values into the
 * one record made in initialViews and passes it to the host, so repeated taps overwrite that same
 * shared record.
 */
#include "BankcardInfoFormView.h"

#include "HighlightedImageView.h"
#include "ImageButton.h"
#include "LoginStyle.h"
#include "LoginWidgets.h"
#include "PerfectInformationHeaderView.h"
#include "PillButton.h"

#include "extensions/KXString.h"
#include "platform/Images.h"
#include "platform/Screen.h"
#include "platform/TextField.h"
#include "ui/CustomAlertView.h"
#include "ui/HUD.h"

#include <QLabel>

namespace {
constexpr int kHeaderHeight = 74;
constexpr int kHeadingHeight = 54;
constexpr int kRowHeight = 45;
constexpr int kRowInset = 11;
constexpr int kTitleWidth = 70;
constexpr int kFieldHeight = 30;

// Appends a "-" after the first firstGroup digits and then after every four more: 19 card digits
// (firstGroup 4) give 4-4-4-4-3, 23 characters, and 11 phone digits (firstGroup 3) give 3-4-4, 13
// characters.
QString groupDigits(const QString &digits, int firstGroup)
{
    QString grouped;
    int groupSize = firstGroup;
    int inGroup = 0;
    for (const QChar digit : digits) {
        grouped += digit;
        if (++inGroup == groupSize) {
            grouped += QLatin1Char('-');
            inGroup = 0;
            groupSize = 4;
        }
    }
    // No separator at either end.
    while (!grouped.isEmpty() && !grouped.front().isDigit())
        grouped.remove(0, 1);
    // A full last group leaves a trailing "-": 16 card digits give 20 characters before this chop
    // and 19 after it.
    while (!grouped.isEmpty() && !grouped.back().isDigit())
        grouped.chop(1);
    return grouped;
}

// Shows a one-button alert with no title; the callback ignores which button was tapped.
void showInfoAlert(const QString &text)
{
    (new CustomAlertView(QString(), text, nullptr, QStringLiteral("知道了"), {}))->showWithBlock([](qint64) {});
}
} // namespace

BankcardInfoFormView::BankcardInfoFormView(QWidget *parent)
    : FormScrollView(parent)
{
    setObjectName(QStringLiteral("_bankcardInfoView"));
    initialViews();
}

BankcardInfoFormViewDelegate *BankcardInfoFormView::mdelegate() const
{
    // Null when the delegate object is gone or does not implement BankcardInfoFormViewDelegate.
    return _mdelegate ? dynamic_cast<BankcardInfoFormViewDelegate *>(_mdelegate.data()) : nullptr;
}

void BankcardInfoFormView::initialViews()
{
    // The view's one form record; every nextStepClick fills and hands on this same object.
    _bankInfoForm = std::make_shared<BankInformationForm>();
    const int w = Screen::mainScreen()->size().width();
    QWidget *content = contentView();

    _headerView = new PerfectInformationHeaderView(content);
    _headerView->setObjectName(QStringLiteral("headerView"));
    _headerView->setGeometry(0, 0, w, kHeaderHeight);
    // Progress 0 marks this form as the first step in the header.
    _headerView->setProgress(0);

    // The panel's side borders lie just outside the screen.
    const int panelWidth = w + 2;
    // Rows start below the heading and its hairline, so the panel holds exactly the heading plus
    // five rows of 45.
    const int rowsTop = kHeadingHeight + LoginWidgets::kHairline;
    const int panelHeight = rowsTop + 5 * kRowHeight;
    QWidget *panel = LoginWidgets::borderedPanel(content, -1, kHeaderHeight, panelWidth, panelHeight);
    panel->setObjectName(QStringLiteral("bankcardPanel"));
    QLabel *heading = LoginWidgets::label(panel, QStringLiteral("请绑定本人银行卡:"), 16);
    heading->setGeometry(12, 0, 160, kHeadingHeight);
    LoginWidgets::hairline(panel, 0, kHeadingHeight, panelWidth);

    enum class Accessory { Arrow, CardInfo, PhoneInfo, None };
    struct Row
    {
        const char *title;
        const char *placeholder;
        Accessory accessory;
        TextField **field;
        const char *name;
    };
    // Each entry names the member that receives its field, so after the loop all five field
    // pointers are set; the loop below relies on the two Arrow rows being the first two.
    const Row rows[] = {
        {"开户银行", "请选择开户银行", Accessory::Arrow, &_bankTypeTextField, "_bankTypeTextField"},
        {"支行地址", "省/市/区", Accessory::Arrow, &_bankAddressTextField, "_bankAddressTextField"},
        {"支行名称", "请输入支行名称", Accessory::None, &_bankNameTextField, "_bankNameTextField"},
        {"银行卡号", "请输入银行卡号", Accessory::CardInfo, &_bankNumberTextField, "_bankNumberTextField"},
        {"手机号", "请输入银行预留手机号", Accessory::PhoneInfo, &_phoneNumberTextField, "_phoneNumberTextField"},
    };
    const int rowWidth = panelWidth - 2 * kRowInset;
    for (int i = 0; i < 5; ++i) {
        const Row &row = rows[i];
        const QRect box(kRowInset, rowsTop + i * kRowHeight, rowWidth, kRowHeight);
        QLabel *title = LoginWidgets::label(panel, QString::fromUtf8(row.title), 15);
        // Centres the 30-high title in the 45-high row, 7 from its top (15 / 2 in integer
        // division).
        title->setGeometry(box.x() + 1, box.y() + (kRowHeight - kFieldHeight) / 2, kTitleWidth, kFieldHeight);
        const int fieldLeft = title->geometry().right() + 1;
        // By default the field ends 10 before the row's right edge, and an accessory moves that
        // end to its own left edge; on a 375-wide screen the row spans x 11 to 365, so the default
        // is 356.
        int fieldRight = box.right() + 1 - 10;
        ImageButton *infoButton = nullptr;
        switch (row.accessory) {
        case Accessory::Arrow: {
            HighlightedImageView *arrow = LoginWidgets::imageView(panel, QStringLiteral("ico_arrow.png"));
            arrow->setGeometry(box.right() + 1 - 2 - 6, box.y() + (kRowHeight - 11) / 2, 6, 11);
            fieldRight = arrow->x();
            break;
        }
        case Accessory::CardInfo:
        case Accessory::PhoneInfo:
            infoButton = new ImageButton(panel);
            infoButton->setImage(Images::named(row.accessory == Accessory::CardInfo ? QStringLiteral("ico_info_card.png")
                                                                                    : QStringLiteral("ico_info_phone.png")));
            // The 44-square button reaches 10 past the row's right edge; on a 375-wide screen it
            // starts at x 332.
            infoButton->setGeometry(box.right() + 1 + 10 - 44, box.y() + (kRowHeight - 44) / 2, 44, 44);
            fieldRight = infoButton->x();
            break;
        case Accessory::None:
            break;
        }
        const int fieldGap = row.accessory == Accessory::None ? 5 : 3;
        TextField *field = LoginWidgets::textField(panel, QString::fromUtf8(row.placeholder), 14);
        field->setObjectName(QLatin1String(row.name));
        field->setGeometry(fieldLeft + fieldGap, box.y() + (kRowHeight - kFieldHeight) / 2,
                           fieldRight - fieldLeft - fieldGap, kFieldHeight);
        *row.field = field;
        // The field is created after the button, so it stacks above it where they overlap; raising
        // the button puts it back on top so it takes its taps.
        if (infoButton)
            infoButton->raise();
        // The fifth row gets no hairline beneath it.
        if (i < 4)
            LoginWidgets::hairline(panel, box.x(), box.bottom() + 1 - LoginWidgets::kHairline, rowWidth);
        if (row.accessory == Accessory::Arrow) {
            // Chosen in a picker, never typed: a clear button covers the whole row.
            field->setFocusPolicy(Qt::NoFocus);
            auto *cover = new ImageButton(panel);
            // The cover is created after the field, so it lies above it and takes every tap on the
            // row.
            cover->setGeometry(box);
            // Only rows 0 and 1 use Arrow, so index 0 is the bank and any other Arrow row is the
            // address.
            if (i == 0) {
                _bankTypeRowButton = cover;
                cover->setObjectName(QStringLiteral("bankTypeRowButton"));
                connect(cover, &QAbstractButton::clicked, this, &BankcardInfoFormView::setBankTypeClick);
            } else {
                _bankAddressRowButton = cover;
                cover->setObjectName(QStringLiteral("bankAddressRowButton"));
                connect(cover, &QAbstractButton::clicked, this, &BankcardInfoFormView::setBankAddressClick);
            }
        }
        if (row.accessory == Accessory::CardInfo) {
            _bankNumberInfoButton = infoButton;
            infoButton->setObjectName(QStringLiteral("bankNumberInfoButton"));
            connect(infoButton, &QAbstractButton::clicked, this, &BankcardInfoFormView::bandRemarkClick);
        } else if (row.accessory == Accessory::PhoneInfo) {
            _phoneNumberInfoButton = infoButton;
            infoButton->setObjectName(QStringLiteral("phoneNumberInfoButton"));
            connect(infoButton, &QAbstractButton::clicked, this, &BankcardInfoFormView::photoRemarkClick);
        }
    }

    // Only these two fields have this view as delegate, so only their edits go through the
    // grouping filter.
    for (TextField *field : {_bankNumberTextField, _phoneNumberTextField}) {
        field->setKeyboardType(TextField::KeyboardType::NumberPad);
        field->setDelegate(this);
    }
    for (TextField *field :
         {_bankTypeTextField, _bankAddressTextField, _bankNameTextField, _bankNumberTextField, _phoneNumberTextField})
        LoginWidgets::onEveryEdit(field, this, &BankcardInfoFormView::changeButtonState);

    const int buttonTop = kHeaderHeight + panelHeight + 12;
    _nextButton = LoginWidgets::mainButton(content, QStringLiteral("下一步"));
    _nextButton->setObjectName(QStringLiteral("_nextButton"));
    _nextButton->setGeometry(12, buttonTop, w - 24, LoginStyle::kMainButtonHeight);
    connect(_nextButton, &QPushButton::clicked, this, &BankcardInfoFormView::nextStepClick);
    // The content ends 24 below the button.
    setContentHeight(buttonTop + LoginStyle::kMainButtonHeight + 24);
}

void BankcardInfoFormView::setBankType(const QString &bankType)
{
    _bankTypeTextField->setText(bankType);
}

void BankcardInfoFormView::setBankAddress(const QString &bankAddress)
{
    _bankAddressTextField->setText(bankAddress);
}

void BankcardInfoFormView::setBankTypeClick()
{
    if (BankcardInfoFormViewDelegate *delegate = mdelegate())
        delegate->selectBankType();
}

void BankcardInfoFormView::setBankAddressClick()
{
    if (BankcardInfoFormViewDelegate *delegate = mdelegate())
        delegate->selectBankAddress();
}

void BankcardInfoFormView::bandRemarkClick()
{
    showInfoAlert(QStringLiteral("为了您的资金安全，请绑定持卡人本人银行卡，不能绑定信用卡"));
}

void BankcardInfoFormView::photoRemarkClick()
{
    showInfoAlert(QStringLiteral("银行预留手机号是您在办理该银行卡时填写的手机号。如忘记、停用请拨打银行客服处理"));
}

QString BankcardInfoFormView::groupedCardNumber(const QString &digits)
{
    return groupDigits(digits, 4);
}

QString BankcardInfoFormView::groupedPhoneNumber(const QString &digits)
{
    return groupDigits(digits, 3);
}

bool BankcardInfoFormView::shouldChangeCharactersInRange(TextField *textField, qint64 location, qint64 length,
                                                         const QString &replacementString)
{
    // Spaces are dropped first; any other non-digit rejects the whole edit and leaves the text as
    // it was.
    QString cleaned = replacementString;
    cleaned.remove(QLatin1Char(' '));
    for (const QChar c : cleaned) {
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return false;
    }
    QString candidate = textField->text();
    // location and length count in the shown text, separators included, so the edit is applied
    // there before the separators are stripped and the digits regrouped: inserting "2" at 6 into
    // "6222-0" gives "6222-02", then "622202", then "6222-02" again.
    candidate.replace(int(location), int(length), cleaned);
    candidate.remove(QLatin1Char('-'));
    const bool card = textField == _bankNumberTextField;
    const QString grouped = card ? groupedCardNumber(candidate) : groupedPhoneNumber(candidate);
    // An edit that pushes the grouped text past the limit is dropped whole: a 20th card digit
    // gives 24 characters against 23, and a 12th phone digit gives 15 against 14.
    if (grouped.size() <= (card ? kCardTextLimit : kPhoneTextLimit)) {
        textField->setText(grouped);
        // Re-evaluates the button against the text just set here.
        changeButtonState();
    }
    // False in every case, so the field never applies the raw edit itself.
    return false;
}

void BankcardInfoFormView::changeButtonState()
{
    // Only emptiness is tested here; the phone's format is checked later, in nextStepClick.
    const bool filled = !_bankTypeTextField->text().isEmpty() && !_bankAddressTextField->text().isEmpty()
        && !_bankNameTextField->text().isEmpty() && !_bankNumberTextField->text().isEmpty()
        && !_phoneNumberTextField->text().isEmpty();
    LoginWidgets::setMainButtonEnabled(_nextButton, filled);
}

void BankcardInfoFormView::nextStepClick()
{
    endEditing();
    // The phone is checked and stored in its removeSpecialsymbol form, not in the grouped form the
    // field shows.
    const QString phone = KXString::removeSpecialsymbol(_phoneNumberTextField->text());
    if (!KXString::phoneFormatCheck(phone)) {
        HUD::showToastMessage(static_cast<QWidget *>(this), QStringLiteral("请输入正确的手机号"));
        return;
    }
    // Without a host, nothing is written into the form.
    BankcardInfoFormViewDelegate *delegate = mdelegate();
    if (!delegate)
        return;
    _bankInfoForm->bankType = LoginWidgets::fieldText(_bankTypeTextField);
    _bankInfoForm->bankAddress = LoginWidgets::fieldText(_bankAddressTextField);
    _bankInfoForm->bankName = LoginWidgets::fieldText(_bankNameTextField);
    // Card number and phone go through nonNull; the other three go through fieldText.
    _bankInfoForm->bankNumber = LoginWidgets::nonNull(KXString::removeSpecialsymbol(_bankNumberTextField->text()));
    _bankInfoForm->phoneNumber = LoginWidgets::nonNull(phone);
    // This is the record that bankInfoForm() returns, so the host and the view share one object.
    delegate->nextStepWithForm(_bankInfoForm);
}
