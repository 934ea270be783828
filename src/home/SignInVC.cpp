/*
 * Runs the daily check-in screen. On load it fills the calendar with the device's month and no
 * check-ins. On each appearance it asks the server for the member's check-ins, rebuilds the month
 * around the server's date, and updates the header, the buttons and the explanation. The calendar
 * reads m_dateSource, a flat list of seven weekday titles followed by padded weeks of days, and
 * m_currentDateModel points at today's entry in that same list. The check-in and reward buttons
 * send their own requests, and the replies set the button states. Views come from lazy getters,
 * and layoutViews stacks them in a scroll view below a fixed header.
 */
#include "SignInVC.h"

#include "CMCalendarCollectionCell.h"
#include "CMCalendarFlowLayout.h"
#include "CMDateModel.h"
#include "CheckInHistoryAddAPI.h"
#include "CheckInHistoryAddModel.h"
#include "CheckInHistoryListForMeAPI.h"
#include "CheckInHistoryListForMeModel.h"
#include "CheckInRewardGetAPI.h"
#include "CheckInRewardGetModel.h"
#include "HomeStyle.h"
#include "ReceiveSuccessAlertView.h"
#include "SignInHeaderView.h"

#include "extensions/CMCalendar.h"
#include "extensions/KXNumber.h"
#include "extensions/NavigationCategories.h"
#include "login/ImageButton.h"
#include "platform/Clock.h"
#include "platform/Diagnostics.h"
#include "platform/Images.h"
#include "platform/NavigationController.h"
#include "platform/Screen.h"
#include "session/MemberManager.h"
#include "ui/HUD.h"
#include "platform/ScrollView.h"

#include <QLabel>

#include <algorithm>
#include <limits>

namespace {
const QColor kRuleBlue(59, 173, 252);
// Sunday comes first, matching weekdayFromSunday's numbering (Sunday 1), so the title row and the
// padded day entries share columns.
const char16_t *const kWeekdayTitles[] = {u"日", u"一", u"二", u"三", u"四", u"五", u"六"};
constexpr int kButtonWidth = 200;
constexpr int kButtonHeight = 39;

// A day list that is present but no list makes the reply unusable.
bool malformed(const QJsonObject &reply, const Marlo &model)
{
    const QJsonValue days = reply.value(QStringLiteral("checkInHistoryList"));
    // A missing or null day list passes and leaves the month with no check-ins. A list of any
    // other JSON type fails, and so does a model whose isValid is false.
    return !model.isValid() || !(days.isUndefined() || days.isNull() || days.isArray());
}

// monthBF marks where an entry belongs, as buildMonth passes it: 0 for the title row and the
// previous month's padding, 1 for the month's own days, 2 for the next month's padding.
std::shared_ptr<CMDateModel> entry(const QString &text, quint64 monthBF)
{
    auto model = std::make_shared<CMDateModel>();
    model->theDay = text;
    model->monthBF = monthBF;
    return model;
}
} // namespace

SignInVC::SignInVC(QObject *parent)
    : ViewController(parent)
{
}

SignInVC::~SignInVC() = default;

void SignInVC::viewDidLoad()
{
    ViewController::viewDidLoad();
    HomeStyle::setBackgroundColor(view(), HomeStyle::kPageBackground);
    setAutomaticallyAdjustsScrollViewInsets(false);
    setCustomTitle(this, QStringLiteral("每日来签到，签到就赚到"));
    // Views are built before the calendar data because reloadCalendar lays out through
    // layoutViews, which returns early while m_columnView does not exist.
    initialViews();
    loadCalendarData();
    // Until the history reply says otherwise, the button shows its selected image and ignores
    // touches, so no check-in can be sent before the state is known.
    signInButton()->setSelected(true);
    setTakesTouches(signInButton(), false);
    // The progress stays up until the history reply hides it or an error message takes its place.
    HUD::showProgress(this);
}

void SignInVC::viewWillAppear(bool animated)
{
    ViewController::viewWillAppear(animated);
    if (NavigationController *navigation = navigationController())
        navigation->setNavigationBarHidden(false, true);
    Screen::mainScreen()->setStatusBarStyle(Screen::StatusBarStyle::Default, true);
}

