/*
 * Gives the full order record its computed display state, its two recommender readers and a
 * mapping table written out by hand.
 */
#include "OrderDivision.h"

#include "network/OrderDisplayState.h"

quint64 OrderDivision::theOrderState() const
{
    return OrderDisplayState::stateFrom(theState, reportAndComplain);
}

QString OrderDivision::recommemderName() const
{
    // A null text from a missing key comes back as a non-null empty text, so callers never see
    // null.
    return m_recommemderName.isEmpty() ? QStringLiteral("") : m_recommemderName;
}

QString OrderDivision::recommemderLoginCode() const
{
    return m_recommemderLoginCode.isEmpty() ? QStringLiteral("") : m_recommemderLoginCode;
}

const MarloClass &OrderDivision::marloStaticClass()
{
    // Written out instead of MARLO_MODEL: two keys fill private fields behind accessors.
    static const MarloClass cls =
        MarloClass::make<OrderDivision, Marlo>("OrderDivision", [](MarloClass::Builder<OrderDivision> &b) {
            // Each entry ties a reply key to the member it fills; the recommender name and login
            // code entries point at the private members, so the mapper writes them directly and
            // not through the setters. theOrderState has no entry at all. The table is built once,
            // on the first call.
            b.add("reportAndComplain", &OrderDivision::reportAndComplain);
            b.add("theState", &OrderDivision::theState);
            b.add("flowNumber", &OrderDivision::flowNumber);
            b.add("datetime", &OrderDivision::datetime);
            b.add("createDatetime", &OrderDivision::createDatetime);
            b.add("theCount", &OrderDivision::theCount);
            b.add("realName", &OrderDivision::realName);
            b.add("loginCode", &OrderDivision::loginCode);
            b.add("phoneNumber", &OrderDivision::phoneNumber);
            b.add("recommemderName", &OrderDivision::m_recommemderName);
            b.add("recommemderLoginCode", &OrderDivision::m_recommemderLoginCode);
            b.add("recommemderPhone", &OrderDivision::recommemderPhone);
            b.add("proofList", &OrderDivision::proofList);
            b.add("timeoutDatetime", &OrderDivision::timeoutDatetime);
        });
    return cls;
}
