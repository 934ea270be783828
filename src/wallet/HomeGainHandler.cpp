/*
 * Runs a harvest as a chain of callbacks. startGainOperationBegin stores the three blocks, and
 * startOperation picks the P wallet if it can harvest, else G, else fails at once. Confirming the
 * amount sheet checks the amount against the current balance. Confirming the password sheet then
 * calls begin and starts a one-shot timer that sends the P or G request when it fires. succeedWith
 * and failWith clear all blocks before calling, so a run reports at most one result.
 */
#include "HomeGainHandler.h"

#include "BottomGainManager.h"
#include "WalletApplicationRules.h"
#include "WalletHarvestGAddApi.h"
#include "WalletHarvestGAddModel.h"
#include "WalletHarvestPAddApi.h"
#include "WalletHarvestPAddModel.h"
#include "WalletLogging.h"

#include "network/MarloValueTransformer.h"
#include "platform/Diagnostics.h"
#include "platform/Timer.h"
#include "session/MemberManager.h"
#include <QWidget> // BottomPassManager.h needs it complete
#include "ui/BottomPassManager.h"

#include <cmath>

using namespace WalletApplicationRules;

HomeGainHandler::HomeGainHandler(QObject *parent)
    : QObject(parent)
{
}

HomeGainHandler::~HomeGainHandler()
{
    qCDebug(lcDiagnostics) << "HomeGainHandler dealloc";
}

std::shared_ptr<Member> HomeGainHandler::theMember() const
{
    return MemberManager::shareInstance()->member();
}

void HomeGainHandler::startGainOperationBegin(BeginBlock begin, MessageBlock success, MessageBlock failed)
{
    m_theBeginBlock = std::move(begin);
    m_theSuccessBlock = std::move(success);
    m_theFailedBlock = std::move(failed);
    startOperation();
}

void HomeGainHandler::startOperation()
{
    const std::shared_ptr<Member> member = theMember();
    // A missing member counts as empty wallets, so the check below fails.
    const double p = member ? member->pWallet : 0;
    const double g = member ? member->gWallet : 0;
    // P wins when both wallets qualify, and the sheet opens on it.
    const bool fromP = walletCanHarvest(kWalletP, p);
    if (!fromP && !walletCanHarvest(kWalletG, g)) {
        failWith(QStringLiteral("钱包金额不足"));
        return;
    }
    // Held in a QPointer, so theGainManager reads null once the manager is destroyed.
    m_theGainManager = new BottomGainManager(this);
    QPointer<HomeGainHandler> self(this);
    m_theGainManager->showGainToolView(fromP ? kWalletP : kWalletG, [self](int money, uint walletType) {
        if (self)
            self->theGainOperationDidConfirmWithMoney(money, walletType);
    });
}

void HomeGainHandler::theGainOperationDidConfirmWithMoney(int money, uint walletType)
{
    // The sheet is closed before validation, so a refused amount does not leave it open.
    if (m_theGainManager)
        m_theGainManager->hideContentViewAnnimated(false);
    const std::shared_ptr<Member> member = theMember();
    double balance = 0;
    if (member && walletType == kWalletP)
        balance = member->pWallet;
    else if (member && walletType == kWalletG)
        balance = member->gWallet;
    if (!harvestAmountAccepted(money, walletType, balance)) {
        failWith(QStringLiteral("请输入正确的收获数额"));
        return;
    }
    m_thePassManager = new BottomPassManager(this);
    QPointer<HomeGainHandler> self(this);
    m_thePassManager->showPassToolView([self, money, walletType](const QString &text) {
        if (self)
            self->passwordDidConfirm(money, walletType, text);
    });
}

void HomeGainHandler::passwordDidConfirm(int money, uint walletType, const QString &password)
{
    // begin may destroy the handler, so self is checked before this is used again.
    QPointer<HomeGainHandler> self(this);
    // A copy is called, so begin can clear or replace the stored block without destroying the one
    // that is running.
    if (const BeginBlock begin = m_theBeginBlock)
        begin();
    if (!self)
        return;
    // Owned by the handler: a handler released meanwhile sends nothing.
    m_theWaitTimer = Timer::scheduledTimer(
        kRequestDelayMs, this,
        [this, money, walletType, password] {
            if (walletType == kWalletP)
                startGainOperationRequestFromPWithMoney(money, password);
            else
                startGainOperationRequestFromGWithMoney(money, password);
        },
        false);
}

