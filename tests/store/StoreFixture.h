#pragma once

#include "session/Member.h"
#include "session/MemberManager.h"
#include "store/MessageModel.h"

#include <memory>

namespace StoreFixture {

inline void logIn(const QString &memberId)
{
    Member member;
    member.memberId = memberId;
    MemberManager::shareInstance()->setMember(member);
}

inline void logOut()
{
    MemberManager::shareInstance()->setMember(std::shared_ptr<Member>());
}

// A notification as the push router fills it.
inline MessageModel notification(const QString &memberId, int type, const QString &father, const QString &child)
{
    MessageModel m;
    m.setTheMemberId(memberId);
    m.setTheMessageType(type);
    m.setTheFatherOrderId(father);
    m.setTheChildOrderId(child);
    return m;
}

} // namespace StoreFixture
