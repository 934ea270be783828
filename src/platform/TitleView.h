#pragma once

#include "Label.h"

// A text title for a navigation bar: the bar makes it as wide as its text needs, centred,
// and narrower only where it would reach the bar's left or right item (then it ends in "…").
class TitleView final : public Label
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TitleView)
public:
    explicit TitleView(const QString &text = QString(), QWidget *parent = nullptr);
    ~TitleView() override;
};
