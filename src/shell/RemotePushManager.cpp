/*
 * Reads a push payload's text through RemoteNotificationModel::readPayload, then acts in a fixed
 * order: it plays the alert sound, sets the archive flag, and finally hands the model to one
 * handler chosen from the kRoutes table by its type. Each handler writes a MessageModel into one
 * of the store managers, or updates a stored flag, and then posts a named in-process notification.
 * The sound is throttled through a time kept in user defaults. The member refresh keeps its
 * in-flight state in m_refreshing, and OutcomeOwner decides whether a late reply may still replace
 * the member.
 */
#include "RemotePushManager.h"

#include "ArchiveControllerHelper.h"
#include "RemoteNotificationModel.h"
#include "ShellLogging.h"

#include "platform/Clock.h"
#include "platform/NotificationCenter.h"
#include "platform/SoundPlayer.h"
#include "platform/UserDefaults.h"
#include "session/MemberDetailGetApi.h"
#include "session/MemberDetailGetModel.h"
#include "session/MemberManager.h"
#include "session/OutcomeOwner.h"
#include "store/GainOrderMessageManager.h"
#include "store/HomeMessageManager.h"
#include "store/MessageModel.h"
#include "store/PayOrderMessageManager.h"
#include "store/TakeOverOrderMessageManager.h"
#include "ui/HUD.h"

#include <array>
#include <limits>

namespace {

// Dropped has a table entry but no handler, so a payload of that type (only 23) gets the sound and
// archive steps and nothing else.
enum class Route { Other, PayAndGain, TakeOver, Home, Dropped };

struct TypeRoute
{
    Route route;
    bool silentWhenOffline;
};

// Push types 0 to 26: where each goes and whether an offline one comes without a sound.
constexpr std::array<TypeRoute, RemotePushManager::kMaxType + 1> kRoutes = {{
    {Route::Other, true},       // 0 payout pairing
    {Route::PayAndGain, true},  // 1 order event
    {Route::Other, true},       // 2 forced logout
    {Route::PayAndGain, true},  // 3 order chat message
    {Route::Other, true},       // 4 nothing
    {Route::Home, false},       // 5 honour roll
    {Route::PayAndGain, false}, // 6
    {Route::PayAndGain, false}, // 7
    {Route::TakeOver, false},   // 8
    {Route::TakeOver, true},    // 9 takeover chat message
    {Route::TakeOver, false},   // 10
    {Route::TakeOver, false},   // 11
    {Route::Home, false},       // 12 news
    {Route::Home, false},       // 13 customer service
    {Route::Home, false},       // 14 lucky draw
    {Route::Home, false},       // 15 free market
    {Route::Other, false},      // 16 wallet and ticket values changed
    {Route::Other, false},      // 17 harvest pairing
    {Route::PayAndGain, false}, // 18
    {Route::PayAndGain, false}, // 19
    {Route::PayAndGain, false}, // 20
    {Route::Other, false},      // 21 new evaluation
    {Route::Other, false},      // 22 nothing
    {Route::Dropped, false},    // 23
    {Route::TakeOver, false},   // 24
    {Route::TakeOver, false},   // 25
    {Route::TakeOver, true},    // 26
}};

// Guards every kRoutes index: readPayload can yield any type up to the 32-bit maximum, such as 27
// or 2147483647, and those must not reach the table.
bool isKnownType(int type)
{
    return type >= 0 && type <= RemotePushManager::kMaxType;
}

// Reads through theBody(), so a payload without a usable body still gives a message, with the
// member and father order taken from the empty Body.
MessageModel messageFromPayload(const RemoteNotificationModel &model)
{
    const Body &body = model.theBody();
    MessageModel message;
    message.setTheMemberId(body.sourceMemberId);
    message.setTheMessageType(model.theAssociatedType);
    message.setTheFatherOrderId(body.orderTableId);
    message.setTheChildOrderId(model.theAssociatedId);
    return message;
}

// The whole-number value of a stored text, read like a leading integer: blanks, an
// optional sign, digits up to the first other character; nothing readable gives 0.
qint64 leadingInteger(const QString &text)
{
    // The stored time is written as "%f", so "1700000000.500000" reads as 1700000000; "  -5x"
    // reads as -5, and "" or "abc" read as 0.
    qsizetype i = 0;
    while (i < text.size() && text.at(i).isSpace())
        ++i;
    bool negative = false;
    if (i < text.size() && (text.at(i) == QLatin1Char('-') || text.at(i) == QLatin1Char('+'))) {
        negative = text.at(i) == QLatin1Char('-');
        ++i;
    }
    qint64 value = 0;
    for (; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            break;
        const int digit = c.unicode() - '0';
        // Stops before value * 10 + digit could pass the qint64 maximum and clamps instead of
        // wrapping: twenty nines give the maximum, or the minimum when a '-' came first.
        if (value > (std::numeric_limits<qint64>::max() - digit) / 10)
            return negative ? std::numeric_limits<qint64>::min() : std::numeric_limits<qint64>::max();
        value = value * 10 + digit;
    }
    return negative ? -value : value;
}

} // namespace

