#pragma once

#include "platform/LoadMoreFooter.h"
#include "platform/TableViewScrollArea.h"

// The load-more footer of the client's paged lists: the platform's footer as it is.
class CustomRefreshFooter final : public LoadMoreFooter
{
    Q_OBJECT
public:
    using LoadMoreFooter::LoadMoreFooter;
};
