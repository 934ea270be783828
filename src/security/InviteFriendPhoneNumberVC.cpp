/*
 * Collects a friend's phone number with its area code and proves it with a texted code.
 * viewDidLoad sets the default area, then initialViews places lazily built widgets into a white
 * panel of three rows, with the confirm button below it. Text in the phone field enables the code
 * button, and text in both fields activates confirm. The code button starts a countdown and sends
 * IdentifyingCodeGetApi. Confirm sends CheckICodeForPhoneNumberApi; on success it passes "<area
 * code> <number>" to the one-shot value callback and pops the screen. The area row opens
 * InviteFriendPhoneAreaListVC, whose callback replaces the area name, code and label.
 */
#include "InviteFriendPhoneNumberVC.h"

#include "AccentButton.h"
#include "CheckICodeForPhoneNumberApi.h"
#include "CountryList.h"
#include "IdentifyingCodeGetApi.h"
#include "InviteFriendPhoneAreaListVC.h"
#include "InviteStyle.h"
#include "SecurityStyle.h"
#include "VerificationCodeButton.h"

#include "extensions/KXString.h"
#include "extensions/NavigationCategories.h"
#include "platform/Images.h"
#include "platform/Label.h"
#include "platform/NavigationController.h"
#include "platform/TextField.h"
#include "platform/Window.h"
#include "ui/HUD.h"

#include <QLabel>
#include <QPixmap>
#include <QPushButton>

namespace {
constexpr int kPanelTop = 10;
constexpr int kPanelHeight = 140;
// Captions span x 10 to 80, so every field starts at fieldLeft = 80.
constexpr int kCaptionLeft = 10;
constexpr int kCaptionWidth = 70;
constexpr int kFontSize = 15;
// The arrow is 8 by 13 and sits 10 from the right edge.
constexpr QSize kInviteFriendPhoneNumberVCArrowSize{8, 13};
constexpr int kInviteFriendPhoneNumberVCArrowRight = 10;
// The code button is 80 by 30 and sits 15 from the right edge; on a 375-wide page it starts at x
// 280.
constexpr QSize kCodeButtonSize{80, 30};
constexpr int kCodeButtonRight = 15;
constexpr int kFieldGap = 10;
// The confirm button is inset 15 on each side and placed 10 below the panel.
constexpr int kConfirmSide = 15;
constexpr int kConfirmGap = 10;
constexpr int kConfirmHeight = 35;
constexpr double kConfirmRadius = 10;
constexpr int kConfirmFontSize = 17;
// The countdown length handed to the code button's startWithTime.
constexpr int kCountdownSeconds = 30;

// Joins name and code with one space. For example, a name and "+86" give "<name> +86". Both the
// first label text and chooseArea use this.
QString areaText(const QString &name, const QString &code)
{
    return QStringLiteral("%1 %2").arg(KXString::isolated(name), KXString::isolated(code));
}
} // namespace

InviteFriendPhoneNumberVC::InviteFriendPhoneNumberVC(ValueBlock block, QObject *parent)
    : ViewController(parent)
    , m_theValueBlock(std::move(block))
{
}

void InviteFriendPhoneNumberVC::viewDidLoad()
{
    ViewController::viewDidLoad();
    // The defaults must be set before initialViews, because theAreaLabel reads them when it is
    // first built.
    m_theAreaName = QStringLiteral("中国大陆");
    m_theAreaCode = QStringLiteral("+86");
    initialViews();
}

