#pragma once

#include "shell/Body.h"

#include "network/Marlo.h"

#include <optional>

// One push payload as the push service delivers it.
class RemoteNotificationModel final : public Marlo
{
public:
    QString noticeSendId;
    int theAssociatedType = 0;   // push type 0 to 26; 0 when missing
    QString theAssociatedId;     // the object concerned; for order events the child order
    QString title;
    QString content;
    // Starts as an empty Body, so a payload whose "body" is missing or no object still
    // routes, with every detail none, zero or false.
    std::optional<Body> body = Body();

    MARLO_MODEL(RemoteNotificationModel, Marlo, noticeSendId, theAssociatedType, theAssociatedId, title, content,
                body)

    // The body, or an empty one.
    const Body &theBody() const;

    // A type that decides routing (the push type, the body's order side), read strictly:
    // absent or null is 0; a JSON number counts only when whole (2 or 2.0, never 2.5), a
    // text only when it is plain decimal digits ("2", never " 2 " or "2.0"), both within
    // 32 bits. Anything else reads as nothing.
    static std::optional<int> typeFromValue(const QJsonValue &value);
    // Replaces the leniently mapped types by their strict reading of the same payload;
    // false (the fields untouched) when either of them reads as nothing.
    bool readTypesStrictly(const QJsonObject &payload);
};
