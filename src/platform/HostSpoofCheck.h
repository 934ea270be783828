#pragma once

#include <QStringView>

// Whether a host name, as a text writes it, passes for another host. ICU's spoof checker
// (from the data libicu itself holds) judges each label on its own, split on "." and the
// full stops IDNA maps to it: a label passes for another when it holds a character beyond
// those ICU recommends for identifiers and the "-" of a host, judged as written and under
// any top-level domain (Latin small capitals "ᴘᴀʏᴘᴀʟ", Coptic "ⲣⲁⲩⲣⲁⲗ", a script "ɡ", a
// Kelvin sign for a "K"; "Straße" and "MÜNCHEN" hold none), when it mixes scripts beyond
// ICU's highly restrictive level ("pаypal" with a Cyrillic "а", "gοοgle" with Greek "ο",
// "gօօgle" with Armenian "օ"), hides a mark in a letter or repeats one, or mixes digits of
// several systems; and under an ASCII top-level domain, when it holds characters beyond
// ASCII and its confusable skeleton is ASCII, whichever script its letters are
// ("аррӏе.com" reads as "appie.com", "հօօք.com" as "hoof.com", "ᏢᎪᎽᏢᎪᏞ.com" as
// "PAYPAL.com", "ɡoogle.com" with a Latin script "ɡ" as "google.com"; the skeletons of
// "пример" and "café" are not ASCII). A label of ASCII characters alone
// never passes for another; when ICU cannot make its checker, every host with a label of
// other characters does.
class HostSpoofCheck final
{
public:
    HostSpoofCheck() = delete;

    static bool passesForAnother(QStringView host);
};
