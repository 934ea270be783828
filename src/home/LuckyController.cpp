/*
 * Runs the lucky-draw screen: artwork is picked by screen class, and the labels and button are
 * built on demand and then parented to the view. Two requests drive the texts. The count request
 * fills the title lines and the number of chances, which also enables or disables the draw button.
 * A draw request updates that count, opens the prize alert and writes the new ticket total into
 * the signed-in member. viewDidLoad fixes the order: artwork names first, then the widgets that
 * read them, then placeholder texts, then the count request.
 */
#include "LuckyController.h"

#include "HomeLogging.h"
#include "HomeLuckyAlertView.h"
#include "HomeStyle.h"
#include "LuckyDrawAddApi.h"
#include "LuckyDrawAddModel.h"
#include "LuckyDrawCountForMeApi.h"
#include "LuckyDrawCountForMeModel.h"
#include "LuckyRecordListController.h"

#include "extensions/NavigationCategories.h"
#include "platform/Images.h"
#include "platform/NavigationController.h"
#include "platform/Screen.h"
#include "session/DeviceKXExtends.h"
#include "session/MemberManager.h"
#include "ui/HUD.h"

#include <QIcon>
#include <QLabel>
#include <QPixmap>
#include <QPushButton>

namespace {
// Artwork names and draw-button geometry for one screen class.
struct DeviceArt
{
    const char *background;
    const char *buttonNormal;
    const char *buttonDisabled;
    QSizeF buttonSize;
    // Distance from the view's bottom to the draw button's lower edge.
    float buttonBottom;
};

// By screen class 0 to 3; 3 also for anything else.
const DeviceArt kDeviceArt[] = {
    {"home_award_bg_640x960", "home_award_btn_selected_640x1136", "home_award_btn_640x1136", {203, 42}, 82},
    {"home_award_bg_640x1136", "home_award_btn_selected_640x1136", "home_award_btn_640x1136", {203, 42}, 115},
    {"home_award_bg_750x1334", "home_award_btn_selected_750x1334", "home_award_btn_750x1334", {238, 50}, 135},
    {"home_award_bg_1242x2208", "home_award_btn_selected_1242x2208", "home_award_btn_1242x2208", {263, 55}, 127},
};

constexpr int kLuckyControllerTitleTop = 30;
constexpr int kLuckyControllerLineHeight = 25;
constexpr int kSubTitleGap = 10;
constexpr int kOpportunityGap = 5;
constexpr int kRuleHeight = 30;
const QColor kChanceColour(234, 255, 0);
const QString kFontFamily = QStringLiteral("FZSZJW--GB1-0");

QFont titleFont(double size)
{
    QFont font = HomeStyle::systemFont(size);
    // The art font when it is installed, else the system font.
    font.setFamilies({kFontFamily, font.family()});
    return font;
}
} // namespace

LuckyController::LuckyController(QObject *parent)
    : ViewController(parent)
{
}

void LuckyController::viewDidLoad()
{
    ViewController::viewDidLoad();
    // Must run before initialize: the background and button getters read the names and size it
    // sets.
    initilizeValue();
    initialize();
    // Shows the placeholder texts and keeps the button disabled until the count reply arrives.
    updateInfoWithModel(nullptr);
    startLuckyDrawCountRequest();
}

void LuckyController::viewWillAppear(bool animated)
{
    ViewController::viewWillAppear(animated);
    if (NavigationController *navigation = navigationController())
        navigation->setNavigationBarHidden(false, true);
    // The status bar goes back to the default style on each appearance.
    Screen::mainScreen()->setStatusBarStyle(Screen::StatusBarStyle::Default, true);
}

void LuckyController::initilizeValue()
{
    const int type = DeviceKXExtends::currentDeviceType();
    // Screen classes outside 0 to 2, such as -1 or 7, fall back to the last entry.
    const DeviceArt &art = kDeviceArt[type >= 0 && type <= 2 ? type : 3];
    m_theBgImageName = QLatin1String(art.background);
    m_theLuckyButtonNormalImageName = QLatin1String(art.buttonNormal);
    m_theLuckyButtonDisableImageName = QLatin1String(art.buttonDisabled);
    m_theLuckyButtonSize = art.buttonSize;
    m_theLuckyButtonBottom = art.buttonBottom;
}

double LuckyController::theTitleFontSize() const
{
    // Scales from 20 at width 320 with the screen: 23.44 at width 375.
    return Screen::mainScreen()->width() / 320.0 * 20;
}

double LuckyController::theSubTitleFontSize() const
{
    return Screen::mainScreen()->width() / 320.0 * 18;
}

// Views

