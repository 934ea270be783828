/*
 * Builds the account cancellation form and sends its answers to the server. The form is eight
 * fixed-height rows: the safe password, then each of the three saved questions followed by its
 * answer field, then the ID number. Below them sit a warning tip and a confirm button, all placed
 * by absolute geometry in a content widget inside a scroll view. The saved questions are copied
 * from the current member at construction, so the question labels and the question indexes sent
 * later both come from that copy. Each accessor creates its widget on the first call and caches
 * it, so the layout, the enable check and the click handler share the same instances.
 */
#include "CancelAccountVC.h"

#include "MemberCancelApi.h"
#include "SecurityFormParts.h"
#include "SecurityStyle.h"
#include "SubmitButton.h"

#include "extensions/KXString.h"
#include "extensions/NavigationCategories.h"
#include "platform/Images.h"
#include "platform/Keyboard.h"
#include "platform/Label.h"
#include "platform/Screen.h"
#include "platform/TextField.h"
#include "session/MemberManager.h"
#include "session/OutcomeOwner.h"
#include "ui/HUD.h"
#include "platform/ScrollView.h"

#include <QLabel>
#include <QPixmap>
#include <QVBoxLayout>

namespace {
// The title occupies x 15 to 84 of every row, and the row's content begins right after it.
constexpr int kTitleLeft = 15;
constexpr int kTitleWidth = 70;
constexpr int kTitleFontSize = 15;
// Width and height of the right-hand arrow image, which is drawn 15 px from the row's right edge.
constexpr QSize kArrowSize{6, 11};
constexpr int kArrowRight = 15;
constexpr int kTipHeight = 43;
constexpr int kTipFontSize = 14;
const QColor kTipColor(253, 106, 79);
constexpr int kButtonSideInset = 10;
constexpr int kButtonHeight = 35;
constexpr double kButtonRadius = 15;
// Space left under the confirm button so it does not touch the bottom of the scrolled content.
constexpr int kContentBottomGap = 12;
const QString kAnswerPlaceholder = QStringLiteral("请输入密保答案");
} // namespace

CancelAccountVC::CancelAccountVC(QObject *parent) : ViewController(parent)
{
    // With nobody logged in the member is null and the optional stays empty, so every question
    // label and every question index falls back to an empty string.
    const std::shared_ptr<Member> member = MemberManager::shareInstance()->member();
    if (member)
        m_theSaveQuestionModel = member->saveQuestion;
}

void CancelAccountVC::viewDidLoad()
{
    ViewController::viewDidLoad();
    initialViews();
}

// Each field is frameless with a transparent background. All four editing signals go to the enable
// check, so beginning, typing, ending and return each refresh the confirm button.
TextField *CancelAccountVC::makeTextField(const QString &placeholder, const QString &name)
{
    auto *field = new TextField;
    field->setObjectName(name);
    field->setFont(KXString::systemFontOfSize(kTitleFontSize));
    field->setPlaceholderText(placeholder);
    field->setFrame(false);
    field->setStyleSheet(QStringLiteral("background: transparent; color: black;"));
    for (auto signal : {&TextField::editingDidBegin, &TextField::editingChanged, &TextField::editingDidEnd,
                        &TextField::editingDidEndOnExit})
        connect(field, signal, this, [this] { theTextFieldValueDidChanged(); });
    return field;
}

QLabel *CancelAccountVC::makeQuestionLabel(const QString &text, const QString &name)
{
    // Created without a parent; columnViewCreate reparents it into its row.
    QLabel *label = SecurityFormParts::createLabel(nullptr, text, kTitleFontSize);
    label->setObjectName(name);
    return label;
}

TextField *CancelAccountVC::theSecurityCodeTextField()
{
    // The QPointer goes null if the widget is destroyed, so a later call would build a fresh
    // field.
    if (!m_theSecurityCodeTextField) {
        m_theSecurityCodeTextField =
            makeTextField(QStringLiteral("请输入安全密码"), QStringLiteral("theSecurityCodeTextField"));
        // Typed in the open, the safe password could be read off the screen.
        m_theSecurityCodeTextField->setSecureTextEntry(true);
    }
    return m_theSecurityCodeTextField;
}

