#pragma once

#include <QString>
#include <QVariant>

// The client's settings: defaults registered by the code that owns each key, then the
// file settings.ini in the data folder, then overrides (command line, tests).
class Settings final
{
public:
    static QVariant value(const QString &key);
    static QString string(const QString &key);

    static void registerDefault(const QString &key, const QVariant &value);
    static void setOverride(const QString &key, const QVariant &value); // invalid value clears it
    static void clearOverrides();

    // Reads <dataDir>/settings.ini (or the given file); missing files are fine.
    static void load(const QString &fileName = {});
};
