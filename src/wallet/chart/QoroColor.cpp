/*
 * Gives the chart its three fixed colours and random ones from Qt's global generator. Each random
 * channel is (random mod modulo + offset) / 255, drawn in the order red, green, blue, with full
 * opacity.
 */
#include "QoroColor.h"

#include <QRandomGenerator>

namespace {
quint32 random32()
{
    return QRandomGenerator::global()->generate();
}

QColor channels(quint32 modulo, quint32 offset)
{
    const auto channel = [&] { return double(random32() % modulo + offset) / 255.0; };
    const double r = channel();
    const double g = channel();
    const double b = channel();
    return QColor::fromRgbF(float(r), float(g), float(b), 1.0f);
}
} // namespace

QColor QoroColor::green()
{
    return QColor(77, 186, 122);
}

QColor QoroColor::red()
{
    return QColor(245, 94, 78);
}

QColor QoroColor::brown()
{
    return QColor(119, 107, 95);
}

QColor QoroColor::randomColor()
{
    return channels(255, 0);
}

QColor QoroColor::randomColorDeep()
{
    return channels(100, 55);
}

QColor QoroColor::randomColorlight()
{
    return channels(100, 155);
}

double QoroColor::getRandomByNum(int n)
{
    // A zero or negative n skips the modulo, which would divide by zero; n = 50 gives a value from
    // 100/255 to 149/255.
    const quint32 spread = n > 0 ? random32() % quint32(n) : 0;
    return double(spread + 100) / 255.0;
}