QLabel *LuckyController::theBgImageView()
{
    // Each getter builds its widget once, without a parent; initialize reparents them into the
    // view.
    if (!m_theBgImageView)
        m_theBgImageView = HomeStyle::imageView(nullptr, m_theBgImageName, QStringLiteral("theBgImageView"));
    return m_theBgImageView;
}

QLabel *LuckyController::theTitleLabel()
{
    if (!m_theTitleLabel)
        m_theTitleLabel = HomeStyle::plainLabel(nullptr, titleFont(theTitleFontSize()), Qt::white, Qt::AlignCenter,
                                                QStringLiteral("theTitleLabel"));
    return m_theTitleLabel;
}

QLabel *LuckyController::theSubTitleLabel()
{
    if (!m_theSubTitleLabel)
        m_theSubTitleLabel = HomeStyle::plainLabel(nullptr, titleFont(theSubTitleFontSize()), Qt::white,
                                                   Qt::AlignCenter, QStringLiteral("theSubTitleLabel"));
    return m_theSubTitleLabel;
}

QLabel *LuckyController::theOpportunityLabel()
{
    if (!m_theOpportunityLabel) {
        const double size = Screen::mainScreen()->width() / 320.0 * 12;
        m_theOpportunityLabel = HomeStyle::plainLabel(nullptr, HomeStyle::systemFont(size), Qt::white,
                                                      Qt::AlignCenter, QStringLiteral("theOpportunityLabel"));
        m_theOpportunityLabel->setTextFormat(Qt::RichText);
    }
    return m_theOpportunityLabel;
}

QPushButton *LuckyController::theLuckyButton()
{
    if (!m_theLuckyButton) {
        // Flat with a transparent style sheet, so only the icon art shows.
        auto *button = new QPushButton;
        button->setObjectName(QStringLiteral("theLuckyButton"));
        button->setFocusPolicy(Qt::NoFocus);
        button->setFlat(true);
        button->setStyleSheet(QStringLiteral("QPushButton { background: transparent; border: none; }"));
        QIcon icon;
        icon.addPixmap(QPixmap::fromImage(Images::named(m_theLuckyButtonNormalImageName)), QIcon::Normal);
        // The disabled pixmap shows while the button is disabled, from creation until a positive
        // count arrives.
        icon.addPixmap(QPixmap::fromImage(Images::named(m_theLuckyButtonDisableImageName)), QIcon::Disabled);
        button->setIcon(icon);
        button->setIconSize(m_theLuckyButtonSize.toSize());
        button->setEnabled(false);
        connect(button, &QPushButton::clicked, this, &LuckyController::theLuckyButtonDidOnclick);
        m_theLuckyButton = button;
    }
    return m_theLuckyButton;
}

QLabel *LuckyController::theRuleLabel()
{
    if (!m_theRuleLabel) {
        m_theRuleLabel = HomeStyle::plainLabel(nullptr, HomeStyle::systemFont(13), Qt::white, Qt::AlignCenter,
                                               QStringLiteral("theRuleLabel"));
        m_theRuleLabel->setText(QStringLiteral("本次活动和奖品与Apple Inc.无关"));
    }
    return m_theRuleLabel;
}

void LuckyController::initialize()
{
    view()->setObjectName(QStringLiteral("luckyView"));
    HomeStyle::setBackgroundColor(view(), Qt::white);
    setCustomTitle(this, QStringLiteral("抽奖"));
    setRightBackButtonImage(this, Images::named(QStringLiteral("nav_award_gift")));
    for (QWidget *child : QList<QWidget *>{theBgImageView(), theTitleLabel(), theSubTitleLabel(), theOpportunityLabel(),
                                           theLuckyButton(), theRuleLabel()}) {
        // Reparenting hides a widget in Qt, so each one is shown again.
        child->setParent(view());
        child->show();
    }
    layoutViews();
}

void LuckyController::viewDidLayoutSubviews()
{
    ViewController::viewDidLayoutSubviews();
    // Runs again on every relayout, so the positions follow the view's size.
    layoutViews();
}

void LuckyController::layoutViews()
{
    // Layout can be asked for before initialize has built the children; the background stands for
    // all six, which are built together.
    if (!m_theBgImageView)
        return;
    const int w = view()->width();
    const int h = view()->height();
    m_theBgImageView->setGeometry(0, 0, w, h);
    m_theTitleLabel->setGeometry(0, kLuckyControllerTitleTop, w, kLuckyControllerLineHeight);
    // Title at 30, subtitle at 65, chances line at 95: the subtitle's bottom() is 89, plus 1 and
    // the 5-pixel gap.
    m_theSubTitleLabel->setGeometry(0, kLuckyControllerTitleTop + kLuckyControllerLineHeight + kSubTitleGap, w, kLuckyControllerLineHeight);
    m_theOpportunityLabel->setGeometry(0, m_theSubTitleLabel->geometry().bottom() + 1 + kOpportunityGap, w,
                                       kLuckyControllerLineHeight);
    const QSize button = m_theLuckyButtonSize.toSize();
    const int buttonTop = h - qRound(m_theLuckyButtonBottom) - button.height();
    m_theLuckyButton->setGeometry((w - button.width()) / 2, buttonTop, button.width(), button.height());
    m_theRuleLabel->setGeometry(0, buttonTop + button.height(), w, kRuleHeight);
}

