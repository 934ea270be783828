#pragma once

#include "ColumnTextView.h"
#include "ProfileEditStyle.h"

// The legal-name row "真实姓名": the name in grey, right-aligned.
class ColumnRealNameView final : public ColumnTextView
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(ColumnRealNameView)
public:
    explicit ColumnRealNameView(QWidget *parent = nullptr)
        : ColumnTextView(QStringLiteral("真实姓名"), ProfileEditStyle::kRealNameText, QString(), parent)
    {
    }
};
