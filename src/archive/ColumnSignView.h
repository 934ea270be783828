#pragma once

#include "CustomColumnView.h"

// The signature row "个性签名": the signature in black, right-aligned; "未填写" while there is none.
class ColumnSignView final : public CustomColumnView
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(ColumnSignView)
public:
    explicit ColumnSignView(QWidget *parent = nullptr);

    QLabel *theContentLabel() const { return m_theContentLabel; }

    void updateContentValue(const QVariant &value) override;

protected:
    void layoutContentView() override;

private:
    void initContentView();

    QLabel *m_theContentLabel = nullptr;
};