// Texts

void LuckyController::updateInfoWithModel(const LuckyDrawCountForMeModel *model)
{
    if (!model) {
        theTitleLabel()->setText(QStringLiteral("连续10次分享达到4星"));
        theSubTitleLabel()->setText(QStringLiteral("获得1次抽奖机会！"));
        // Index 2 and length 1 mark the count's single digit in the line, as updateOpportunity
        // does for longer counts.
        theOpportunityLabel()->setText(HomeStyle::colouredRangeText(QStringLiteral("您有0次抽奖机会"), 2, 1,
                                                                    kChanceColour));
        theLuckyButton()->setEnabled(false);
        return;
    }
    theTitleLabel()->setText(
        QStringLiteral("连续%1次分享达到%2星").arg(model->continuousCount).arg(model->theStar));
    theSubTitleLabel()->setText(QStringLiteral("获得1次抽奖机会！"));
    updateOpportunity(model->luckyDrawCount);
}

void LuckyController::updateOpportunity(int count)
{
    // Counts below 1 show as 0; with 12 the digits take two characters from index 2, which is the
    // range passed on.
    const QString countText = QString::number(count < 1 ? 0 : count);
    const QString line = QStringLiteral("您有%1次抽奖机会").arg(countText);
    theOpportunityLabel()->setText(HomeStyle::colouredRangeText(line, 2, countText.size(), kChanceColour));
    // The button follows the real count, so 0 or a negative count disables it.
    theLuckyButton()->setEnabled(count > 0);
}

// Requests

void LuckyController::startLuckyDrawCountRequest()
{
    // The success handler hides this HUD; on failure an error message is shown for the screen.
    HUD::showProgress(this);
    auto *api = new LuckyDrawCountForMeApi;
    api->startRequestWithCompletionBlockWithSuccess(
        [this](KXBaseRequest *, const QJsonObject &responseObject) {
            HUD::hideHud(this);
            const LuckyDrawCountForMeModel model(responseObject);
            // A reply that fails isValid is treated as no data: placeholder texts and a disabled
            // button.
            updateInfoWithModel(model.isValid() ? &model : nullptr);
        },
        [this](KXBaseRequest *, const QString &message) { HUD::showErrorMessage(this, message); }, this);
}

void LuckyController::theLuckyButtonDidOnclick()
{
    startLuckyDrawAddRequest();
}

void LuckyController::startLuckyDrawAddRequest()
{
    HUD::showProgress(this);
    // This request is started without a context object, so the handlers check this guarded pointer
    // before touching the screen.
    QPointer<LuckyController> screen(this);
    const std::shared_ptr<Member> drawer = MemberManager::shareInstance()->member();
    // The member is read at tap time; the reply compares this id with the member signed in when it
    // arrives.
    const QString memberId = drawer ? drawer->memberId : QString();
    auto *api = new LuckyDrawAddApi;
    // The draw counts also when the member has left the screen: the ticket total is written then too.
    api->startRequestWithCompletionBlockWithSuccess(
        [screen, memberId](KXBaseRequest *, const QJsonObject &responseObject) {
            const LuckyDrawAddModel model(responseObject);
            if (screen) {
                HUD::hideHud(screen.data());
                // Takes the remaining chances from the reply, which can disable the button.
                screen->updateOpportunity(model.luckydrawCount);
                (new HomeLuckyAlertView)->showAlertView(model.awards, model.prize);
            }
            // Without a "totalTickets" count the member keeps the stored one; a changed session gets nothing.
            const std::optional<int> total = Member::ticketCount(responseObject.value(QStringLiteral("totalTickets")));
            const std::shared_ptr<Member> member = MemberManager::shareInstance()->member();
            if (total && member && member->memberId == memberId) {
                member->tTicket = *total;
                qCDebug(lcHome) << "totalTickets" << *total;
            }
        },
        [screen](KXBaseRequest *, const QString &message) {
            if (screen)
                HUD::showErrorMessage(screen.data(), message);
        });
}

void LuckyController::rightbarButtonItemOnclick(QObject *sender)
{
    Q_UNUSED(sender);
    // Does nothing when the screen has no navigation controller.
    if (NavigationController *navigation = navigationController())
        navigation->pushViewController(new LuckyRecordListController, true);
}
