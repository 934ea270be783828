#pragma once

#include "network/Marlo.h"

// One news article of TheNewsListApi.
class NewsList final : public Marlo
{
public:
    QString tableId;
    QString title;
    QString datetime;   // milliseconds since 1970, as digits
    QString summary;
    QString theLink;   // absolute, or a path on the service

    MARLO_MODEL(NewsList, Marlo, tableId, title, datetime, summary, theLink)
};
