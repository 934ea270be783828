#pragma once

#include "session/Member.h"

#include <QString>
#include <memory>
#include <optional>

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
    // True when it ended it; false with member() still set when the session could not be
    // ended (its token stays in the keychain).
    bool logoutIfCurrent() const;

    QString memberId() const { return m_memberId; }

    enum class Replacement {
        Replaced,       // the record is the logged-in member's new record
        SessionChanged, // this owner is no longer logged in: the reply belongs to nobody on screen
        NotTheMember,   // no record, or another member's: a malformed reply ("数据错误")
    };
    // The one rule for a reply that brings the logged-in member's record again (a refresh,
    // an unlock): it replaces the member only while this owner is still logged in and only
    // with a record of this very member; anything else changes nothing.
    Replacement replaceMember(const std::optional<Member> &record) const;

private:
    OutcomeOwner() = default;

    bool m_loggedIn = false;
    QString m_memberId;
    QString m_token;
};