void SignInVC::viewDidAppear(bool animated)
{
    ViewController::viewDidAppear(animated);
    // Requested on every appearance, not just the first, so returning to the screen shows the
    // server's current state.
    requesSignInHistoryList();
}

// Views

SignInHeaderView *SignInVC::headerView()
{
    // Created without a parent; initialViews moves it onto view(), and every later call returns
    // the same widget.
    if (!m_headerView)
        m_headerView = new SignInHeaderView;
    return m_headerView;
}

CollectionView *SignInVC::calendarCollectionView()
{
    if (!m_calendarCollectionView) {
        const int w = Screen::mainScreen()->width();
        const double side = CMCalendarFlowLayout::itemSide();
        auto *collection = new CollectionView;
        collection->setObjectName(QStringLiteral("calendarCollectionView"));
        // The starting height is for six rows: with a 40-point side it is 6 × 40 + 14 = 254. The
        // first reloadCalendar replaces it with calendarHeightForEntries.
        collection->setGeometry(0, 0, w - 30, qRound(6 * side + 14));
        CMCalendarFlowLayout().applyTo(collection);
        collection->setScrollEnabled(false);
        collection->setBackgroundColor(Qt::transparent);
        collection->setAllowsSelection(false);
        // This identifier must match the one cellForItemAtIndexPath dequeues with.
        collection->registerClass<CMCalendarCollectionCell>(QLatin1String(kCarCellIdentifier));
        collection->setDataSource(this);
        collection->setDelegate(this);
        // Stored so that layoutViews has a calendar height even before the first reload.
        m_calendarHeight = qRound(6 * side + 14);
        m_calendarCollectionView = collection;
    }
    return m_calendarCollectionView;
}

ImageButton *SignInVC::signInButton()
{
    if (!m_signInButton) {
        m_signInButton = new ImageButton;
        m_signInButton->setObjectName(QStringLiteral("signInButton"));
        m_signInButton->setImage(Images::named(QStringLiteral("home_signin_normal")));
        // The history and check-in handlers select the button once today is checked in, so the
        // selected image stands for "done".
        m_signInButton->setSelectedImage(Images::named(QStringLiteral("home_signin_pressed")));
        connect(m_signInButton, &ImageButton::clicked, this, &SignInVC::signInCurrentDateOnClick);
    }
    return m_signInButton;
}

ImageButton *SignInVC::receiveButton()
{
    if (!m_receiveButton) {
        m_receiveButton = new ImageButton;
        m_receiveButton->setObjectName(QStringLiteral("receiveButton"));
        // Starts with the unavailable image. updateReceiveButton switches to the award image when
        // a reply allows taking the reward, and selects the button once it is taken.
        m_receiveButton->setImage(Images::named(QStringLiteral("home_signin_disable")));
        m_receiveButton->setSelectedImage(Images::named(QStringLiteral("home_getaward_pressed")));
        connect(m_receiveButton, &ImageButton::clicked, this, &SignInVC::receiveSharecouponsOnClick);
    }
    return m_receiveButton;
}

QLabel *SignInVC::theExplainLabel()
{
    if (!m_theExplainLabel) {
        m_theExplainLabel = HomeStyle::plainLabel(nullptr, HomeStyle::systemFont(13), kRuleBlue, Qt::AlignCenter,
                                                  QStringLiteral("theExplainLabel"));
        // The zeros stay until updateExplain writes the counts from a reply.
        m_theExplainLabel->setText(QStringLiteral("一个月内累计签到0次，即可获得分享劵0张"));
    }
    return m_theExplainLabel;
}

QLabel *SignInVC::theRuleLabel()
{
    if (!m_theRuleLabel) {
        m_theRuleLabel = HomeStyle::plainLabel(nullptr, HomeStyle::systemFont(13), kRuleBlue, Qt::AlignCenter,
                                               QStringLiteral("theRuleLabel"));
        m_theRuleLabel->setText(QStringLiteral("本次活动和奖品与Apple Inc.无关"));
    }
    return m_theRuleLabel;
}

