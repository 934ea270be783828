#pragma once

#include "platform/CollectionView.h"
#include "platform/ScrollView.h"
#include "platform/ViewController.h"

#include <QDateTime>
#include <QPointer>
#include <memory>

class CMDateModel;
class CheckInHistoryAddModel;
class CheckInHistoryListForMeModel;
class ImageButton;
class QLabel;
class SignInHeaderView;

// The daily check-in: the month with the member's check-ins, the check-in button, the
// monthly reward button and the rules. The server keeps the state; the screen shows it,
// checks in, takes the reward and adds the reward's tickets to the member in memory.
class SignInVC final : public ViewController, public CollectionViewDataSource, public CollectionViewDelegate
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(SignInVC)
public:
    static constexpr const char *kCarCellIdentifier = "kCarCellIdentifier";

    explicit SignInVC(QObject *parent = nullptr);
    ~SignInVC() override;

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewDidAppear(bool animated) override;

    void loadCalendarData();
    void requesSignInHistoryList();
    void handleSignInHistoryList(const CheckInHistoryListForMeModel &model);
    void signInCurrentDateOnClick();
    void handleSignInResult(const CheckInHistoryAddModel &model);
    void receiveSharecouponsOnClick();

    // Replaces the day list with the month of the reference date (titles, padding days
    // of the neighbouring months, the month's days with its check-ins marked).
    void getCurrentMonthInfomation(const QDateTime &date, const QStringList &signInDays);

    // Entries of a month: the title row, then whole weeks. Weekdays count from Sunday.
    struct Month
    {
        QList<std::shared_ptr<CMDateModel>> entries;
        std::shared_ptr<CMDateModel> current;
    };
    static Month buildMonth(const QDateTime &date, const QStringList &signInDays);
    // Sunday 1 … Saturday 7, whatever the locale's first weekday.
    static int weekdayFromSunday(const QDate &date);
    // R × (S + 2) + 2 for R rows of the day list.
    static int calendarHeightForEntries(qsizetype entries);

    QList<std::shared_ptr<CMDateModel>> dateSource() const { return m_dateSource; }
    std::shared_ptr<CMDateModel> currentDateModel() const { return m_currentDateModel; }

    SignInHeaderView *headerView();
    CollectionView *calendarCollectionView();
    ImageButton *signInButton();
    ImageButton *receiveButton();
    QLabel *theExplainLabel();
    QLabel *theRuleLabel();

    // CollectionViewDataSource
    qint64 numberOfItemsInSection(CollectionView *collectionView, qint64 section) override;
    CollectionViewCell *cellForItemAtIndexPath(CollectionView *collectionView, const IndexPath &indexPath) override;

protected:
    void viewDidLayoutSubviews() override;

private:
    void initialViews();
    void layoutViews();
    void reloadCalendar(bool applyHeight);
    void updateReceiveButton(int isCanGet);
    void updateExplain(int needed, int tickets);
    static void setTakesTouches(QWidget *button, bool takes);
    // The list failed: whether the member has checked in today is unknown.
    void signInStateUnknown();

    QList<std::shared_ptr<CMDateModel>> m_dateSource;
    std::shared_ptr<CMDateModel> m_currentDateModel;
    int m_calendarHeight = 0;

    QPointer<QLabel> m_backgroundView;
    QPointer<SignInHeaderView> m_headerView;
    QPointer<ScrollView> m_scrollView;
    QPointer<QWidget> m_columnView;
    QPointer<CollectionView> m_calendarCollectionView;
    QPointer<ImageButton> m_signInButton;
    QPointer<ImageButton> m_receiveButton;
    QPointer<QLabel> m_ruleTitleLabel;
    QPointer<QLabel> m_theExplainLabel;
    QPointer<QLabel> m_theRuleLabel;
};