QLabel *CancelAccountVC::theSecurityQuestionOneLabel()
{
    // The question text comes from the snapshot taken in the constructor and is empty if there was
    // no member.
    if (!m_theSecurityQuestionOneLabel)
        m_theSecurityQuestionOneLabel =
            makeQuestionLabel(m_theSaveQuestionModel ? m_theSaveQuestionModel->questionOne : QString(),
                              QStringLiteral("theSecurityQuestionOneLabel"));
    return m_theSecurityQuestionOneLabel;
}

TextField *CancelAccountVC::theSecurityAnswerOneTextField()
{
    // The three answer fields share one placeholder and differ only in object name.
    if (!m_theSecurityAnswerOneTextField)
        m_theSecurityAnswerOneTextField =
            makeTextField(kAnswerPlaceholder, QStringLiteral("theSecurityAnswerOneTextField"));
    return m_theSecurityAnswerOneTextField;
}

QLabel *CancelAccountVC::theSecurityQuestionTwoLabel()
{
    if (!m_theSecurityQuestionTwoLabel)
        m_theSecurityQuestionTwoLabel =
            makeQuestionLabel(m_theSaveQuestionModel ? m_theSaveQuestionModel->questionTwo : QString(),
                              QStringLiteral("theSecurityQuestionTwoLabel"));
    return m_theSecurityQuestionTwoLabel;
}

TextField *CancelAccountVC::theSecurityAnswerTwoTextField()
{
    if (!m_theSecurityAnswerTwoTextField)
        m_theSecurityAnswerTwoTextField =
            makeTextField(kAnswerPlaceholder, QStringLiteral("theSecurityAnswerTwoTextField"));
    return m_theSecurityAnswerTwoTextField;
}

QLabel *CancelAccountVC::theSecurityQuestionThreeLabel()
{
    if (!m_theSecurityQuestionThreeLabel)
        m_theSecurityQuestionThreeLabel =
            makeQuestionLabel(m_theSaveQuestionModel ? m_theSaveQuestionModel->questionThree : QString(),
                              QStringLiteral("theSecurityQuestionThreeLabel"));
    return m_theSecurityQuestionThreeLabel;
}

TextField *CancelAccountVC::theSecurityAnswerThreeTextField()
{
    if (!m_theSecurityAnswerThreeTextField)
        m_theSecurityAnswerThreeTextField =
            makeTextField(kAnswerPlaceholder, QStringLiteral("theSecurityAnswerThreeTextField"));
    return m_theSecurityAnswerThreeTextField;
}

TextField *CancelAccountVC::theIdentityNumberTextField()
{
    if (!m_theIdentityNumberTextField)
        m_theIdentityNumberTextField =
            makeTextField(QStringLiteral("请输入身份证后六位"), QStringLiteral("theIdentityNumberTextField"));
    return m_theIdentityNumberTextField;
}

SubmitButton *CancelAccountVC::theConfirmButton()
{
    if (!m_theConfirmButton) {
        // Connected only when the button is created, so repeated accessor calls never stack click
        // handlers.
        m_theConfirmButton = new SubmitButton(QStringLiteral("确定注销"));
        m_theConfirmButton->setObjectName(QStringLiteral("theConfirmButton"));
        m_theConfirmButton->setCornerRadius(kButtonRadius);
        m_theConfirmButton->setFixedHeight(kButtonHeight);
        connect(m_theConfirmButton, &QPushButton::clicked, this, [this] { theConfirmButtonDidOnClick(); });
    }
    return m_theConfirmButton;
}

QLabel *CancelAccountVC::theTipLabel()
{
    if (!m_theTipLabel) {
        m_theTipLabel = SecurityFormParts::createLabel(
            nullptr, QStringLiteral("请谨慎操作，一旦注销，账号将无法使用"), kTipFontSize);
        m_theTipLabel->setObjectName(QStringLiteral("theTipLabel"));
        m_theTipLabel->setAlignment(Qt::AlignCenter);
        SecurityStyle::setTextColor(m_theTipLabel, kTipColor);
    }
    return m_theTipLabel;
}