void InviteFriendPhoneNumberVC::initialViews()
{
    QWidget *page = view();
    page->setObjectName(QStringLiteral("inviteFriendPhoneNumberPage"));
    SecurityStyle::setBackgroundColor(page, InviteStyle::kPageBackground);
    setCustomTitle(this, QStringLiteral("好友手机号"));
    // The width is read once. Every geometry below is fixed from it, and later resizes are not
    // followed.
    const int width = page->width();

    auto *panel = new QWidget(page);
    panel->setObjectName(QStringLiteral("phonePanel"));
    SecurityStyle::setBackgroundColor(panel, Qt::white);
    panel->setGeometry(0, kPanelTop, width, kPanelHeight);
    // rowTop truncates, so the rows start at 0, 46 and 93. Taking each height as the difference to
    // the next row gives 46, 47 and 47, which tile the 140-high panel without gaps.
    const double rowHeight = kPanelHeight / 3.0;
    auto rowTop = [rowHeight](int row) { return int(rowHeight * row); };
    auto rowRect = [&](int row) { return QRect(0, rowTop(row), width, rowTop(row + 1) - rowTop(row)); };
    // Four lines are drawn: at the tops of rows 0, 1 and 2 (y 0, 46, 93) and at 139. rowTop(3)
    // would be 140, which lies outside the panel.
    for (int i = 0; i <= 3; ++i) {
        auto *line = new QWidget(panel);
        line->setObjectName(QStringLiteral("panelLine"));
        QColor color = InviteStyle::kPanelLine;
        color.setAlphaF(0.5); // half a point: one pixel at half strength
        SecurityStyle::setBackgroundColor(line, color);
        line->setGeometry(0, i == 3 ? kPanelHeight - 1 : rowTop(i), width, 1);
    }
    auto caption = [&](int row, const QString &text) {
        auto *label = new Label(panel);
        label->setTextFormat(Qt::PlainText);
        label->setFont(KXString::systemFontOfSize(kFontSize));
        SecurityStyle::setTextColor(label, Qt::black);
        label->setText(text);
        const QRect r = rowRect(row);
        label->setGeometry(kCaptionLeft, r.top(), kCaptionWidth, r.height());
        return label;
    };
    // fieldLeft is 10 + 70 = 80.
    const int fieldLeft = kCaptionLeft + kCaptionWidth;

    // The area row.
    caption(0, QStringLiteral("国家地区"));
    QLabel *area = theAreaLabel();
    area->setParent(panel);
    const QRect areaRow = rowRect(0);
    // On a 375-wide page, arrowX = 375 - 10 - 8 = 357 and the area label is 357 - 10 - 80 = 267
    // wide.
    const int arrowX = width - kInviteFriendPhoneNumberVCArrowRight - kInviteFriendPhoneNumberVCArrowSize.width();
    // qMax keeps the width from going negative on a very narrow page.
    area->setGeometry(fieldLeft, areaRow.top(), qMax(0, arrowX - kFieldGap - fieldLeft), areaRow.height());
    auto *arrow = new Label(panel);
    arrow->setObjectName(QStringLiteral("areaArrow"));
    arrow->setScaledContents(true);
    arrow->setPixmap(QPixmap::fromImage(Images::named(QStringLiteral("ico_arrow"))));
    // The arrow is centred on the row. QRect::center of row 0 (0 to 45) is y 22, so the arrow top
    // is 22 - 6 = 16.
    arrow->setGeometry(arrowX, areaRow.center().y() - kInviteFriendPhoneNumberVCArrowSize.height() / 2, kInviteFriendPhoneNumberVCArrowSize.width(), kInviteFriendPhoneNumberVCArrowSize.height());
    // A transparent button covers the whole area row. Raising it above the label and arrow makes a
    // tap anywhere in the row open the list.
    QPushButton *cover = theNextAreaListButton();
    cover->setParent(panel);
    cover->setGeometry(areaRow);
    cover->raise();

    // The phone row.
    caption(1, QStringLiteral("手机号"));
    const QRect phoneRow = rowRect(1);
    VerificationCodeButton *codeButton = theVerificationCodeButton();
    codeButton->setParent(panel);
    // On a 375-wide page, codeX = 375 - 15 - 80 = 280, so the phone field is 280 - 10 - 80 = 190
    // wide.
    const int codeX = width - kCodeButtonRight - kCodeButtonSize.width();
    codeButton->setGeometry(codeX, phoneRow.center().y() - kCodeButtonSize.height() / 2, kCodeButtonSize.width(),
                            kCodeButtonSize.height());
    TextField *phone = thePhoneNumberTextField();
    phone->setParent(panel);
    phone->setGeometry(fieldLeft, phoneRow.top(), qMax(0, codeX - kFieldGap - fieldLeft), phoneRow.height());

    // The code row.
    caption(2, QStringLiteral("验证码"));
    const QRect codeRow = rowRect(2);
    TextField *code = theVerificationCodeTextField();
    code->setParent(panel);
    // The code row has no button, so its field runs to 15 from the right edge.
    code->setGeometry(fieldLeft, codeRow.top(), qMax(0, width - kConfirmSide - fieldLeft), codeRow.height());

    AccentButton *confirm = theConfirmButton();
    confirm->setParent(page);
    // The button top is 10 + 140 + 10 = 160, and its width is the page width minus 30.
    confirm->setGeometry(kConfirmSide, kPanelTop + kPanelHeight + kConfirmGap, qMax(0, width - 2 * kConfirmSide),
                         kConfirmHeight);
}

