/*
 * Stands in for the order screens' delegate by turning every callback into a string appended to
 * calls, so a test can check a whole sequence of clicks against one list. Callbacks that carry a
 * row index are stored as "label:index" through note, and the two list-refresh callbacks are
 * stored as their bare method names. The class itself never removes an entry, so tests clear calls
 * between phases.
 */
#pragma once

#include "orders/DetailHarvestProtocol.h"
#include "orders/DetailPayoutProtocol.h"
#include "orders/RefreshPayHarvestListDelegate.h"

#include <QObject>
#include <QStringList>

// Records every delegate call of the order screens as "method:index".
class DetailRecorder final : public QObject,
                             public DetailPayoutProtocol,
                             public DetailHarvestProtocol,
                             public RefreshPayHarvestListDelegate
{
public:
    // Entries in arrival order, with duplicates kept; it is public so tests can read and clear it
    // directly.
    QStringList calls;

    void harvestPhoneButtonDidOnclick(qint64 i) override { note("harvestPhone", i); }
    void harvestParentPhoneButtonDidOnclick(qint64 i) override { note("harvestParentPhone", i); }
    void payAlipayAccountDidCopyed(qint64 i) override { note("copyAlipay", i); }
    void payBankCardNumberDidCopyed(qint64 i) override { note("copyBank", i); }
    void payTheConversationButtonDidonclick(qint64 i) override { note("payChat", i); }
    void payTheEvaluateButtonDidonclick(qint64 i) override { note("payEvaluate", i); }
    void payTheReportButtonDidonclick(qint64 i) override { note("payReport", i); }
    void payTheAppealButtonDidonclick(qint64 i) override { note("payAppeal", i); }
    void payTheConfirmButtonDidonclick(qint64 i) override { note("payConfirm", i); }

    void payPhoneButtonDidOnclick(qint64 i) override { note("payPhone", i); }
    void payParentPhoneButtonDidOnclick(qint64 i) override { note("payParentPhone", i); }
    void harvestTheConversationButtonDidonclick(qint64 i) override { note("harvestChat", i); }
    void harvestTheEvaluateButtonDidonclick(qint64 i) override { note("harvestEvaluate", i); }
    void harvestTheReportButtonDidonclick(qint64 i) override { note("harvestReport", i); }
    void harvestTheAppealButtonDidonclick(qint64 i) override { note("harvestAppeal", i); }
    void harvestTheApprovalButtonDidonclick(qint64 i) override { note("harvestApprove", i); }

    // No index is passed here, so the entry is just the method name, with no colon.
    void RefreshPayDetailList() override { calls << QStringLiteral("RefreshPayDetailList"); }
    void RefreshHarvestDetailList() override { calls << QStringLiteral("RefreshHarvestDetailList"); }

private:
    // For example, name "payChat" with index 3 gives "payChat:3"; the name is read as Latin-1.
    void note(const char *name, qint64 index) { calls << QStringLiteral("%1:%2").arg(QLatin1String(name)).arg(index); }
};
