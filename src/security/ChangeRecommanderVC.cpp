/*
 * Lets the member name a recommender by phone, e-mail or login code and sends the typed text to
 * MemberRecommenderGetApi. A reply that carries a recommender with a member id is handed to the
 * callback given at construction. The screen then pops itself if it is still on top. The callback
 * is moved out before it is called, so it runs at most once. The field is prefilled from
 * theLoginCode when it is first created, so setTheLoginCode must be called before that for the
 * prefill to show.
 */
#include "ChangeRecommanderVC.h"

#include "InviteStyle.h"
#include "MemberRecommenderGetApi.h"
#include "MemberRecommenderGetModel.h"
#include "SecurityStyle.h"
#include "AccentButton.h"

#include "archive/LayerView.h"
#include "extensions/KXString.h"
#include "extensions/NavigationCategories.h"
#include "platform/NavigationController.h"
#include "platform/TextField.h"
#include "ui/HUD.h"


namespace {
constexpr int kBoxTop = 10;
constexpr int kBoxHeight = 45;
constexpr int kFieldInset = 10;
constexpr int kChangeRecommanderVCButtonGap = 18;
constexpr int kButtonSide = 10;
constexpr int kChangeRecommanderVCButtonHeight = 36;
constexpr double kChangeRecommanderVCButtonRadius = 10;
constexpr int kButtonFontSize = 18;
} // namespace

ChangeRecommanderVC::ChangeRecommanderVC(ValueBlock block, QObject *parent)
    : ViewController(parent)
    , m_theValueBlock(std::move(block))
{
}

void ChangeRecommanderVC::viewDidLoad()
{
    ViewController::viewDidLoad();
    initialViews();
    // The keyboard opening with the screen is no edit of the member's.
    m_openingFocus = true;
    theTextField()->becomeFirstResponder();
}

void ChangeRecommanderVC::initialViews()
{
    QWidget *page = view();
    page->setObjectName(QStringLiteral("changeRecommanderPage"));
    SecurityStyle::setBackgroundColor(page, InviteStyle::kPageBackground);
    setCustomTitle(this, QStringLiteral("推荐人"));

    auto *box = new LayerView(page);
    box->setObjectName(QStringLiteral("recommenderBox"));
    box->setBackgroundColor(Qt::white);
    box->setGeometry(0, kBoxTop, page->width(), kBoxHeight);
    TextField *field = theTextField();
    field->setParent(box);
    // qMax keeps the width from going negative when the page is narrower than the two insets.
    field->setGeometry(kFieldInset, 0, qMax(0, box->width() - 2 * kFieldInset), kBoxHeight);

    AccentButton *button = theConfirmButton();
    button->setParent(page);
    button->setGeometry(kButtonSide, kBoxTop + kBoxHeight + kChangeRecommanderVCButtonGap, qMax(0, page->width() - 2 * kButtonSide),
                        kChangeRecommanderVCButtonHeight);
}

TextField *ChangeRecommanderVC::theTextField()
{
    if (!m_theTextField) {
        auto *field = new TextField;
        field->setObjectName(QStringLiteral("theTextField"));
        field->setFont(KXString::systemFontOfSize(15));
        field->setFrame(false);
        field->setStyleSheet(QStringLiteral("background: transparent; color: black;"));
        field->setPlaceholderText(QStringLiteral("请输入推荐人手机号/邮箱/登录编号"));
        // Read only here, so changing the login code after the field exists does not change its
        // text.
        field->setText(m_theLoginCode);
        connect(field, &TextField::editingDidBegin, this, [this, field] {
            // std::exchange returns the flag and clears it, so only the first begin after
            // viewDidLoad skips the check. The button therefore stays inactive over a prefilled
            // code until the member actually edits.
            if (std::exchange(m_openingFocus, false)) {
                // The caret after the current recommender's code, as on the phone.
                field->deselect();
                // end(false) moves the caret to the end without extending a selection.
                field->end(false);
                return;
            }
            theTextFieldValueDidChanged();
        });
        connect(field, &TextField::editingChanged, this, [this] { theTextFieldValueDidChanged(); });
        connect(field, &TextField::editingDidEnd, this, [this] { theTextFieldValueDidChanged(); });
        connect(field, &TextField::editingDidEndOnExit, this, [this] { theTextFieldValueDidChanged(); });
        m_theTextField = field;
    }
    return m_theTextField;
}

AccentButton *ChangeRecommanderVC::theConfirmButton()
{
    if (!m_theConfirmButton) {
        auto *button = new AccentButton(QStringLiteral("确认"), kChangeRecommanderVCButtonRadius, kButtonFontSize, InviteStyle::kDisabledTitle);
        button->setObjectName(QStringLiteral("theConfirmButton"));
        // Starts inactive; only theTextFieldValueDidChanged turns it on.
        button->setActive(false);
        connect(button, &QPushButton::clicked, this, [this] { theConfirmButtonDidOnclick(); });
        m_theConfirmButton = button;
    }
    return m_theConfirmButton;
}

void ChangeRecommanderVC::theTextFieldValueDidChanged()
{
    // Any edit clears the flag, so the next begin takes the normal path even if editing started
    // without a begin event.
    m_openingFocus = false;
    theConfirmButton()->setActive(!theTextField()->text().isEmpty());
}

void ChangeRecommanderVC::theConfirmButtonDidOnclick()
{
    theTextField()->resignFirstResponder();
    HUD::showProgress(this);
    // The text is sent exactly as typed, without trimming.
    auto *api = new MemberRecommenderGetApi(theTextField()->text());
    api->startRequestWithCompletionBlockWithSuccess(
        [this](KXBaseRequest *, const QJsonObject &responseObject) {
            const MemberRecommenderGetModel model(responseObject);
            // A reply without the member (or without its id) would make the form send no recommender.
            if (!model.isValid() || !model.recommender || model.recommender->memberId.isEmpty()) {
                HUD::showErrorMessage(this, QString::fromUtf8(InviteStyle::kMalformedReply));
                return;
            }
            HUD::hideHud(this);
            const Recommender &found = *model.recommender;
            // The callback is moved out and explicitly nulled before it is called, so a second
            // success reply finds it empty and calls nothing.
            ValueBlock block = std::move(m_theValueBlock);
            m_theValueBlock = nullptr;
            if (block)
                block(found.memberId, found.realName, found.theName, found.loginCode);
            NavigationController *navigation = navigationController();
            // The screen pops itself only while it is on top, so a screen pushed over it is left
            // in place.
            if (navigation && navigation->topViewController() == this)
                navigation->popViewControllerAnimated(true);
        },
        [this](KXBaseRequest *, const QString &message) { HUD::showErrorMessage(this, message); },
        this);
}
