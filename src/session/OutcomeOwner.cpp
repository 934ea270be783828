/*
 * Records who is logged in, by member id and token, and later compares that record with
 * MemberManager. member, logoutIfCurrent and replaceMember each act only when the record was of a
 * logged-in member and still matches.
 */
#include "OutcomeOwner.h"

#include "MemberManager.h"
#include "SessionLogging.h"

OutcomeOwner OutcomeOwner::current()
{
    MemberManager *session = MemberManager::shareInstance();
    OutcomeOwner owner;
    if (const std::shared_ptr<Member> member = session->member()) {
        owner.m_loggedIn = true;
        owner.m_memberId = member->memberId;
    }
    owner.m_token = session->token();
    return owner;
}

bool OutcomeOwner::isCurrent() const
{
    MemberManager *session = MemberManager::shareInstance();
    const std::shared_ptr<Member> member = session->member();
    // Presence must match first: logged in then and nobody now, or the reverse, is a different
    // owner.
    if (bool(member) != m_loggedIn)
        return false;
    if (member && member->memberId != m_memberId)
        return false;
    // A new login of the same member is another session: its token differs.
    return session->token() == m_token;
}

std::shared_ptr<Member> OutcomeOwner::member() const
{
    // An owner taken while nobody was logged in never yields a member, even while it is still
    // current.
    if (!m_loggedIn || !isCurrent())
        return nullptr;
    return MemberManager::shareInstance()->member();
}

bool OutcomeOwner::logoutIfCurrent() const
{
    if (!m_loggedIn || !isCurrent()) {
        qCInfo(lcSession) << "a session end for an earlier session is dropped";
        return false;
    }
    return MemberManager::logout();
}

OutcomeOwner::Replacement OutcomeOwner::replaceMember(const std::optional<Member> &record) const
{
    if (!m_loggedIn || !isCurrent())
        return Replacement::SessionChanged;
    // A reply naming another member would log that member in under this member's token.
    if (!record || record->memberId != m_memberId) {
        qCWarning(lcSession) << "a member record that is not the logged-in member's is refused";
        return Replacement::NotTheMember;
    }
    // The record is copied into a new shared Member, so holders of the previous pointer keep the
    // old record.
    MemberManager::shareInstance()->setMember(*record);
    return Replacement::Replaced;
}
