#pragma once

class QApplication;

// The phone's look for every widget of the application (installed by Screen): no
// hover feedback, no hover frames on tool buttons or anywhere else, since a finger
// does not hover. Views placed inside a button keep their own palette colours instead
// of taking the button's text and background roles. The phone's system font (PhoneFont).
namespace PhoneLook {

void install();

} // namespace PhoneLook
