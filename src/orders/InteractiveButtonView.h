#pragma once

#include <QList>
#include <QPointer>
#include <QWidget>

class CMButton;
class DetailHarvestProtocol;
class DetailPayoutProtocol;

// The action row of an order for one side (payer or harvester): up to five buttons in one
// line, right to left, chosen by the order's display state (1 to 9; any other state shows
// none). Taps go to the side's delegate with the host's row index.
class InteractiveButtonView final : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(InteractiveButtonView)
public:
    static constexpr int kButtonWidth = 67;
    static constexpr int kButtonHeight = 29;
    static constexpr int kGap = 6;
    static constexpr int kRightInset = 9;

    explicit InteractiveButtonView(bool payParty, QWidget *parent = nullptr);

    bool payParty() const { return m_payParty; }
    quint64 state() const { return m_state; }
    void setState(quint64 state);
    qint64 index() const { return m_index; }
    void setIndex(qint64 index) { m_index = index; }

    // Held weakly; the delegate must be a QObject.
    void setPayoutdelegate(DetailPayoutProtocol *delegate);
    void setHarvestdelegate(DetailHarvestProtocol *delegate);

    QString evaluateTitle() const { return m_evaluateTitle; }
    void setEvaluateTitle(const QString &title);
    void hiddenEvaluateButton();
    void setTheConversationBadgeNumber(int number);
    void setTheEvaluateBadgeNumber(int number);

    CMButton *conformButton() const { return m_conformButton; }
    CMButton *approvalButton() const { return m_approvalButton; }
    CMButton *reportButton() const { return m_reportButton; }
    CMButton *appealButton() const { return m_appealButton; }
    CMButton *evaluateButton() const { return m_evaluateButton; }
    CMButton *conversationButton() const { return m_conversationButton; }
    // The side's five buttons, right to left (primary, report, appeal, evaluate, chat).
    QList<CMButton *> slotButtons() const { return m_slots; }

    void conformClick();
    void approvalClick();
    void reportClick();
    void appealClick();
    void evaluateClick();
    void conversationClick();

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    enum Slot { Primary, Report, Appeal, Evaluate, Conversation, SlotCount };

    void updatePaypartyButtonView(quint64 state);
    void updateHarvestpartyButtonView(quint64 state);
    void showSlot(Slot slot, const QString &title);
    void hideSlot(Slot slot);
    QString evaluateCaption() const;
    void layoutSlots();
    DetailPayoutProtocol *payoutDelegate() const;
    DetailHarvestProtocol *harvestDelegate() const;

    const bool m_payParty;
    quint64 m_state = 0;
    qint64 m_index = 0;
    QString m_evaluateTitle;
    QPointer<QObject> m_payoutdelegateObject;
    DetailPayoutProtocol *m_payoutdelegate = nullptr;
    QPointer<QObject> m_harvestdelegateObject;
    DetailHarvestProtocol *m_harvestdelegate = nullptr;

    CMButton *m_conformButton = nullptr;
    CMButton *m_approvalButton = nullptr;
    CMButton *m_reportButton = nullptr;
    CMButton *m_appealButton = nullptr;
    CMButton *m_evaluateButton = nullptr;
    CMButton *m_conversationButton = nullptr;
    QList<CMButton *> m_slots;
    int m_widths[SlotCount] = {};
    int m_gaps[SlotCount] = {};
};
