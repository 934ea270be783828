/*
 * Runs a share application through a chain of callbacks: the stored blocks, a ticket check, the
 * pay amount sheet, the password sheet, begin, and then a one-shot timer that sends
 * WalletPayoutGAddApi. Each sheet callback reaches the handler through a QPointer, so a released
 * handler is skipped. succeedWith, failWith and clearBlocks empty the blocks, after which
 * hasBlocks reads false.
 */
#include "HomePayHandler.h"

#include "BottomPayManager.h"
#include "WalletApplicationRules.h"
#include "WalletLogging.h"
#include "WalletPayoutGAddApi.h"
#include "WalletPayoutGAddModel.h"

#include "platform/Diagnostics.h"
#include "platform/Timer.h"
#include "session/MemberManager.h"
#include <QWidget> // BottomPassManager.h needs it complete
#include "ui/BottomPassManager.h"


HomePayHandler::HomePayHandler(QObject *parent)
    : QObject(parent)
{
}

HomePayHandler::~HomePayHandler()
{
    qCDebug(lcDiagnostics) << "HomePayHandler dealloc";
}

std::shared_ptr<Member> HomePayHandler::theMember() const
{
    return MemberManager::shareInstance()->member();
}

void HomePayHandler::startPayOperationWithBlock(BeginBlock begin, MessageBlock success, MessageBlock failed)
{
    m_theBeginBlock = std::move(begin);
    m_theSuccessBlock = std::move(success);
    m_theFailedBlock = std::move(failed);
    startOperation();
}

void HomePayHandler::startOperation()
{
    const std::shared_ptr<Member> member = theMember();
    // No member, or a count of zero or less, fails before any sheet opens.
    if (!member || member->tTicket <= 0) {
        failWith(QStringLiteral("分享券不足"));
        return;
    }
    // Held in a QPointer, so thePayManager reads null once the manager is destroyed.
    m_thePayManager = new BottomPayManager(this);
    QPointer<HomePayHandler> self(this);
    m_thePayManager->showPayToolView([self](int money) {
        if (self)
            self->thePayOperationDidConfirmWithMoney(money);
    });
}

void HomePayHandler::thePayOperationDidConfirmWithMoney(int money)
{
    if (m_thePayManager)
        m_thePayManager->hideContentViewAnnimated(false);
    // The count as it is now, not as it was when the sheet opened.
    const std::shared_ptr<Member> member = theMember();
    // With no member the count is 0, so shareAmountAccepted is asked with no tickets.
    if (!WalletApplicationRules::shareAmountAccepted(money, member ? member->tTicket : 0)) {
        failWith(QStringLiteral("请输入正确的分享数额"));
        return;
    }
    m_thePassManager = new BottomPassManager(this);
    QPointer<HomePayHandler> self(this);
    m_thePassManager->showPassToolView([self, money](const QString &text) {
        if (self)
            self->passwordDidConfirm(money, text);
    });
}

void HomePayHandler::passwordDidConfirm(int money, const QString &password)
{
    QPointer<HomePayHandler> self(this);
    // A copy of begin is called. It may release the handler, which the self check below catches.
    if (const BeginBlock begin = m_theBeginBlock)
        begin();
    if (!self)
        return;
    // Owned by the handler: a handler released meanwhile sends nothing.
    m_theWaitTimer = Timer::scheduledTimer(
        kRequestDelayMs, this, [this, money, password] { startPayOperationRequestWithMoney(money, password); },
        false);
}

void HomePayHandler::startPayOperationRequestWithMoney(int money, const QString &password)
{
    // The one-shot timer has fired, so it is released here, and theWaitTimer reads null from now
    // on.
    if (m_theWaitTimer) {
        m_theWaitTimer->deleteLater();
        m_theWaitTimer = nullptr;
    }
    const std::shared_ptr<Member> member = theMember();
    if (!member) {
        // The session ended during the wait.
        qCDebug(lcWallet) << "share application dropped: no member logged in";
        // No block is called, so a session that ended during the wait reports nothing.
        clearBlocks();
        return;
    }
    // Captured so the reply updates the count only for the member who sent the request.
    const QString memberId = member->memberId;
    auto *api = new WalletPayoutGAddApi(money, password);
    api->startRequestWithCompletionBlockWithSuccess(
        [this, memberId](KXBaseRequest *, const QJsonObject &responseObject) {
            const WalletPayoutGAddModel model(responseObject);
            // A reply without a count leaves the record's; a late one after a change of
            // session writes to no member.
            const std::optional<int> tickets = Member::ticketCount(responseObject.value(QStringLiteral("tTicket")));
            const std::shared_ptr<Member> current = theMember();
            // A count is written only when the reply carries one that Member::ticketCount reads.
            // The write comes before success runs, so the block sees the new count.
            if (tickets && current && current->memberId == memberId)
                current->tTicket = *tickets;
            succeedWith(model.info);
        },
        [this](KXBaseRequest *, const QString &message) { failWith(message); }, this);
}

void HomePayHandler::succeedWith(const QString &info)
{
    const MessageBlock success = m_theSuccessBlock;
    clearBlocks();
    // Called after the blocks are cleared, so a block that starts a new run keeps that run's new
    // blocks.
    if (success)
        success(info);
}

void HomePayHandler::failWith(const QString &message)
{
    // Copied before clearBlocks, so the block outlives the reset while it runs.
    const MessageBlock failed = m_theFailedBlock;
    clearBlocks();
    if (failed)
        failed(message);
}

void HomePayHandler::clearBlocks()
{
    m_theBeginBlock = nullptr;
    m_theSuccessBlock = nullptr;
    m_theFailedBlock = nullptr;
}

BottomPayManager *HomePayHandler::thePayManager() const
{
    return m_thePayManager;
}

BottomPassManager *HomePayHandler::thePassManager() const
{
    return m_thePassManager;
}

Timer *HomePayHandler::theWaitTimer() const
{
    return m_theWaitTimer;
}