RemotePushManager *RemotePushManager::shareInstance()
{
    // Created on the first call and never deleted; the callbacks in
    // handleMoneyAndTickesValueChanged capture this pointer.
    static RemotePushManager *instance = new RemotePushManager;
    return instance;
}

bool RemotePushManager::isSilentWhenOffline(int type)
{
    return isKnownType(type) && kRoutes[std::size_t(type)].silentWhenOffline;
}

void RemotePushManager::handleRemotePushMessage(const QString &message, bool offLine)
{
    RemoteNotificationModel model;
    // readPayload resets model first; the two unreadable readings still fall through, so their
    // payload gets the sound and archive steps but is never routed.
    const RemoteNotificationModel::Reading reading = RemoteNotificationModel::readPayload(message, model);
    switch (reading) {
    case RemoteNotificationModel::Reading::NotJson:
        qCInfo(lcShell) << "push payload dropped: not JSON";
        return;
    case RemoteNotificationModel::Reading::NotAnObject:
        qCInfo(lcShell) << "push payload dropped: not a JSON object";
        return;
    case RemoteNotificationModel::Reading::UnreadableType:
        qCInfo(lcShell) << "push payload with an unreadable type: not routed";
        break;
    case RemoteNotificationModel::Reading::UnreadableOrderSide:
        qCInfo(lcShell) << "push payload with an unreadable order side: not routed";
        break;
    case RemoteNotificationModel::Reading::Routable:
        break;
    }
    // A type that is no plain whole number (2.0, -1, " 2 ", true) routes nowhere, whatever it
    // rounds to; like a type outside the table, it asks for the sound even offline.
    const bool routable = reading == RemoteNotificationModel::Reading::Routable;
    const int type = model.theAssociatedType;
    // Skips the sound only when all three hold: type 1 offline and routable is silent, while type
    // 5 offline, type 27 offline, or an unreadable type offline all ask for the sound.
    if (!(offLine && routable && isSilentWhenOffline(type)))
        playMessageReceivedSound();

    // Runs before routing and regardless of it, since the body's fields are mapped even when the
    // type or order side is unreadable.
    if (model.theBody().isInArchivesManage)
        handleArchiveRemoteMessage(model);

    if (!routable || !isKnownType(type))
        return;
    switch (kRoutes[std::size_t(type)].route) {
    case Route::PayAndGain:
        handlePayAndGainOrderMessage(model);
        break;
    case Route::TakeOver:
        handleTakeOverOrderMessage(model);
        break;
    case Route::Home:
        handleHomeMessage(model);
        break;
    case Route::Other:
        handleOtherOrderMessage(model);
        break;
    // Reached only for type 23.
    case Route::Dropped:
        break;
    }
}

void RemotePushManager::handleArchiveRemoteMessage(const RemoteNotificationModel &)
{
    ArchiveControllerHelper::saveArchiveMessageTag();
    postNotificationWithName(QLatin1String(kArchive));
}

void RemotePushManager::handleLogoutRemoteMessage(const RemoteNotificationModel &)
{
    postNotificationWithName(QLatin1String(kLogout));
}

void RemotePushManager::handlePayAndGainOrderMessage(const RemoteNotificationModel &model)
{
    const MessageModel message = messageFromPayload(model);
    // A missing body, a null "orderType" or an orderType of 0 all read as 0, so they go to the
    // gain store; any other side goes to the pay store.
    if (model.theBody().orderType != 0)
        PayOrderMessageManager::shareInstance()->insertCacheMessage(message);
    else
        GainOrderMessageManager::shareInstance()->insertCacheMessage(message);
    postNotificationWithName(QLatin1String(kPayAndGain));
}

