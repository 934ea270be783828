/*
 * Builds the payer's card for one order of a payout request on top of OrderCardCell. The
 * constructor lays out the order number, Alipay, bank, branch, card number and referrer rows, with
 * two copy buttons. showContentWithOrderDetailModel fills these from one order and points the
 * action row at the delegate. Each click handler then forwards the cell's row index to that
 * delegate, and does nothing once the delegate object is gone.
 */
#include "PayDetailCell.h"

#include "DetailPayoutProtocol.h"
#include "InteractiveButtonView.h"

#include "extensions/KXNumber.h"
#include "extensions/KXString.h"
#include "platform/Images.h"

#include <QLabel>
#include <QPushButton>

PayDetailCell::PayDetailCell(const QString &reuseIdentifier)
    : OrderCardCell(true, reuseIdentifier)
{
    // Caption tops 10, 29, 48, 69, 88, 107 and 126 within the block.
    addOrderNumberRow(10);
    m_alipayAccount = addOrderRow(QStringLiteral("支付宝："), 8, 29, -81);
    m_alipayAccount->setObjectName(QStringLiteral("alipayAccount"));
    m_alipayCopyButton = copyButton();
    m_alipayCopyButton->setObjectName(QStringLiteral("alipayCopyButton"));
    // The click only reports the row to the delegate. The copying itself happens in
    // PayDetailListVC, which reads the text from its own list.
    connect(m_alipayCopyButton, &QPushButton::clicked, this, &PayDetailCell::copyAlipayNumberClick);
    addRowButton(m_alipayCopyButton, 5, QSize(44, 17));
    m_theBankNameLabel = addOrderRow(QStringLiteral("开户银行："), 8, 48, 0);
    m_theBankNameLabel->setObjectName(QStringLiteral("theBankNameLabel"));
    m_bankAddress = addOrderRow(QStringLiteral("支行："), 8, 69, -10);
    m_bankAddress->setObjectName(QStringLiteral("bankAddress"));
    m_bankNumber = addOrderRow(QStringLiteral("卡号："), 8, 88, -59);
    m_bankNumber->setObjectName(QStringLiteral("bankNumber"));
    m_bankCopyButton = copyButton();
    m_bankCopyButton->setObjectName(QStringLiteral("bankCopyButton"));
    connect(m_bankCopyButton, &QPushButton::clicked, this, &PayDetailCell::copyBankNumberClick);
    addRowButton(m_bankCopyButton, 5, QSize(44, 17));
    addReferrerRows(107, 126);
}

QPushButton *PayDetailCell::copyButton()
{
    // The button is flat, takes no focus and has no border or padding, so only the 44 by 17 copy
    // icon shows and a tap does not move keyboard focus.
    auto *button = new QPushButton(orderBlock());
    button->setFlat(true);
    button->setFocusPolicy(Qt::NoFocus);
    button->setIcon(QIcon(QPixmap::fromImage(Images::named(QStringLiteral("account_ico_copy.png")))));
    button->setIconSize(QSize(44, 17));
    button->setStyleSheet(QStringLiteral("QPushButton { border: none; background: transparent; padding: 0; }"));
    return button;
}

DetailPayoutProtocol *PayDetailCell::delegate() const
{
    // The raw pointer is handed out only while the QPointer still tracks a live object. A delegate
    // that is not a QObject yields nullptr here, so its clicks are dropped.
    return m_delegateObject ? m_delegate : nullptr;
}

void PayDetailCell::setDelegate(DetailPayoutProtocol *delegate)
{
    m_delegate = delegate;
    // dynamic_cast finds the QObject part of the delegate, so the QPointer clears itself when that
    // object is destroyed.
    m_delegateObject = dynamic_cast<QObject *>(delegate);
}

void PayDetailCell::showContentWithOrderDetailModel(const OrderDivisionForPayoutListModel &model,
                                                    DetailPayoutProtocol *delegate, qint64 index)
{
    // The delegate and index reach both the cell and its button row before any text is set.
    // relayout runs only after every label has its new text.
    setDelegate(delegate);
    buttonView()->setPayoutdelegate(delegate);
    buttonView()->setIndex(index);
    m_orderDetailModel = model;
    setIndexRow(index);
    // On the payer's card, the count is shown with a leading minus sign.
    fillCommon(model.headImagePath, model.realName, model.loginCode, model.phoneNumber,
               QLatin1Char('-') + kx_formatFixed(model.theCount, 0), model.personalSignature, model.flowNumber,
               model.recommemderName, model.recommemderLoginCode, model.recommemderPhone);
    m_alipayAccount->setText(model.alipay);
    m_theBankNameLabel->setText(model.bank);
    m_bankAddress->setText(model.bankBranchName);
    // Only the display is grouped. The copy button in PayDetailListVC copies the raw cardNumber.
    m_bankNumber->setText(KXString::formatToBankCard(model.cardNumber));
    fillState(model.payState(), model.theState, model.isEvaluated);
    relayout();
}

// Each handler sends the row set by showContentWithOrderDetailModel, and the delegate looks the
// order up in its own list by that row.
void PayDetailCell::dialTelephoneClick()
{
    if (DetailPayoutProtocol *target = delegate())
        target->harvestPhoneButtonDidOnclick(indexRow());
}

void PayDetailCell::dialParentPhoneClick()
{
    if (DetailPayoutProtocol *target = delegate())
        target->harvestParentPhoneButtonDidOnclick(indexRow());
}

void PayDetailCell::copyAlipayNumberClick()
{
    if (DetailPayoutProtocol *target = delegate())
        target->payAlipayAccountDidCopyed(indexRow());
}

void PayDetailCell::copyBankNumberClick()
{
    if (DetailPayoutProtocol *target = delegate())
        target->payBankCardNumberDidCopyed(indexRow());
}
