#pragma once

#include "shell/Body.h"

#include "network/Marlo.h"

#include <optional>

// One push payload as the push service delivers it.
//
// The two fields that decide routing, "theAssociatedType" and the body's "orderType", are
// read by readPayload from the payload's text as written, not by the Marlo mapping (the
// Marlo constructors leave them 0): a JSON number or a JSON text counts only when it is
// plain decimal digits within 32 bits (2 or "2"; never 2.0, 2e0, -1, "+2", "02" or " 2 ");
// absent or null is 0. A U+FEFF inside a key or a text, raw or escaped, is a character like
// any other, in every field: a marked key is another key, "\uFEFF2" is no number and a
// marked id another id. Only the one mark before the whole payload is skipped.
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

    MARLO_MODEL(RemoteNotificationModel, Marlo, noticeSendId, theAssociatedId, title, content, body)

    // The body, or an empty one.
    const Body &theBody() const;

    // What reading a payload's text found.
    enum class Reading {
        Routable,
        NotJson,             // no text, or text that is not JSON
        NotAnObject,         // JSON whose top-level value is no object
        UnreadableType,      // "theAssociatedType" is no type as above: the type stays 0
        UnreadableOrderSide, // the body's "orderType" is no type as above: the side stays 0
    };
    // Maps a payload's text into model (a fresh one). Unless the reading is NotJson or
    // NotAnObject, the model holds every other field; only a Routable one may be routed.
    static Reading readPayload(const QString &text, RemoteNotificationModel &model);
};
