#pragma once

#include "CustomColumnView.h"

#include <QColor>

// A row whose content is one line of text, right-aligned, in the row's font; a text stands
// in for an empty value where the row has one.
class ColumnTextView : public CustomColumnView
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(ColumnTextView)
public:
    QLabel *theContentLabel() const { return m_theContentLabel; }

    void updateContentValue(const QVariant &value) override;

protected:
    ColumnTextView(const QString &title, const QColor &textColor, const QString &emptyText, QWidget *parent);

    void layoutContentView() override;

private:
    void initContentView(const QColor &textColor);

    const QString m_emptyText;
    QLabel *m_theContentLabel = nullptr;
};
