/*
 * Declares the draw-result card. setTheLevel and setTickets both store the value and rewrite the
 * matching label at once. The confirm tap goes to a delegate held through InterfacePointer.
 */
#pragma once

#include "LuckyAlertContentViewDelegate.h"

#include "platform/InterfacePointer.h"

#include <QWidget>

class QLabel;
class QPushButton;

// The card of a draw's result: the prize level, the tickets won and "知道了".
class LuckyAlertContentView final : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(LuckyAlertContentView)
public:
    explicit LuckyAlertContentView(QWidget *parent = nullptr);

    int theLevel() const { return m_theLevel; }
    void setTheLevel(int level);
    int tickets() const { return m_tickets; }
    void setTickets(int tickets);
    // Static: the title for a level, with any level but 1 to 3 giving the participation text.
    static QString leveString(int level);
    // Rewrites only the ticket label; tickets() keeps the last value given to setTickets.
    void updateTicketNumber(int number);

    LuckyAlertContentViewDelegate *delegate() const { return m_delegate.get(); }
    void setDelegate(LuckyAlertContentViewDelegate *delegate) { m_delegate = delegate; }

    QLabel *theTitleLabel() const { return m_theTitleLabel; }
    QLabel *theBgImageView() const { return m_theBgImageView; }
    QLabel *theTicketLabel() const { return m_theTicketLabel; }
    QLabel *theTipLabel() const { return m_theTipLabel; }
    QPushButton *theConfirmButton() const { return m_theConfirmButton; }

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void initialize();
    void theConfirmButtonDidOnclick();

    int m_theLevel = 0;
    int m_tickets = 0;
    // Stays null until setDelegate; confirm taps are dropped meanwhile.
    InterfacePointer<LuckyAlertContentViewDelegate> m_delegate;
    QLabel *m_theTitleLabel = nullptr;
    QLabel *m_theBgImageView = nullptr;
    QLabel *m_theTicketLabel = nullptr;
    QLabel *m_theTipLabel = nullptr;
    QPushButton *m_theConfirmButton = nullptr;
};
