#pragma once

#include "FinanceDetailRecordProtocol.h"

#include "network/OrderDivisionList.h"
#include "platform/InterfacePointer.h"
#include "platform/TableViewCell.h"

#include <QColor>
#include <QList>

class QLabel;
class QPushButton;
class RoundedLabel;

// One order record as a card, 206 points high: the finish time in a grey pill, a
// coloured band, the other member (head image, name with login code, phone with a call
// button) with the signed amount, then order number, payment-service account, bank,
// branch and card number. The share, harvest and takeover cells differ only in the
// amount's sign and colour and the band's colour.
class FinanceDetailRecordCell : public TableViewCell
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(FinanceDetailRecordCell)
public:
    static constexpr int kRowHeight = 206;

    // Fills every view from the record, so nothing of an earlier record stays.
    void showContentValueWithModel(const OrderDivisionList &model);
    // The call button: the delegate gets the record's phone number as it came.
    void dialTelephoneOnClick();

    FinanceDetailRecordProtocol *delegate() const { return m_delegate.get(); }
    void setDelegate(FinanceDetailRecordProtocol *delegate) { m_delegate = delegate; }

    const OrderDivisionList &orderDetailModel() const { return m_orderDetailModel; }

    QLabel *orderTimeLabel() const;
    QLabel *headerImageView() const;
    QLabel *nameLabel() const { return m_nameLabel; }
    QLabel *userPhoneLabel() const { return m_userPhoneLabel; }
    QLabel *moneyLabel() const { return m_moneyLabel; }
    QLabel *splitLine1ImageView() const { return m_splitLine1ImageView; }
    QLabel *orderNumber() const { return m_orderNumber; }
    QLabel *alipayAccount() const { return m_alipayAccount; }
    QLabel *theBankNameLabel() const { return m_theBankNameLabel; }
    QLabel *bankAddress() const { return m_bankAddress; }
    QLabel *bankNumber() const { return m_bankNumber; }
    QPushButton *callButton() const { return m_callButton; }
    QWidget *bandView() const { return m_bandView; }

    QString amountPrefix() const { return m_amountPrefix; }
    QColor amountColor() const { return m_amountColor; }
    QColor bandColor() const { return m_bandColor; }

    static QLabel *createLabel(const QString &text, const QColor &color, int fontSize);

    // The name line: "name(login code)"; without a login code the name alone.
    static QString nameText(const OrderDivisionList &model);

protected:
    FinanceDetailRecordCell(const QString &reuseIdentifier, QString amountPrefix, QColor amountColor,
                            QColor bandColor, QWidget *parent);

    void resizeEvent(QResizeEvent *event) override;

private:
    void initialViews();
    void initialPayPartyInformatioView();
    void initialOrderInformationView();
    void layoutViews();

    const QString m_amountPrefix;
    const QColor m_amountColor;
    const QColor m_bandColor;
    OrderDivisionList m_orderDetailModel;
    InterfacePointer<FinanceDetailRecordProtocol> m_delegate;

    RoundedLabel *m_orderTimeLabel = nullptr;
    QWidget *m_bandView = nullptr;
    QWidget *m_cardView = nullptr;
    QWidget *m_memberView = nullptr;
    RoundedLabel *m_headerImageView = nullptr;
    QLabel *m_nameLabel = nullptr;
    QLabel *m_userPhoneLabel = nullptr;
    QPushButton *m_callButton = nullptr;
    QLabel *m_moneyLabel = nullptr;
    QLabel *m_splitLine1ImageView = nullptr;
    QWidget *m_orderView = nullptr;
    QList<QLabel *> m_captions;
    QList<QLabel *> m_values; // beside their captions, in order
    QLabel *m_orderNumber = nullptr;
    QLabel *m_alipayAccount = nullptr;
    QLabel *m_theBankNameLabel = nullptr;
    QLabel *m_bankAddress = nullptr;
    QLabel *m_bankNumber = nullptr;
    QWidget *m_bottomLine = nullptr;
};
