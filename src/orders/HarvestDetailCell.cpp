/*
 * Shows one order of a harvest request on an order card and passes its taps on.
 * showContentWithOrderDetailModel fills the card from the model and gives the same delegate and
 * row index to the card's action row. It then sizes the takeover mark and lays the card out again.
 * The dial handlers report that row back to the delegate.
 */
#include "HarvestDetailCell.h"

#include "DetailHarvestProtocol.h"
#include "InteractiveButtonView.h"

#include "extensions/KXNumber.h"

#include <QLabel>

HarvestDetailCell::HarvestDetailCell(const QString &reuseIdentifier)
    : OrderCardCell(false, reuseIdentifier)
{
    // Looked up by object name inside the party block; it is null if the block has no such label.
    m_takeoverImageView = partyBlock()->findChild<QLabel *>(QStringLiteral("takeoverImageView"));
    setTakeoverImageView(m_takeoverImageView);
    // Caption tops 10, 29 and 48 within the block.
    addOrderNumberRow(10);
    addReferrerRows(29, 48);
}

DetailHarvestProtocol *HarvestDetailCell::delegate() const
{
    // The raw pointer is returned only while the QObject it was cast to is alive; a delegate that
    // is not a QObject casts to null and is never returned.
    return m_delegateObject ? m_delegate : nullptr;
}

void HarvestDetailCell::setDelegate(DetailHarvestProtocol *delegate)
{
    m_delegate = delegate;
    m_delegateObject = dynamic_cast<QObject *>(delegate);
}

void HarvestDetailCell::showContentWithOrderDetailModel(const OrderDivisionForHarvestListModel &model,
                                                        DetailHarvestProtocol *delegate, qint64 index)
{
    setDelegate(delegate);
    buttonView()->setHarvestdelegate(delegate);
    buttonView()->setIndex(index);
    m_orderDetailModel = model;
    // Stored so the dial handlers can report which row was tapped.
    setIndexRow(index);
    // The count is shown with a leading plus and no decimals.
    fillCommon(model.headImagePath, model.realName, model.loginCode, model.phoneNumber,
               QLatin1Char('+') + kx_formatFixed(model.theCount, 0), model.personalSignature, model.flowNumber,
               model.recommemderName, model.recommemderLoginCode, model.recommemderPhone);
    fillState(model.harvestState(), model.theState, model.isEvaluated);
    // A taken-over order shows its mark and offers no evaluation; each fill sets both again.
    if (model.isTakingOver != 0) {
        m_takeoverWidth = 30;
        setNameLeftGap(3);
        buttonView()->hiddenEvaluateButton();
    } else {
        m_takeoverWidth = 0;
        setNameLeftGap(0);
    }
    setTakeoverWidth(m_takeoverWidth);
    relayout();
}

void HarvestDetailCell::dialTelephoneClick()
{
    if (DetailHarvestProtocol *target = delegate())
        target->payPhoneButtonDidOnclick(indexRow());
}

void HarvestDetailCell::dialParentPhoneClick()
{
    if (DetailHarvestProtocol *target = delegate())
        target->payParentPhoneButtonDidOnclick(indexRow());
}
