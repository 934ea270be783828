#pragma once

#include <QSizeF>
#include <QString>

// What the app may know of the device it runs on: its bundle identifier, the
// per-vendor identifier and the logical size of the phone screen.
class Device final
{
public:
    // Setting "bundleIdentifier" when set, else the application name.
    static QString bundleIdentifier();

    // A random UUID (upper case, 8-4-4-4-12) made on first use and kept in the user
    // defaults, so it changes when the app's data folder is replaced, like a reinstall.
    static QString identifierForVendor();

    // Logical screen size in points; 375 x 667 unless the screen stand-in sets another.
    static QSizeF screenSize();
    static void setScreenSize(const QSizeF &size); // an empty size restores the default
};
