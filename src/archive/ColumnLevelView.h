#pragma once

#include "CustomColumnView.h"

class LevelView;

// The level row "等级": the level icon, right-aligned. Part of the row family, shown by
// no screen yet.
class ColumnLevelView final : public CustomColumnView
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(ColumnLevelView)
public:
    explicit ColumnLevelView(QWidget *parent = nullptr);

    LevelView *theLevelView() const { return m_theLevelView; }

    // The value's integer value becomes the level (the icon clamps it).
    void updateContentValue(const QVariant &value) override;

protected:
    void layoutContentView() override;

private:
    void initContentView();

    LevelView *m_theLevelView = nullptr;
};
