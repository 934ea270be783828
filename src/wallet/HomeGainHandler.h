#pragma once

#include <QObject>
#include <QPointer>
#include <QString>
#include <functional>
#include <memory>

class BottomGainManager;
class BottomPassManager;
class Member;
class Timer;

// Runs one harvest application from the home screen: checks that the P wallet holds 500
// or the G wallet 1000, asks for the amount on the wallet the member settles on (P: a
// multiple of 500 from 500, G: of 100 from 1000, neither beyond the whole balance) and
// the safe password, waits two seconds, sends the application of that wallet and writes
// its new balance. It reports as HomePayHandler does, through begin, success and failed.
class HomeGainHandler final : public QObject
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(HomeGainHandler)
public:
    using BeginBlock = std::function<void()>;
    using MessageBlock = std::function<void(const QString &text)>;

    static constexpr int kRequestDelayMs = 2000;

    explicit HomeGainHandler(QObject *parent = nullptr);
    ~HomeGainHandler() override;

    void startGainOperationBegin(BeginBlock begin, MessageBlock success, MessageBlock failed);

    // The logged-in member as it is now, or null.
    std::shared_ptr<Member> theMember() const;

    BottomGainManager *theGainManager() const;
    BottomPassManager *thePassManager() const;
    // The wait between the password and the request while it runs, else null.
    Timer *theWaitTimer() const;
    bool hasBlocks() const { return bool(m_theBeginBlock) || bool(m_theSuccessBlock) || bool(m_theFailedBlock); }

    void theGainOperationDidConfirmWithMoney(int money, uint walletType);
    void startGainOperationRequestFromPWithMoney(int money, const QString &password);
    void startGainOperationRequestFromGWithMoney(int money, const QString &password);

private:
    void startOperation();
    void passwordDidConfirm(int money, uint walletType, const QString &password);
    // The member still logged in, or null after the blocks were dropped.
    std::shared_ptr<Member> memberForRequest();
    void failWith(const QString &message);
    void succeedWith(const QString &info);
    void clearBlocks();

    BeginBlock m_theBeginBlock;
    MessageBlock m_theSuccessBlock;
    MessageBlock m_theFailedBlock;
    QPointer<BottomGainManager> m_theGainManager;
    QPointer<BottomPassManager> m_thePassManager;
    QPointer<Timer> m_theWaitTimer;
};
