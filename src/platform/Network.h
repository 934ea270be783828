#pragma once

#include <QObject>

#include <functional>

class QNetworkAccessManager;

// The app's one QNetworkAccessManager and the network reachability, from
// QNetworkInformation where a backend loads, else undetermined. Main thread only.
// The manager follows only redirects that stay on the origin a request was sent to.
class Network final : public QObject
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(Network)
public:
    enum ReachabilityStatus {
        Undetermined = 0,
        NotReachable = 1,
        ReachableViaWWAN = 2, // mobile data
        ReachableViaWiFi = 3, // Wi-Fi, Ethernet or any other medium
    };

    static Network *instance();
    static QNetworkAccessManager *accessManager();

    // Starts watching the system (once); reachabilityStatus() stays undetermined until the
    // monitor's first report, which comes on a later turn of the event loop, then follows it.
    // The system's backend loads when the status is first asked for after the start (a
    // request about to go out), so an idle screen never maps it.
    static void startMonitoring();
    static ReachabilityStatus reachabilityStatus();

    // Tests: force a status (it then stays until cleared); clearReachabilityOverride()
    // goes back to the system's report.
    static void setReachabilityStatus(ReachabilityStatus status);
    static void clearReachabilityOverride();
    // Tests: the system's report comes from this function instead of QNetworkInformation
    // (an empty function: the system again); monitoring stops until startMonitoring().
    static void setSystemSource(std::function<ReachabilityStatus()> source);

Q_SIGNALS:
    void reachabilityChanged(Network::ReachabilityStatus status);

private:
    Network();
    void updateFromSystem();
    void loadBackend();
    ReachabilityStatus currentStatus() const;

    ReachabilityStatus m_systemStatus = Undetermined;
    bool m_overridden = false;
    ReachabilityStatus m_override = Undetermined;
    bool m_monitoring = false;
    int m_monitorGeneration = 0;
    bool m_backendAsked = false;
    std::function<ReachabilityStatus()> m_source;
};
