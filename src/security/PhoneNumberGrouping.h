#pragma once

#include <QString>

#include <optional>

// The live 3-4-4 grouping of a phone number field ("138-1234-5678"), shared by every
// form that takes a mobile number as it is typed.
namespace PhoneNumberGrouping {

// The longest grouped text a field takes: eleven digits and two dashes, with room for
// one more dash (a twelfth digit makes 15 characters and is refused).
inline constexpr int kMaximumLength = 14;

// The field's whole new text after an edit of the member (the range, in UTF-16 units of
// the current text, replaced by the replacement), or nothing when the edit is refused.
// Spaces in the replacement are dropped; any other character but the digits 0 to 9
// refuses the edit; the dashes of the result stand after the 3rd and the 7th digit.
std::optional<QString> groupedText(const QString &current, qint64 location, qint64 length,
                                   const QString &replacement);

// The digits regrouped 3, 4, 4, 4, ... with "-" between the groups.
QString regroup(const QString &digits);

} // namespace PhoneNumberGrouping
