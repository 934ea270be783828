#include "HostSpoofCheck.h"

#include "UiLogging.h"

#include <QList>

#include <unicode/udata.h>
#include <unicode/uniset.h>
#include <unicode/uspoof.h>

#include <algorithm>
#include <memory>

namespace {
struct SpoofCheckerClose
{
    void operator()(USpoofChecker *checker) const { uspoof_close(checker); }
};
using SpoofChecker = std::unique_ptr<USpoofChecker, SpoofCheckerClose>;

// Made once and never changed after: ICU lets any thread check with such a checker. Null
// when ICU could not make it.
const USpoofChecker *spoofChecker()
{
    static const SpoofChecker checker = [] {
        UErrorCode status = U_ZERO_ERROR;
        // ICU reads data from files first (ICU_DATA and the like): the confusables and
        // scripts judged here are the ones built into libicu's own data.
        udata_setFileAccess(UDATA_PACKAGES_FIRST, &status);
        SpoofChecker made(uspoof_open(&status));
        // The characters ICU recommends for identifiers (ASCII letters of both cases, digits
        // and "_" among them), and the "-" a host's label holds. A label is judged as written,
        // not case-folded, which would turn a Kelvin sign, drawn as a "K", into a plain "k".
        icu::UnicodeSet allowed;
        if (const icu::UnicodeSet *recommended = uspoof_getRecommendedUnicodeSet(&status))
            allowed.addAll(*recommended).add(u'-');
        uspoof_setAllowedUnicodeSet(made.get(), &allowed, &status);
        uspoof_setChecks(made.get(), USPOOF_RESTRICTION_LEVEL | USPOOF_INVISIBLE | USPOOF_MIXED_NUMBERS
                                         | USPOOF_HIDDEN_OVERLAY | USPOOF_CHAR_LIMIT,
                         &status);
        uspoof_setRestrictionLevel(made.get(), USPOOF_HIGHLY_RESTRICTIVE);
        if (U_FAILURE(status)) {
            qCWarning(lcPlatformUi) << "no spoof checker, hosts in other letters are not linked:"
                                    << u_errorName(status);
            made.reset();
        }
        return made;
    }();
    return checker.get();
}

const UChar *icuText(QStringView text)
{
    return reinterpret_cast<const UChar *>(text.utf16());
}

bool isAscii(QStringView text)
{
    return std::all_of(text.begin(), text.end(), [](QChar c) { return c.unicode() < 0x80; });
}

// The full stops that end a host's label, as IDNA maps them.
bool endsLabel(QChar c)
{
    return c == u'.' || c == QChar(0x3002) || c == QChar(0xFF0E) || c == QChar(0xFF61);
}

// Whether a label's confusable skeleton (what it reads as) is ASCII; true when ICU cannot
// say, so that a label it cannot read is taken as one that passes for another.
bool readsAsAscii(const USpoofChecker *checker, QStringView label)
{
    UErrorCode status = U_ZERO_ERROR;
    const int32_t length = uspoof_getSkeleton(checker, 0, icuText(label), int32_t(label.size()), nullptr, 0, &status);
    if (status != U_BUFFER_OVERFLOW_ERROR && U_FAILURE(status))
        return true;
    QList<UChar> skeleton(length);
    status = U_ZERO_ERROR;
    uspoof_getSkeleton(checker, 0, icuText(label), int32_t(label.size()), skeleton.data(), length, &status);
    return U_FAILURE(status) || std::all_of(skeleton.cbegin(), skeleton.cend(), [](UChar c) { return c < 0x80; });
}

bool labelPassesForAnother(const USpoofChecker *checker, QStringView label, bool asciiTopLevel)
{
    UErrorCode status = U_ZERO_ERROR;
    const int32_t failed = uspoof_check2(checker, icuText(label), int32_t(label.size()), nullptr, &status);
    if (U_FAILURE(status) || failed != 0)
        return true;
    if (!asciiTopLevel)
        return false;
    // A label beyond ASCII that reads as ASCII passes for that ASCII name, whichever script
    // its letters are: "аррӏе" (Cyrillic), "հօօք" (Armenian), "ᏢᎪᎽᏢᎪᏞ" (Cherokee), "ɡoogle"
    // (Latin, with a script "ɡ").
    return readsAsAscii(checker, label);
}
} // namespace

bool HostSpoofCheck::passesForAnother(QStringView host)
{
    QList<QStringView> labels;
    qsizetype start = 0;
    for (qsizetype at = 0; at <= host.size(); ++at) {
        if (at == host.size() || endsLabel(host[at])) {
            if (at > start)
                labels << host.sliced(start, at - start);
            start = at + 1;
        }
    }
    if (std::all_of(labels.cbegin(), labels.cend(), isAscii))
        return false;
    const USpoofChecker *checker = spoofChecker();
    if (!checker)
        return true;
    // The top-level domain is the last label written (a host may end in ".").
    const bool asciiTopLevel = labels.size() > 1 && isAscii(labels.back());
    return std::any_of(labels.cbegin(), labels.cend(), [&](QStringView label) {
        return !isAscii(label) && labelPassesForAnother(checker, label, asciiTopLevel);
    });
}