std::shared_ptr<Member> HomeGainHandler::memberForRequest()
{
    // The fired one-shot timer is released and the pointer cleared, so theWaitTimer reads null
    // once the wait is over.
    if (m_theWaitTimer) {
        m_theWaitTimer->deleteLater();
        m_theWaitTimer = nullptr;
    }
    std::shared_ptr<Member> member = theMember();
    if (!member) {
        // The session ended during the wait.
        qCDebug(lcWallet) << "harvest application dropped: no member logged in";
        // The blocks are dropped without calling failed, so a lost session reports nothing.
        clearBlocks();
    }
    return member;
}

void HomeGainHandler::startGainOperationRequestFromPWithMoney(int money, const QString &password)
{
    const std::shared_ptr<Member> member = memberForRequest();
    if (!member)
        return;
    // The id is captured so the reply can tell whether the same member is still logged in.
    const QString memberId = member->memberId;
    auto *api = new WalletHarvestPAddApi(money, password);
    api->startRequestWithCompletionBlockWithSuccess(
        [this, memberId](KXBaseRequest *, const QJsonObject &responseObject) {
            const WalletHarvestPAddModel model(responseObject);
            // A reply without a balance leaves the record's; a late one after a change of
            // session writes to no member.
            const std::optional<double> balance =
                MarloValueTransformer::doubleFromValue(responseObject.value(QStringLiteral("pWallet")));
            const std::shared_ptr<Member> current = theMember();
            // A NaN or infinite value is not written. The balance is written before success runs,
            // so the success block sees the new balance.
            if (balance && std::isfinite(*balance) && current && current->memberId == memberId)
                current->pWallet = *balance;
            succeedWith(model.info);
        },
        [this](KXBaseRequest *, const QString &message) { failWith(message); }, this);
}

void HomeGainHandler::startGainOperationRequestFromGWithMoney(int money, const QString &password)
{
    const std::shared_ptr<Member> member = memberForRequest();
    if (!member)
        return;
    const QString memberId = member->memberId;
    auto *api = new WalletHarvestGAddApi(money, password);
    api->startRequestWithCompletionBlockWithSuccess(
        [this, memberId](KXBaseRequest *, const QJsonObject &responseObject) {
            const WalletHarvestGAddModel model(responseObject);
            const std::optional<double> balance =
                MarloValueTransformer::doubleFromValue(responseObject.value(QStringLiteral("gWallet")));
            const std::shared_ptr<Member> current = theMember();
            // The same rule as the P reply, applied to the G balance.
            if (balance && std::isfinite(*balance) && current && current->memberId == memberId)
                current->gWallet = *balance;
            succeedWith(model.info);
        },
        [this](KXBaseRequest *, const QString &message) { failWith(message); }, this);
}

void HomeGainHandler::succeedWith(const QString &info)
{
    // Copied out before clearBlocks, so the block survives the reset. A new run it starts keeps
    // its own blocks.
    const MessageBlock success = m_theSuccessBlock;
    clearBlocks();
    if (success)
        success(info);
}

void HomeGainHandler::failWith(const QString &message)
{
    const MessageBlock failed = m_theFailedBlock;
    clearBlocks();
    if (failed)
        failed(message);
}

// Emptying all three makes hasBlocks false, which marks the run as finished.
void HomeGainHandler::clearBlocks()
{
    m_theBeginBlock = nullptr;
    m_theSuccessBlock = nullptr;
    m_theFailedBlock = nullptr;
}

BottomGainManager *HomeGainHandler::theGainManager() const
{
    return m_theGainManager;
}

BottomPassManager *HomeGainHandler::thePassManager() const
{
    return m_thePassManager;
}

Timer *HomeGainHandler::theWaitTimer() const
{
    return m_theWaitTimer;
}
