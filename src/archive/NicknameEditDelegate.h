#pragma once

#include <QString>

// Told of a nickname the service accepted, as it was sent.
class NicknameEditDelegate
{
public:
    virtual ~NicknameEditDelegate() = default;
    virtual void didUpdateNickName(const QString &nickName) = 0;
};
