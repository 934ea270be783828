#pragma once

#include <QString>

// Told of a personal signature the service accepted, as it was sent.
class SignInfoEditDelegate
{
public:
    virtual ~SignInfoEditDelegate() = default;
    virtual void didUpdateSign(const QString &sign) = 0;
};
