#include "RemoteNotificationModel.h"

#include <QRegularExpression>

#include <cmath>
#include <limits>

const Body &RemoteNotificationModel::theBody() const
{
    static const Body empty;
    return body ? *body : empty;
}

std::optional<int> RemoteNotificationModel::typeFromValue(const QJsonValue &value)
{
    constexpr double kMin = std::numeric_limits<int>::min();
    constexpr double kMax = std::numeric_limits<int>::max();
    switch (value.type()) {
    case QJsonValue::Undefined:
    case QJsonValue::Null:
        return 0;
    case QJsonValue::Double: {
        const double number = value.toDouble();
        if (!std::isfinite(number) || number != std::trunc(number) || number < kMin || number > kMax)
            return std::nullopt;
        return int(number);
    }
    case QJsonValue::String: {
        static const QRegularExpression digits(QStringLiteral("\\A-?(0|[1-9][0-9]{0,9})\\z"));
        const QString text = value.toString();
        if (!digits.match(text).hasMatch())
            return std::nullopt;
        const qint64 number = text.toLongLong();
        if (number < qint64(kMin) || number > qint64(kMax))
            return std::nullopt;
        return int(number);
    }
    default:
        return std::nullopt;
    }
}

bool RemoteNotificationModel::readTypesStrictly(const QJsonObject &payload)
{
    const std::optional<int> type = typeFromValue(payload.value(QLatin1String("theAssociatedType")));
    const QJsonValue bodyValue = payload.value(QLatin1String("body"));
    // A body that is no object is the empty one, whose side is 0.
    const std::optional<int> side =
        bodyValue.isObject() ? typeFromValue(bodyValue.toObject().value(QLatin1String("orderType"))) : 0;
    if (!type || !side)
        return false;
    theAssociatedType = *type;
    if (body)
        body->orderType = *side;
    return true;
}
