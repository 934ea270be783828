#include "Network.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QLoggingCategory>
#include <QNetworkAccessManager>
#include <QNetworkInformation>
#include <QPointer>
#include <QTimer>

Q_LOGGING_CATEGORY(lcPlatformNetwork, "client.platform.network")

Network::Network()
{
    setParent(QCoreApplication::instance());
}

Network *Network::instance()
{
    static QPointer<Network> network;
    if (!network)
        network = new Network;
    return network;
}

QNetworkAccessManager *Network::accessManager()
{
    static QPointer<QNetworkAccessManager> manager;
    if (!manager) {
        manager = new QNetworkAccessManager(instance());
        manager->setRedirectPolicy(QNetworkRequest::SameOriginRedirectPolicy);
    }
    return manager;
}

void Network::startMonitoring()
{
    Network *self = instance();
    if (self->m_monitoring)
        return;
    self->m_monitoring = true;
    // The first report comes later, as the platform's monitor gives it: requests made
    // until then see "undetermined" and go out.
    const int generation = ++self->m_monitorGeneration;
    auto firstReport = [self, generation] {
        if (self->m_monitoring && generation == self->m_monitorGeneration)
            self->updateFromSystem();
    };
    if (self->m_source)
        QTimer::singleShot(0, self, firstReport);
    // The system's backend maps some two megabytes of libraries and costs the main thread
    // milliseconds: it loads on the first request (see reachabilityStatus()).
}

// The default backend on Linux is NetworkManager's (this Qt also ships a glib one, which
// loadDefaultBackend() never picks): where the service does not run (it keeps its runtime
// folder while it does), loading it maps gio and D-Bus and still reports nothing.
static bool systemBackendCanWork()
{
#ifdef Q_OS_LINUX
    return QFileInfo::exists(QStringLiteral("/run/NetworkManager"))
        || QFileInfo::exists(QStringLiteral("/var/run/NetworkManager"));
#else
    return true;
#endif
}

void Network::loadBackend()
{
    if (m_backendAsked || m_source || !m_monitoring)
        return;
    m_backendAsked = true;
    const int generation = m_monitorGeneration;
    // On a later turn: the request that asked goes out first, as before any report.
    QTimer::singleShot(0, this, [this, generation] {
        if (!m_monitoring || m_source || generation != m_monitorGeneration)
            return;
        if (!systemBackendCanWork() || !QNetworkInformation::loadDefaultBackend()) {
            qCInfo(lcPlatformNetwork) << "no network-information backend: reachability stays undetermined";
            return;
        }
        QNetworkInformation *info = QNetworkInformation::instance();
        if (!info)
            return;
        connect(info, &QNetworkInformation::reachabilityChanged, this, &Network::updateFromSystem,
                Qt::UniqueConnection);
        connect(info, &QNetworkInformation::transportMediumChanged, this, &Network::updateFromSystem,
                Qt::UniqueConnection);
        updateFromSystem();
    });
}

void Network::updateFromSystem()
{
    if (!m_monitoring)
        return;
    const QNetworkInformation *info = m_source ? nullptr : QNetworkInformation::instance();
    ReachabilityStatus status = Undetermined;
    if (m_source) {
        status = m_source();
    } else if (info) {
        switch (info->reachability()) {
        case QNetworkInformation::Reachability::Unknown:
            status = Undetermined;
            break;
        case QNetworkInformation::Reachability::Disconnected:
            status = NotReachable;
            break;
        default:
            status = info->transportMedium() == QNetworkInformation::TransportMedium::Cellular ? ReachableViaWWAN
                                                                                              : ReachableViaWiFi;
            break;
        }
    }
    if (status == m_systemStatus)
        return;
    m_systemStatus = status;
    if (!m_overridden)
        Q_EMIT reachabilityChanged(status);
}

Network::ReachabilityStatus Network::reachabilityStatus()
{
    Network *self = instance();
    self->loadBackend();
    return self->currentStatus();
}

Network::ReachabilityStatus Network::currentStatus() const
{
    return m_overridden ? m_override : m_systemStatus;
}

void Network::setReachabilityStatus(ReachabilityStatus status)
{
    Network *self = instance();
    const ReachabilityStatus before = self->currentStatus();
    self->m_overridden = true;
    self->m_override = status;
    if (before != status)
        Q_EMIT self->reachabilityChanged(status);
}

void Network::clearReachabilityOverride()
{
    Network *self = instance();
    const ReachabilityStatus before = self->currentStatus();
    self->m_overridden = false;
    if (before != self->m_systemStatus)
        Q_EMIT self->reachabilityChanged(self->m_systemStatus);
}

void Network::setSystemSource(std::function<ReachabilityStatus()> source)
{
    Network *self = instance();
    const ReachabilityStatus before = self->currentStatus();
    self->m_source = std::move(source);
    self->m_monitoring = false;
    ++self->m_monitorGeneration;
    self->m_backendAsked = false;
    self->m_systemStatus = Undetermined;
    if (!self->m_overridden && before != Undetermined)
        Q_EMIT self->reachabilityChanged(Undetermined);
}