// Builds one white row of kRowHeight (45) across the full screen width: a title at the left, an
// optional arrow at the right, and the given content stretched between them. The content is
// reparented into the row, so the row owns it from then on.
QWidget *CancelAccountVC::columnViewCreate(QWidget *content, const QString &title, bool arrow,
                                           bool bottomLine)
{
    const int width = Screen::mainScreen()->width();
    auto *row = new QWidget(m_theContentView);
    row->setObjectName(QStringLiteral("columnView"));
    SecurityStyle::setBackgroundColor(row, Qt::white);
    row->resize(width, kRowHeight);

    QLabel *titleLabel = SecurityFormParts::createLabel(row, title, kTitleFontSize);
    titleLabel->setObjectName(QStringLiteral("columnTitleLabel"));
    titleLabel->setGeometry(kTitleLeft, 0, kTitleWidth, kRowHeight);

    auto *arrowView = new Label(row);
    arrowView->setScaledContents(true);
    arrowView->setPixmap(QPixmap::fromImage(Images::named(QStringLiteral("ico_arrow"))));
    // On a screen 375 wide the arrow sits at x = 375 - 15 - 6 = 354 and y = (45 - 11) / 2 = 17.
    arrowView->setGeometry(width - kArrowRight - kArrowSize.width(), (kRowHeight - kArrowSize.height()) / 2,
                           kArrowSize.width(), kArrowSize.height());
    arrowView->setVisible(arrow);

    content->setParent(row);
    // QRect::right() is left + width - 1, which is 84 here, so the content starts at 85. It ends
    // where the arrow begins (354 in the example above, giving a width of 269), whether or not the
    // arrow is shown.
    const int contentLeft = titleLabel->geometry().right() + 1;
    content->setGeometry(contentLeft, 0, arrowView->x() - contentLeft, kRowHeight);

    // The top hairline is always drawn; the bottom one only when asked. A question row passes
    // false, so it and its answer row are separated only by the answer row's top line.
    SecurityFormParts::createLineView(row)->setGeometry(0, 0, width, 1);
    QWidget *bottom = SecurityFormParts::createLineView(row);
    bottom->setGeometry(0, kRowHeight - 1, width, 1);
    bottom->setVisible(bottomLine);
    return row;
}

void CancelAccountVC::initialViews()
{
    setCustomTitle(this, QStringLiteral("注销账户"));
    view()->setObjectName(QStringLiteral("cancelAccountPage"));
    SecurityStyle::setBackgroundColor(view(), SecurityStyle::kPageBackground);

    // Both scroll bars stay hidden. Because the widget is not resizable, the content keeps the
    // height computed below, and scrolling follows that height.
    m_theScrollView = new ScrollView;
    m_theScrollView->setObjectName(QStringLiteral("theScrollView"));
    m_theScrollView->setFrameShape(QFrame::NoFrame);
    m_theScrollView->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_theScrollView->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_theScrollView->setWidgetResizable(false);
    m_theScrollView->viewport()->setAutoFillBackground(false);
    // A margin-free layout makes the scroll view fill the whole page.
    auto *layout = new QVBoxLayout(view());
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(m_theScrollView);

    const int width = Screen::mainScreen()->width();
    m_theContentView = new QWidget;
    m_theContentView->setObjectName(QStringLiteral("theContentView"));
    m_theContentView->setAutoFillBackground(false);

    // gapAbove is the vertical space left before the row is placed.
    struct Row
    {
        QWidget *content;
        QString title;
        bool bottomLine;
        int gapAbove;
    };
    // The list order is the order on screen. Calling the accessors here is what creates the
    // widgets.
    const QList<Row> rows{
        {theSecurityCodeTextField(), QStringLiteral("安全密码"), true, 15},
        {theSecurityQuestionOneLabel(), QStringLiteral("问题一"), false, 10},
        {theSecurityAnswerOneTextField(), QStringLiteral("答案"), true, 0},
        {theSecurityQuestionTwoLabel(), QStringLiteral("问题二"), false, 10},
        {theSecurityAnswerTwoTextField(), QStringLiteral("答案"), true, 0},
        {theSecurityQuestionThreeLabel(), QStringLiteral("问题三"), false, 10},
        {theSecurityAnswerThreeTextField(), QStringLiteral("答案"), true, 0},
        {theIdentityNumberTextField(), QStringLiteral("身份证"), true, 10},
    };
    // Traced with the gaps above, the rows start at y = 15, 70, 115, 170, 215, 270, 315 and 370,
    // and the loop ends at y = 415. The tip then fills 415 to 458, the button 458 to 493, and the
    // content is 505 tall.
    int y = 0;
    for (const Row &row : rows) {
        y += row.gapAbove;
        columnViewCreate(row.content, row.title, false, row.bottomLine)->move(0, y);
        y += kRowHeight;
    }
    // The tip and the button are reparented into the content widget so they scroll with the rows.
    theTipLabel()->setParent(m_theContentView);
    theTipLabel()->setGeometry(0, y, width, kTipHeight);
    y += kTipHeight;
    theConfirmButton()->setParent(m_theContentView);
    theConfirmButton()->setGeometry(kButtonSideInset, y, width - 2 * kButtonSideInset, kButtonHeight);
    y += kButtonHeight + kContentBottomGap;
    // Sized explicitly because the scroll view does not resize its widget.
    m_theContentView->resize(width, y);
    m_theScrollView->setWidget(m_theContentView);
    // Run once at build time so the button starts inactive while the fields are empty.
    theTextFieldValueDidChanged();
}

