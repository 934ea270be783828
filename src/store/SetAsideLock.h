#pragma once

#include <QString>

// One launch at a time sets a store aside, finishes a set-aside or carries a set-aside file:
// the lock is the store folder's own (flock), taken without waiting. A launch that finds it
// held leaves that work to later, as it does while another program's lock holds the store.
// Within one process the lock is taken once and held by the outermost holder, so the steps of
// one open may each ask for it.
class SetAsideLock final
{
public:
    explicit SetAsideLock(const QString &storePath);
    ~SetAsideLock();
    SetAsideLock(const SetAsideLock &) = delete;
    SetAsideLock &operator=(const SetAsideLock &) = delete;

    // False while another process (or open file of the folder) holds it.
    bool isHeld() const { return m_held; }

private:
    QString m_folder;
    bool m_held = false;
};
