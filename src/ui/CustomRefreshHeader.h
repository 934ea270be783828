#pragma once

#include "platform/RefreshHeader.h"
#include "platform/TableViewScrollArea.h"

// The pull-down refresh header of the client's lists: the platform's header as it is.
class CustomRefreshHeader final : public RefreshHeader
{
    Q_OBJECT
public:
    using RefreshHeader::RefreshHeader;
};