void RemotePushManager::handleTakeOverOrderMessage(const RemoteNotificationModel &model)
{
    TakeOverOrderMessageManager::shareInstance()->insertMessage(messageFromPayload(model));
    postNotificationWithName(QLatin1String(kTakeOver));
}

void RemotePushManager::handleHomeMessage(const RemoteNotificationModel &model)
{
    HomeMessageManager::shareInstance()->insertMessage(messageFromPayload(model));
    postNotificationWithName(QLatin1String(kHome));
}

void RemotePushManager::handleOtherOrderMessage(const RemoteNotificationModel &model)
{
    // The Other route covers types 0, 2, 4, 16, 17, 21 and 22; 4 and 22 end in the default and do
    // nothing.
    switch (model.theAssociatedType) {
    case 0:
        postNotificationWithName(QLatin1String(kPayPairedSuccess));
        break;
    case 2:
        handleLogoutRemoteMessage(model);
        break;
    case 16:
        handleMoneyAndTickesValueChanged(model);
        break;
    case 17:
        postNotificationWithName(QLatin1String(kGainPairedSuccess));
        break;
    case 21:
        handleEvaluationValueChanged(model);
        break;
    default:
        break;
    }
}

void RemotePushManager::handleEvaluationValueChanged(const RemoteNotificationModel &)
{
    ArchiveControllerHelper::saveEvaluationMessageTag();
    postNotificationWithName(QLatin1String(kEvaluation));
}

void RemotePushManager::handleMoneyAndTickesValueChanged(const RemoteNotificationModel &)
{
    const std::shared_ptr<Member> member = MemberManager::shareInstance()->member();
    // A push that arrives while a refresh is running is dropped, not queued; with no logged-in
    // member nothing is requested.
    if (!member || m_refreshing)
        return;
    m_refreshing = true;
    // The reply may come after a logout or a login of someone else: it then belongs to
    // nobody on screen and must not bring the old member back.
    const OutcomeOwner owner = OutcomeOwner::current();

    auto *api = new MemberDetailGetApi;
    api->startRequestWithCompletionBlockWithSuccess(
        [this, owner](KXBaseRequest *, const QJsonObject &reply) {
            // Cleared first in both the success and failure callbacks, so the next type-16 push
            // can start a new refresh whatever the reply holds.
            m_refreshing = false;
            // Whether the reply's member replaces the current one, is dropped for a changed
            // session, or is rejected as another member's record is decided by the owner captured
            // before the request.
            switch (owner.replaceMember(MemberDetailGetModel(reply).member)) {
            case OutcomeOwner::Replacement::Replaced:
                postNotificationWithName(QLatin1String(kValueChanged));
                break;
            case OutcomeOwner::Replacement::SessionChanged:
                qCInfo(lcShell) << "member refresh dropped: the session changed meanwhile";
                break;
            case OutcomeOwner::Replacement::NotTheMember:
                HUD::showErrorMessageOnKeyWindow(QStringLiteral("数据错误"));
                break;
            }
        },
        [this](KXBaseRequest *, const QString &) { m_refreshing = false; }, this);
}

void RemotePushManager::postNotificationWithName(const QString &name)
{
    NotificationCenter::defaultCenter().postNotificationName(name);
}

void RemotePushManager::playMessageReceivedSound()
{
    UserDefaults &defaults = UserDefaults::standardUserDefaults();
    const QString key = QLatin1String(kAlertSoundKey);
    // Only whole seconds of the stored time count: stored "100.900000" and now 104.95 give 4.95
    // and no sound, while now 105.5 gives 5.5 and the sound plays; an unreadable stored text reads
    // as 0, so the sound plays.
    const qint64 last = leadingInteger(defaults.stringForKey(key));
    const double now = Clock::timeIntervalSince1970();
    if (now - double(last) < kSoundInterval)
        return;
    // Written before playing, so the next five seconds are counted from this attempt.
    defaults.setObject(QString::asprintf("%f", now), key);
    playAlertSound();
}

void RemotePushManager::playAlertSound()
{
    SoundPlayer *player = SoundPlayer::sharedPlayer();
    const QString bundle = player->resourceBundle();
    // Switches the shared player to the Qt resource root only for this one sound and restores its
    // previous bundle afterwards, so other users of the player keep theirs.
    player->setResourceBundle(QStringLiteral(":"));
    player->playAlertSound(QLatin1String(kSoundName), QLatin1String(kSoundType));
    player->setResourceBundle(bundle);
}