void SignInVC::initialViews()
{
    const QSize screen = Screen::mainScreen()->size();
    // "home_signin_bg_750x1334" on a 375 × 667 screen; three times the size past 750.
    const int scale = screen.width() * 2 > 750 ? 3 : 2;
    // Past 750 the scale becomes 3: a 414 × 736 screen asks for home_signin_bg_1242x2208.
    const QString background = QStringLiteral("home_signin_bg_%1x%2")
                                   .arg(kx_formatFixed(screen.width() * scale, 0),
                                        kx_formatFixed(screen.height() * scale, 0));
    m_backgroundView = HomeStyle::imageView(view(), background, QStringLiteral("backgroundView"));

    m_scrollView = new ScrollView(view());
    m_scrollView->setObjectName(QStringLiteral("signInScrollView"));
    m_scrollView->setFrameShape(QFrame::NoFrame);
    m_scrollView->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_scrollView->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // The scroll area does not resize the column; layoutViews sets its height, and the area
    // scrolls when that height exceeds the space below the header.
    m_scrollView->setWidgetResizable(false);
    m_scrollView->setStyleSheet(QStringLiteral("QScrollArea{background:transparent}"));
    m_scrollView->viewport()->setAutoFillBackground(false);

    m_columnView = new QWidget;
    m_columnView->setObjectName(QStringLiteral("signInColumnView"));
    m_columnView->setAutoFillBackground(false);
    // The getters create these widgets without a parent, so they are moved into the column here.
    calendarCollectionView()->setParent(m_columnView);
    signInButton()->setParent(m_columnView);
    receiveButton()->setParent(m_columnView);
    m_ruleTitleLabel = HomeStyle::plainLabel(m_columnView, HomeStyle::systemFont(15), kRuleBlue, Qt::AlignCenter,
                                             QStringLiteral("ruleTitleLabel"));
    m_ruleTitleLabel->setText(QStringLiteral("签到规则:"));
    theExplainLabel()->setParent(m_columnView);
    theRuleLabel()->setParent(m_columnView);
    m_scrollView->setWidget(m_columnView);
    // The scroll area fills its widget by default; the background picture shows through.
    m_columnView->setAutoFillBackground(false);

    // The header sits on view(), outside the scroll area, so it stays fixed while the column
    // scrolls; raise keeps it above the background and the scroll view.
    headerView()->setParent(view());
    headerView()->raise();
    layoutViews();
}

void SignInVC::viewDidLayoutSubviews()
{
    ViewController::viewDidLayoutSubviews();
    layoutViews();
}

void SignInVC::layoutViews()
{
    // m_columnView appears only in initialViews, so calls from viewDidLayoutSubviews or
    // reloadCalendar before then do nothing.
    if (!m_columnView)
        return;
    const int w = Screen::mainScreen()->width();
    const QRect bounds = view()->rect();
    // The background spans the whole screen, whatever the view's size.
    m_backgroundView->setGeometry(Screen::mainScreen()->bounds());
    m_headerView->setGeometry(0, 0, w, SignInHeaderView::kHeight);
    // The scroll view fills the view below the header; qMax keeps its height at zero when the view
    // is shorter than the header.
    m_scrollView->setGeometry(0, SignInHeaderView::kHeight, bounds.width(),
                              qMax(0, bounds.height() - SignInHeaderView::kHeight));
    int top = 4;
    m_calendarCollectionView->setGeometry(15, top, w - 30, m_calendarHeight);
    top += m_calendarHeight + 18;
    // The buttons are centred: on a 375-point screen they start at (375 − 200) / 2 = 87.
    m_signInButton->setGeometry((w - kButtonWidth) / 2, top, kButtonWidth, kButtonHeight);
    top += kButtonHeight + 9;
    m_receiveButton->setGeometry((w - kButtonWidth) / 2, top, kButtonWidth, kButtonHeight);
    top += kButtonHeight + 18;
    m_ruleTitleLabel->setGeometry(0, top, w, 18);
    top += 18 + 10;
    m_theExplainLabel->setGeometry(0, top, w, 16);
    top += 16 + 10;
    m_theRuleLabel->setGeometry(0, top, w, 16);
    top += 16 + 15;
    // For calendar height H the column is H + 212 tall, since 4 + 18 + 39 + 9 + 39 + 18 + 18 + 10
    // + 16 + 10 + 16 + 15 = 212; H = 254 gives 466.
    m_columnView->resize(w, top);
}

