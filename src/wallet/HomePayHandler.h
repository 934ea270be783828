#pragma once

#include <QObject>
#include <QPointer>
#include <QString>
#include <functional>
#include <memory>

class BottomPassManager;
class BottomPayManager;
class Member;
class Timer;

// Runs one share application from the home screen: checks that the member holds share
// tickets, asks for the amount (a multiple of 1000, one ticket per 1000) and the safe
// password, waits two seconds, sends the application and writes the member's new ticket
// count. It reports through three blocks: begin (the password was confirmed), success
// (the server's message) and failed (a refusal or the request's message); success and
// failed together come at most once, and cancelling a sheet reports nothing.
//
// The caller holds the handler until the flow ends; a released handler shows nothing
// more and sends nothing.
class HomePayHandler final : public QObject
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(HomePayHandler)
public:
    using BeginBlock = std::function<void()>;
    using MessageBlock = std::function<void(const QString &text)>;

    static constexpr int kRequestDelayMs = 2000;

    explicit HomePayHandler(QObject *parent = nullptr);
    ~HomePayHandler() override;

    void startPayOperationWithBlock(BeginBlock begin, MessageBlock success, MessageBlock failed);

    // The logged-in member as it is now, or null.
    std::shared_ptr<Member> theMember() const;

    BottomPayManager *thePayManager() const;
    BottomPassManager *thePassManager() const;
    // The wait between the password and the request while it runs, else null.
    Timer *theWaitTimer() const;
    bool hasBlocks() const { return bool(m_theBeginBlock) || bool(m_theSuccessBlock) || bool(m_theFailedBlock); }

    void thePayOperationDidConfirmWithMoney(int money);
    void startPayOperationRequestWithMoney(int money, const QString &password);

private:
    void startOperation();
    void passwordDidConfirm(int money, const QString &password);
    void failWith(const QString &message);
    void succeedWith(const QString &info);
    void clearBlocks();

    BeginBlock m_theBeginBlock;
    MessageBlock m_theSuccessBlock;
    MessageBlock m_theFailedBlock;
    QPointer<BottomPayManager> m_thePayManager;
    QPointer<BottomPassManager> m_thePassManager;
    QPointer<Timer> m_theWaitTimer;
};
