#pragma once

#include "CustomColumnView.h"

// The nickname row "昵称": the nickname in black, right-aligned.
class ColumnNickNameView final : public CustomColumnView
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(ColumnNickNameView)
public:
    explicit ColumnNickNameView(QWidget *parent = nullptr);

    QLabel *theContentLabel() const { return m_theContentLabel; }

    void updateContentValue(const QVariant &value) override;

protected:
    void layoutContentView() override;

private:
    void initContentView();

    QLabel *m_theContentLabel = nullptr;
};
