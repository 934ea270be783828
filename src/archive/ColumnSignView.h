#pragma once

#include "ColumnTextView.h"

// The signature row "个性签名": the signature in black, right-aligned; "未填写" while there is none.
class ColumnSignView final : public ColumnTextView
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(ColumnSignView)
public:
    explicit ColumnSignView(QWidget *parent = nullptr)
        : ColumnTextView(QStringLiteral("个性签名"), Qt::black, QStringLiteral("未填写"), parent)
    {
    }
};
