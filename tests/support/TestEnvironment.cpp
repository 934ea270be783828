/*
 * Gives a test its own temporary root holding generation-numbered data folders and one keychain
 * folder, points Paths and Settings at them, and fixes the clock, animations, drag glides and
 * network proxy for the test. The destructor undoes each of those global settings, and the
 * temporary root is removed when m_dir is destroyed after it.
 */
#include "TestEnvironment.h"

#include "platform/Animation.h"
#include "platform/DragScrolling.h"
#include "platform/Clock.h"
#include "platform/Paths.h"
#include "platform/PushClient.h"
#include "platform/Settings.h"

#include <QDir>
#include <QFileInfo>
#include <QHostAddress>
#include <QNetworkProxyFactory>
#include <QTest>

namespace {

// Tests never leave the machine: a request for any host but this one goes to a proxy port
// that refuses at once. A lookup of an outside name can take seconds, or even succeed.
class LoopbackOnlyProxyFactory final : public QNetworkProxyFactory
{
public:
    // Only localhost by name or a loopback address literal goes direct; every other host goes to
    // the refusing proxy.
    QList<QNetworkProxy> queryProxy(const QNetworkProxyQuery &query) override
    {
        const QString host = query.peerHostName();
        // QHostAddress parses only literals, so a host name gives a null address and never counts
        // as loopback here.
        const QHostAddress address(host);
        if (host.compare(QLatin1String("localhost"), Qt::CaseInsensitive) == 0
            || (!address.isNull() && address.isLoopback()))
            return {QNetworkProxy(QNetworkProxy::NoProxy)};
        return {QNetworkProxy(QNetworkProxy::HttpProxy, QStringLiteral("127.0.0.1"), kRefusingPort)};
    }

private:
    static constexpr quint16 kRefusingPort = 1; // tcpmux: nothing listens there
};

} // namespace

QString TestEnvironment::folderTemplate(Folders folders)
{
    const QString memory = QStringLiteral("/dev/shm");
    // InMemory falls back to the system temporary folder when /dev/shm is missing or not writable.
    if (folders == Folders::InMemory && QFileInfo(memory).isDir() && QFileInfo(memory).isWritable())
        return memory + QStringLiteral("/member-client-test-XXXXXX");
    return QDir::tempPath() + QStringLiteral("/member-client-test-XXXXXX");
}

TestEnvironment::TestEnvironment(Folders folders)
    : m_dir(folderTemplate(folders))
{
    Q_ASSERT(m_dir.isValid());
    // data0 is what dataDir() names while m_dataGeneration is still 0.
    QDir(m_dir.path()).mkpath(QStringLiteral("data0"));
    QDir(m_dir.path()).mkpath(QStringLiteral("keychain"));
    Paths::setDataDir(dataDir());
    Paths::setKeychainDir(keychainDir());
    // Overrides are cleared before the load, so Settings reads only the new, empty data folder.
    Settings::clearOverrides();
    Settings::load();
    Clock::setTimeZone(QTimeZone("Asia/Shanghai"));
    Clock::setNow(defaultNow());
    Animation::setInstant(true);
    DragScrollable::setGlidesEnabled(false); // drags leave a surface where the finger let go
    // Qt takes ownership of the factory; setting nullptr in the destructor deletes it.
    QNetworkProxyFactory::setApplicationProxyFactory(new LoopbackOnlyProxyFactory);
}

TestEnvironment::~TestEnvironment()
{
    QNetworkProxyFactory::setApplicationProxyFactory(nullptr);
    Animation::setInstant(false);
    DragScrollable::setGlidesEnabled(true);
    Clock::useRealTime();
    Clock::setTimeZone(QTimeZone());
    Settings::clearOverrides();
    Paths::setDataDir(QString());
    Paths::setKeychainDir(QString());
}

QString TestEnvironment::root() const
{
    return m_dir.path();
}

QString TestEnvironment::dataDir() const
{
    // For example, after two replaceDataDir() calls this is root/data2.
    return m_dir.path() + QStringLiteral("/data") + QString::number(m_dataGeneration);
}

QString TestEnvironment::keychainDir() const
{
    return m_dir.path() + QStringLiteral("/keychain");
}

void TestEnvironment::replaceDataDir()
{
    // Earlier data folders stay on disk until the temporary root goes.
    ++m_dataGeneration;
    QDir(m_dir.path()).mkpath(QStringLiteral("data") + QString::number(m_dataGeneration));
    Paths::setDataDir(dataDir());
    Settings::load();
}

QDateTime TestEnvironment::defaultNow()
{
    return QDateTime(QDate(2026, 12, 14), QTime(10, 0, 0), QTimeZone("Asia/Shanghai"));
}

void TestEnvironment::setNow(const QDateTime &now)
{
    Clock::setNow(now);
}

void TestEnvironment::advanceSeconds(qint64 seconds)
{
    // Clock::advance counts in milliseconds, so seconds are scaled by 1000.
    Clock::advance(seconds * 1000);
}

void TestEnvironment::advanceMSecs(qint64 msecs)
{
    Clock::advance(msecs);
}

bool TestEnvironment::waitForPushClient()
{
    return QTest::qWaitFor([] { return PushClient::sharedClient()->isListening(); }, 3000);
}