void SignInVC::setTakesTouches(QWidget *button, bool takes)
{
    // The widget and its children stop receiving mouse events, which go to whatever lies beneath;
    // its image and selected state stay as they are.
    button->setAttribute(Qt::WA_TransparentForMouseEvents, !takes);
}

// The calendar

int SignInVC::weekdayFromSunday(const QDate &date)
{
    // QDate numbers Monday 1 to Sunday 7; % 7 turns Sunday into 0, so Sunday gives 1, Monday 2 and
    // Saturday 7.
    return date.dayOfWeek() % 7 + 1;
}

int SignInVC::calendarHeightForEntries(qsizetype entries)
{
    const double side = CMCalendarFlowLayout::itemSide();
    // The title row counts as a row, and integer division drops any partial week. For 42 entries
    // and a 40-point side: 6 × 42 + 2 = 254.
    return qRound(double(entries / 7) * (side + 2) + 2);
}

SignInVC::Month SignInVC::buildMonth(const QDateTime &date, const QStringList &signInDays)
{
    Month month;
    const int days = CMCalendar::numberOfDaysInCurrentMonth(date);
    const QDateTime first = CMCalendar::firstDayOfCurrentMonth(date);
    // An invalid first day is treated as Sunday, which adds no previous-month padding.
    const int firstWeekday = first.isValid() ? weekdayFromSunday(first.date()) : 1;

    for (const char16_t *title : kWeekdayTitles)
        month.entries << entry(QString::fromUtf16(title), 0);

    if (firstWeekday > 1) {
        const QDateTime previous = CMCalendar::previousFollowingMonthToCurrentDate(date, -1);
        const int previousDays = CMCalendar::numberOfDaysInCurrentMonth(previous);
        // Takes the last firstWeekday − 1 days of the previous month: a Wednesday start (4) after
        // a 30-day month adds 28, 29 and 30.
        for (int day = previousDays - firstWeekday + 2; day <= previousDays; ++day)
            month.entries << entry(QString::number(day), 0);
    } else {
        qCDebug(lcDiagnostics, "上月：日期信息无");
    }

    QList<int> signedDays;
    for (const QString &day : signInDays)
        signedDays << kx_intValue(day);
    const int today = CMCalendar::ordinalityDayInCurrentMonth(date);
    for (int day = 1; day <= days; ++day) {
        std::shared_ptr<CMDateModel> model = entry(QString::number(day), 1);
        model->isSign = signedDays.contains(day);
        // Only the month's own days can become current; month.current stays null if the date's
        // ordinal matches none of them.
        if (day == today) {
            model->isCurrentDay = true;
            month.current = model;
        }
        month.entries << model;
    }

    const int lastWeekday = weekdayFromSunday(CMCalendar::lastDayOfCurrentMonth(date).date());
    // A month ending on Saturday (7) needs no padding, and one ending on Friday (6) adds day 1. So
    // a 31-day month starting on a Wednesday gives 7 + 3 + 31 + 1 = 42 entries, which is six rows.
    if (lastWeekday < 7) {
        for (int day = 1; day <= 7 - lastWeekday; ++day)
            month.entries << entry(QString::number(day), 2);
    } else {
        qCDebug(lcDiagnostics, "下月：日期信息无");
    }
    return month;
}

void SignInVC::getCurrentMonthInfomation(const QDateTime &date, const QStringList &signInDays)
{
    // Built aside and swapped in whole, so the calendar never draws from a half-built list.
    Month month = buildMonth(date, signInDays);
    m_dateSource = std::move(month.entries);
    // m_currentDateModel shares its object with an entry of m_dateSource, so setting isSign on it
    // later changes what the calendar draws after a reload.
    m_currentDateModel = std::move(month.current);
}

