#include "Network.h"

#include <QCoreApplication>
#include <QLoggingCategory>
#include <QNetworkAccessManager>
#include <QNetworkInformation>
#include <QPointer>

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
    if (!manager)
        manager = new QNetworkAccessManager(instance());
    return manager;
}

void Network::startMonitoring()
{
    Network *self = instance();
    if (self->m_monitoring)
        return;
    self->m_monitoring = true;
    if (!QNetworkInformation::loadDefaultBackend()) {
        qCInfo(lcPlatformNetwork) << "no network-information backend: reachability stays undetermined";
        return;
    }
    QNetworkInformation *info = QNetworkInformation::instance();
    if (!info)
        return;
    connect(info, &QNetworkInformation::reachabilityChanged, self, &Network::updateFromSystem);
    connect(info, &QNetworkInformation::transportMediumChanged, self, &Network::updateFromSystem);
    self->updateFromSystem();
}

void Network::updateFromSystem()
{
    const QNetworkInformation *info = QNetworkInformation::instance();
    ReachabilityStatus status = Undetermined;
    if (info) {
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
    const Network *self = instance();
    return self->m_overridden ? self->m_override : self->m_systemStatus;
}

void Network::setReachabilityStatus(ReachabilityStatus status)
{
    Network *self = instance();
    const ReachabilityStatus before = reachabilityStatus();
    self->m_overridden = true;
    self->m_override = status;
    if (before != status)
        Q_EMIT self->reachabilityChanged(status);
}

void Network::clearReachabilityOverride()
{
    Network *self = instance();
    const ReachabilityStatus before = reachabilityStatus();
    self->m_overridden = false;
    if (before != self->m_systemStatus)
        Q_EMIT self->reachabilityChanged(self->m_systemStatus);
}
