#pragma once

#include "CustomColumnView.h"

// The legal-name row "真实姓名": the name in grey, right-aligned.
class ColumnRealNameView final : public CustomColumnView
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(ColumnRealNameView)
public:
    explicit ColumnRealNameView(QWidget *parent = nullptr);

    QLabel *theContentLabel() const { return m_theContentLabel; }

    void updateContentValue(const QVariant &value) override;

protected:
    void layoutContentView() override;

private:
    void initContentView();

    QLabel *m_theContentLabel = nullptr;
};
