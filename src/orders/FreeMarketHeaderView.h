#pragma once

#include "FreeMarketHeaderViewDelegate.h"

#include "platform/InterfacePointer.h"

#include <QWidget>

class QLabel;
class QPushButton;

// The free market's 46-point strip over the list: "规则说明与操作手册" with an arrow; a
// tap anywhere on it asks the delegate to open the rules.
class FreeMarketHeaderView final : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(FreeMarketHeaderView)
public:
    explicit FreeMarketHeaderView(QWidget *parent = nullptr);

    // Held weakly when the delegate is a QObject.
    void setDelegate(FreeMarketHeaderViewDelegate *delegate) { m_delegate = delegate; }
    FreeMarketHeaderViewDelegate *delegate() const { return m_delegate.get(); }

    void checkInstructionMannualOnclick();

    QLabel *textLabel() const { return m_textLabel; }
    QPushButton *tapButton() const { return m_tapButton; }

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void initialViews();
    void layoutSubviews();

    InterfacePointer<FreeMarketHeaderViewDelegate> m_delegate;
    QLabel *m_ruleIcon = nullptr;
    QLabel *m_textLabel = nullptr;
    QLabel *m_arrow = nullptr;
    QPushButton *m_tapButton = nullptr;
};