// Only the five text fields count; the question labels are ignored. A field passes as soon as it
// holds any character, spaces included.
void CancelAccountVC::theTextFieldValueDidChanged()
{
    bool filled = true;
    for (TextField *field :
         {theSecurityCodeTextField(), theSecurityAnswerOneTextField(), theSecurityAnswerTwoTextField(),
          theSecurityAnswerThreeTextField(), theIdentityNumberTextField()})
        filled = filled && !field->text().isEmpty();
    theConfirmButton()->setActive(filled);
}

void CancelAccountVC::theConfirmButtonDidOnClick()
{
    // Focus is cleared only when it lies inside this page, so a focused widget elsewhere is left
    // alone.
    if (QWidget *responder = Keyboard::firstResponder(); responder && view()->isAncestorOf(responder))
        responder->clearFocus();
    HUD::showProgress(this);

    const std::optional<SaveQuestion> &saved = m_theSaveQuestionModel;
    // Question indexes come from the saved snapshot and answers from the fields; with no saved
    // questions the indexes are sent empty.
    MemberCancelModel model;
    model.theSecutityPassword = theSecurityCodeTextField()->text();
    model.theQuestionNumber_1 = saved ? saved->questionOneIndex : QString();
    model.theAnswerNumber_1 = theSecurityAnswerOneTextField()->text();
    model.theIndentyNumber = theIdentityNumberTextField()->text();
    model.theQuestionNumber_2 = saved ? saved->questionTwoIndex : QString();
    model.theAnswerNumber_2 = theSecurityAnswerTwoTextField()->text();
    model.theQuestionNumber_3 = saved ? saved->questionThreeIndex : QString();
    model.theAnswerNumber_3 = theSecurityAnswerThreeTextField()->text();

    auto *api = new MemberCancelApi(model);
    // The consent ends the login even after a back tap, but only the asker's; the screen
    // is only touched while it is there, and never after the logout has discarded it.
    QPointer<CancelAccountVC> self(this);
    // Captured when the button is tapped, so the success handler acts on the session that sent the
    // request.
    const OutcomeOwner asker = OutcomeOwner::current();
    api->startRequestWithCompletionBlockWithSuccess(
        [self, asker](KXBaseRequest *, const QJsonObject &) {
            // self turns null once the screen has been destroyed, so the HUD is only hidden on a
            // live screen.
            if (self)
                HUD::hideHud(self.data());
            // A session whose token the keychain keeps goes on, and the member is told.
            if (!asker.logoutIfCurrent() && asker.member()) {
                // If the screen is gone, the error is shown on the key window instead, so the
                // member still sees it.
                if (self)
                    HUD::showErrorMessage(self.data(), QStringLiteral("退出登录失败"));
                else
                    HUD::showErrorMessageOnKeyWindow(QStringLiteral("退出登录失败"));
            }
        },
        [self](KXBaseRequest *, const QString &message) {
            // Failure messages are shown only while the screen still exists; there is no
            // key-window fallback here.
            if (self)
                HUD::showErrorMessage(self.data(), message);
        });
}
