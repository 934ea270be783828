/*
 * Asks the member manager for the session's member on every call, so a login or logout between
 * calls changes whose rows count.
 */
#include "LoggedInMember.h"

#include "session/Member.h"
#include "session/MemberManager.h"

QString LoggedInMember::memberId()
{
    const std::shared_ptr<Member> member = MemberManager::shareInstance()->member();
    return member ? member->memberId : QString();
}

bool LoggedInMember::owns(const QString &rowMemberId)
{
    const QString current = memberId();
    // An empty current id never matches, not even a row whose own member id is empty.
    return !current.isEmpty() && rowMemberId == current;
}