void SignInVC::loadCalendarData()
{
    // Builds a month with no check-ins from the device's date, so the calendar shows before the
    // history arrives.
    getCurrentMonthInfomation(CMCalendar::zeroTimeOfCurrentDate(Clock::now()), {});
    reloadCalendar(true);
}

void SignInVC::reloadCalendar(bool applyHeight)
{
    // Only a rebuilt month can change the row count; a flag change such as a new check-in passes
    // false and keeps the height.
    if (applyHeight) {
        m_calendarHeight = calendarHeightForEntries(m_dateSource.size());
        layoutViews();
    }
    calendarCollectionView()->reloadData();
}

qint64 SignInVC::numberOfItemsInSection(CollectionView *, qint64)
{
    // Uses a single section; the section argument is ignored.
    return m_dateSource.size();
}

CollectionViewCell *SignInVC::cellForItemAtIndexPath(CollectionView *collectionView, const IndexPath &indexPath)
{
    auto *cell = collectionView->dequeueReusableCell<CMCalendarCollectionCell>(QLatin1String(kCarCellIdentifier),
                                                                               indexPath);
    // The first seven items are the title row; value() gives a null pointer for an index past the
    // list.
    cell->showContentValue(m_dateSource.value(indexPath.item()), indexPath.item() < 7);
    return cell;
}

// Requests

void SignInVC::requesSignInHistoryList()
{
    auto *api = new CheckInHistoryListForMeAPI;
    api->startRequestWithCompletionBlockWithSuccess(
        [this](KXBaseRequest *, const QJsonObject &responseObject) {
            const CheckInHistoryListForMeModel model(responseObject);
            // On a bad reply the month built so far stays, the button is left untouchable, and an
            // error message replaces the progress.
            if (malformed(responseObject, model)) {
                signInStateUnknown();
                HUD::showErrorMessage(this, QStringLiteral("数据错误"));
                return;
            }
            handleSignInHistoryList(model);
            HUD::hideHud(this);
        },
        [this](KXBaseRequest *, const QString &message) {
            signInStateUnknown();
            HUD::showErrorMessage(this, message);
        },
        this);
}

void SignInVC::signInStateUnknown()
{
    // Not "今日已签到", which the member may not have done; still no check-in from here.
    signInButton()->setSelected(false);
    setTakesTouches(signInButton(), false);
}

void SignInVC::handleSignInHistoryList(const CheckInHistoryListForMeModel &model)
{
    // A reply without a usable date shows the device's month.
    QDateTime reference;
    // All three date parts must be positive before the server's date is tried.
    if (model.theYear > 0 && model.theMonth > 0 && model.theDay > 0)
        reference = CMCalendar::getTheDateWithYear(model.theYear, model.theMonth, model.theDay);
    if (!reference.isValid())
        reference = CMCalendar::zeroTimeOfCurrentDate(Clock::now());
    getCurrentMonthInfomation(reference, model.checkInHistoryList);
    // The header gets the month's required count, the number of listed check-in days, the tickets
    // and the month.
    headerView()->updateContentValueWith(model.theCheckInTimesForMonth, int(model.checkInHistoryList.size()),
                                         model.theTicketCount, model.theMonth);
    reloadCalendar(true);
    // Either the server's flag or a check-in on today's entry counts as done. In that case the
    // button is selected and stops taking touches; otherwise it is unselected and touchable.
    const bool checked = model.isCheckedToday || (m_currentDateModel && m_currentDateModel->isSign);
    signInButton()->setSelected(checked);
    setTakesTouches(signInButton(), !checked);
    updateReceiveButton(model.isCanGet);
    updateExplain(model.theCheckInTimesForMonth, model.theTicketCount);
}

