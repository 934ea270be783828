#pragma once

#include <QColor>

// The chart's colours. Only green is used by the drawing (the fallback series colour);
// the others are there for hosts.
class QoroColor final
{
public:
    QoroColor() = delete;

    static QColor green(); // 77, 186, 122
    static QColor red();   // 245, 94, 78
    static QColor brown(); // 119, 107, 95
    // Each channel (random mod 255) / 255.
    static QColor randomColor();
    // Each channel (random mod 100 + 55) / 255.
    static QColor randomColorDeep();
    // Each channel (random mod 100 + 155) / 255.
    static QColor randomColorlight();
    // ((random mod n) + 100) / 255 for a positive n; 100 / 255 otherwise.
    static double getRandomByNum(int n);
};
