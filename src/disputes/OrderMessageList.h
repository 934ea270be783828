#pragma once

#include "network/Marlo.h"

// One message of an order's chat history.
class OrderMessageList final : public Marlo
{
public:
    bool isSender = false; // the logged-in member wrote it
    QString theContent;    // the text; empty for a photo
    QString imagePath;     // the photo's public address (read when the text is empty)
    QString datetime;      // milliseconds since 1970, as text

    MARLO_MODEL(OrderMessageList, Marlo, isSender, theContent, imagePath, datetime)
};