void SignInVC::signInCurrentDateOnClick()
{
    // A bad or failed reply only shows an error; the button and the calendar stay as they were.
    HUD::showProgress(this);
    auto *api = new CheckInHistoryAddAPI;
    api->startRequestWithCompletionBlockWithSuccess(
        [this](KXBaseRequest *, const QJsonObject &responseObject) {
            const CheckInHistoryAddModel model(responseObject);
            if (malformed(responseObject, model)) {
                HUD::showErrorMessage(this, QStringLiteral("数据错误"));
                return;
            }
            handleSignInResult(model);
            HUD::hideHud(this);
        },
        [this](KXBaseRequest *, const QString &message) { HUD::showErrorMessage(this, message); }, this);
}

void SignInVC::handleSignInResult(const CheckInHistoryAddModel &model)
{
    // Only a confirmed check-in locks the button and marks today's entry. Otherwise the button
    // stays touchable, so the member can try again.
    if (model.isCheckedToday) {
        signInButton()->setSelected(true);
        setTakesTouches(signInButton(), false);
        if (m_currentDateModel)
            m_currentDateModel->isSign = true;
    }
    updateReceiveButton(model.isCanGet);
    updateExplain(model.theCheckInTimesForMonth, model.theTicketCount);
    // Only today's flag changed, so the entries and the height stay the same and only the cells
    // redraw.
    reloadCalendar(false);
    headerView()->updateContentValueWith(model.theCheckInTimesForMonth, int(model.checkInHistoryList.size()),
                                         model.theTicketCount, model.theMonth);
}

void SignInVC::receiveSharecouponsOnClick()
{
    HUD::showProgress(this);
    // The screen may be gone when the reply arrives, so both callbacks check this pointer before
    // touching any view.
    QPointer<SignInVC> screen(this);
    const std::shared_ptr<Member> taker = MemberManager::shareInstance()->member();
    // The member's id is taken now, so the reply can tell whether the same member is still signed
    // in.
    const QString memberId = taker ? taker->memberId : QString();
    auto *api = new CheckInRewardGetAPI;
    // The reward counts also when the member has left the screen.
    api->startRequestWithCompletionBlockWithSuccess(
        [screen, memberId](KXBaseRequest *, const QJsonObject &responseObject) {
            const CheckInRewardGetModel model(responseObject);
            if (screen) {
                // The reward counts as taken: the button shows its selected image and stops taking
                // touches.
                screen->receiveButton()->setSelected(true);
                setTakesTouches(screen->receiveButton(), false);
            }
            // Saturating, and only for the member who took it.
            const std::shared_ptr<Member> member = MemberManager::shareInstance()->member();
            if (member && member->memberId == memberId) {
                // Added in 64 bits and then clamped to int, so 2147483640 + 10 becomes 2147483647.
                const qint64 sum = qint64(member->tTicket) + qint64(model.ticketCount);
                member->tTicket = int(std::clamp<qint64>(sum, std::numeric_limits<int>::min(),
                                                         std::numeric_limits<int>::max()));
            }
            if (screen) {
                // Hiding the progress and showing the alert happen only while the screen still
                // exists.
                HUD::hideHud(screen.data());
                (new ReceiveSuccessAlertView)->showAlertViewWithTicketCount(model.ticketCount);
            }
        },
        [screen](KXBaseRequest *, const QString &message) {
            if (screen)
                HUD::showErrorMessage(screen.data(), message);
        });
}

void SignInVC::updateReceiveButton(int isCanGet)
{
    ImageButton *button = receiveButton();
    // 0 keeps the current image and only stops touches; 1 shows the award image and takes touches;
    // 2 selects the button and locks it; any other value leaves it unchanged.
    switch (isCanGet) {
    case 0:
        setTakesTouches(button, false);
        break;
    case 1:
        button->setImage(Images::named(QStringLiteral("home_getaward_normal")));
        setTakesTouches(button, true);
        break;
    case 2:
        button->setSelected(true);
        setTakesTouches(button, false);
        break;
    default:
        break;
    }
}

void SignInVC::updateExplain(int needed, int tickets)
{
    // For example, needed 20 and tickets 3 fill the two numbers in that order.
    theExplainLabel()->setText(QStringLiteral("一个月内累计签到%1次，即可获得分享劵%2张").arg(needed).arg(tickets));
}