// Each getter builds its widget unparented on the first call, and initialViews later reparents it
// into the panel. If the widget is destroyed, the QPointer becomes null and the next call builds a
// new one.
QLabel *InviteFriendPhoneNumberVC::theAreaLabel()
{
    if (!m_theAreaLabel) {
        auto *label = new Label;
        label->setObjectName(QStringLiteral("theAreaLabel"));
        label->setTextFormat(Qt::PlainText);
        label->setFont(KXString::systemFontOfSize(kFontSize));
        SecurityStyle::setTextColor(label, Qt::black);
        // The text comes from the current name and code, which viewDidLoad must set first.
        label->setText(areaText(m_theAreaName, m_theAreaCode));
        m_theAreaLabel = label;
    }
    return m_theAreaLabel;
}

TextField *InviteFriendPhoneNumberVC::thePhoneNumberTextField()
{
    if (!m_thePhoneNumberTextField) {
        auto *field = new TextField;
        field->setObjectName(QStringLiteral("thePhoneNumberTextField"));
        field->setFont(KXString::systemFontOfSize(kFontSize));
        field->setFrame(false);
        field->setStyleSheet(QStringLiteral("background: transparent; color: black;"));
        field->setPlaceholderText(QStringLiteral("请输入好友手机号码"));
        // All four editing signals re-check the field, so the code button follows the start of
        // editing, each change and the end of editing.
        connect(field, &TextField::editingDidBegin, this, [this] { phoneFieldChanged(); });
        connect(field, &TextField::editingChanged, this, [this] { phoneFieldChanged(); });
        connect(field, &TextField::editingDidEnd, this, [this] { phoneFieldChanged(); });
        connect(field, &TextField::editingDidEndOnExit, this, [this] { phoneFieldChanged(); });
        m_thePhoneNumberTextField = field;
    }
    return m_thePhoneNumberTextField;
}

TextField *InviteFriendPhoneNumberVC::theVerificationCodeTextField()
{
    if (!m_theVerificationCodeTextField) {
        auto *field = new TextField;
        field->setObjectName(QStringLiteral("theVerificationCodeTextField"));
        field->setFont(KXString::systemFontOfSize(kFontSize));
        field->setFrame(false);
        field->setStyleSheet(QStringLiteral("background: transparent; color: black;"));
        field->setPlaceholderText(QStringLiteral("请输入验证码"));
        // The code field re-checks on the same four signals, so confirm follows every edit of the
        // code.
        connect(field, &TextField::editingDidBegin, this, [this] { codeFieldChanged(); });
        connect(field, &TextField::editingChanged, this, [this] { codeFieldChanged(); });
        connect(field, &TextField::editingDidEnd, this, [this] { codeFieldChanged(); });
        connect(field, &TextField::editingDidEndOnExit, this, [this] { codeFieldChanged(); });
        m_theVerificationCodeTextField = field;
    }
    return m_theVerificationCodeTextField;
}

VerificationCodeButton *InviteFriendPhoneNumberVC::theVerificationCodeButton()
{
    if (!m_theVerificationCodeButton) {
        auto *button = new VerificationCodeButton;
        button->setObjectName(QStringLiteral("theVerificationCodeButton"));
        button->setText(QStringLiteral("获取验证码"));
        button->setTitleColor(InviteStyle::kCodeActive);
        button->setDisabledTitleColor(InviteStyle::kCodeInactive);
        button->setFont(KXString::systemFontOfSize(12));
        button->setBorderWidth(1);
        button->setBorderColor(InviteStyle::kCodeInactive);
        button->setCornerRadius(15);
        // The button starts disabled; phoneFieldChanged enables it once the phone field holds
        // text.
        button->setEnabled(false);
        connect(button, &QPushButton::clicked, this, [this] { theVerificationCodeButtonDidOnclick(); });
        m_theVerificationCodeButton = button;
    }
    return m_theVerificationCodeButton;
}

QPushButton *InviteFriendPhoneNumberVC::theNextAreaListButton()
{
    if (!m_theNextAreaListButton) {
        auto *button = new QPushButton;
        button->setObjectName(QStringLiteral("theNextAreaListButton"));
        button->setFlat(true);
        button->setFocusPolicy(Qt::NoFocus);
        button->setStyleSheet(QStringLiteral("QPushButton { background: transparent; border: none; }"));
        connect(button, &QPushButton::clicked, this, [this] { theNextAreaListButtonDidOnclick(); });
        m_theNextAreaListButton = button;
    }
    return m_theNextAreaListButton;
}

