#pragma once

#include "session/Member.h"

#include <QString>
#include <memory>

// The member a piece of work belongs to: whoever was logged in (member id and session
// token, or nobody) when the work began. Work that outlives its screen and sends a request
// after waiting asks isCurrent() before it sends and before it writes; when another
// member, a new session or nobody is logged in by then, it sends nothing and writes nothing.
//
//     const OutcomeOwner owner = OutcomeOwner::current();   // when the work begins
//     ... later, before the next request:
//     if (!owner.isCurrent())
//         return;
class OutcomeOwner final
{
public:
    // Whoever is logged in now.
    static OutcomeOwner current();

    // True while the same member is logged in with the same session token (or nobody, when
    // nobody was).
    bool isCurrent() const;

    // The logged-in member's record while isCurrent(), else null: the only record the
    // work may write to.
    std::shared_ptr<Member> member() const;

    // Ends the session when it is still this owner's; a later member's is left alone.
    // True when it ended it.
    bool logoutIfCurrent() const;

    QString memberId() const { return m_memberId; }

private:
    OutcomeOwner() = default;

    bool m_loggedIn = false;
    QString m_memberId;
    QString m_token;
};
