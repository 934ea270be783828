#pragma once

#include "ColumnTextView.h"

// The nickname row "昵称": the nickname in black, right-aligned.
class ColumnNickNameView final : public ColumnTextView
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(ColumnNickNameView)
public:
    explicit ColumnNickNameView(QWidget *parent = nullptr)
        : ColumnTextView(QStringLiteral("昵称"), Qt::black, QString(), parent)
    {
    }
};
