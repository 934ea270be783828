#pragma once

#include "network/KXRequest.h"

// The payer confirms an order: the proof photos' addresses joined by "," and the safe
// password's digest (Encrypt::md5Encrypt), both sent as given.
class OrderDivisionConfirmAPI final : public KXRequest
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(OrderDivisionConfirmAPI)
public:
    OrderDivisionConfirmAPI(const QString &orderId, const QString &imagesPath, const QString &safePassword);

    QString requestUrl() const override { return QStringLiteral("tuOrderDivisionConfirm.tuhtml"); }
    KXParameters requestParameters() const override;

    QString orderId() const { return m_orderId; }
    QString imagesPath() const { return m_imagesPath; }
    QString safePassword() const { return m_safePassword; }

private:
    const QString m_orderId;
    const QString m_imagesPath;
    const QString m_safePassword;
};
