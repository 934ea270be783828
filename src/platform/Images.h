#pragma once

#include <QImage>
#include <QString>

// Named image resources from the Qt resource tree ":/images/". A name is tried as
// given, with ".png" and with ".svg" (and "x.png" also as "x.svg"); SVG is rendered at
// its own size. A missing name gives a null image and one warning per name.
class Images final
{
public:
    static QImage named(const QString &name);
    // Forgets the cache (tests that add resources).
    static void clearCache();
};