AccentButton *InviteFriendPhoneNumberVC::theConfirmButton()
{
    if (!m_theConfirmButton) {
        auto *button = new AccentButton(QStringLiteral("确定"), kConfirmRadius, kConfirmFontSize,
                                        InviteStyle::kConfirmDisabledTitle);
        button->setObjectName(QStringLiteral("theConfirmButton"));
        // Confirm starts inactive until codeFieldChanged sees text in both fields.
        button->setActive(false);
        connect(button, &QPushButton::clicked, this, [this] { theConfirmButtonDidOnclick(); });
        m_theConfirmButton = button;
    }
    return m_theConfirmButton;
}

void InviteFriendPhoneNumberVC::phoneFieldChanged()
{
    // Any non-empty text counts here; the number's digits and length are not checked.
    const bool typed = !thePhoneNumberTextField()->text().isEmpty();
    VerificationCodeButton *button = theVerificationCodeButton();
    button->setEnabled(typed);
    button->setBorderColor(typed ? InviteStyle::kCodeActive : InviteStyle::kCodeInactive);
}

void InviteFriendPhoneNumberVC::codeFieldChanged()
{
    // Confirm is active only while both the code field and the phone field hold text at the moment
    // of this check.
    theConfirmButton()->setActive(!theVerificationCodeTextField()->text().isEmpty() &&
                                  !thePhoneNumberTextField()->text().isEmpty());
}

void InviteFriendPhoneNumberVC::theVerificationCodeButtonDidOnclick()
{
    // The countdown starts before the request and runs whatever the reply is.
    theVerificationCodeButton()->startWithTime(kCountdownSeconds);
    getCodeRequest();
}

void InviteFriendPhoneNumberVC::getCodeRequest()
{
    // The number is sent exactly as typed, without the area code.
    auto *api = new IdentifyingCodeGetApi(thePhoneNumberTextField()->text());
    api->startRequestWithCompletionBlockWithSuccess(
        [this](KXBaseRequest *, const QJsonObject &responseObject) { m_getCodeModel = BaseModel(responseObject); },
        [this](KXBaseRequest *, const QString &message) { HUD::showErrorMessage(this, message); }, this);
}

void InviteFriendPhoneNumberVC::theConfirmButtonDidOnclick()
{
    thePhoneNumberTextField()->resignFirstResponder();
    theVerificationCodeTextField()->resignFirstResponder();
    confirmCodeRequest();
}

void InviteFriendPhoneNumberVC::confirmCodeRequest()
{
    HUD::showProgress(this);
    // The area code and number are captured when the request starts. The value passed back
    // therefore matches what was checked, even if the fields change while the request runs.
    const QString areaCode = m_theAreaCode;
    const QString phone = thePhoneNumberTextField()->text();
    auto *api = new CheckICodeForPhoneNumberApi(areaCode, phone, theVerificationCodeTextField()->text());
    api->startRequestWithCompletionBlockWithSuccess(
        [this, areaCode, phone](KXBaseRequest *, const QJsonObject &responseObject) {
            m_confirmCodeModel = BaseModel(responseObject);
            HUD::hideHud(this);
            // The message goes on the key window because this screen is about to close.
            HUD::showSuccessMessageOnKeyWindow(m_confirmCodeModel->info);
            // The callback is one-shot, in the same way as the area list's: it is moved out and
            // nulled so it runs at most once.
            ValueBlock block = std::move(m_theValueBlock);
            m_theValueBlock = nullptr;
            if (block)
                block(QStringLiteral("%1 %2").arg(areaCode, phone));
            NavigationController *navigation = navigationController();
            if (navigation && navigation->topViewController() == this)
                navigation->popViewControllerAnimated(true);
        },
        [this](KXBaseRequest *, const QString &message) { HUD::showErrorMessage(this, message); }, this);
}

void InviteFriendPhoneNumberVC::theNextAreaListButtonDidOnclick()
{
    NavigationController *navigation = navigationController();
    if (!navigation)
        return;
    auto *list = new InviteFriendPhoneAreaListVC;
    // The callback holds a QPointer, so it does nothing if this screen was destroyed before a row
    // was picked.
    QPointer<InviteFriendPhoneNumberVC> self(this);
    list->setPhoneAreaBlock([self](const CountryList &area) {
        if (self)
            self->chooseArea(area);
    });
    navigation->pushViewController(list, true);
}

void InviteFriendPhoneNumberVC::chooseArea(const CountryList &area)
{
    // The code is stored as well as shown, because confirmCodeRequest sends m_theAreaCode and not
    // the label text.
    m_theAreaName = area.theName;
    m_theAreaCode = area.theAreaCode;
    theAreaLabel()->setText(areaText(m_theAreaName, m_theAreaCode));
}
