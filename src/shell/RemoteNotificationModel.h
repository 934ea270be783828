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
};
