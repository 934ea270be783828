#pragma once

#include <QString>
#include <QtGlobal>

// Numbers as the screens print and read them. Texts shown to the member follow C's printf
// in the C locale ("%.0f" of 3680.5 is "3680", "." whatever the process locale); typed or
// received texts are read as leading digits, the way the service's own clients read them.

// value printed as "%.<precision>f" would print it: the exact binary value, rounded half
// to even on exact ties, no grouping, always ".".
QString kx_formatFixed(double value, int precision);

// Leading blanks, an optional sign, then the leading digits; anything after is ignored.
// No digits gives 0; a value beyond the type saturates at its limit.
int kx_intValue(const QString &text);
qint64 kx_integerValue(const QString &text);
