#pragma once

class QApplication;

// The phone's look for every widget of the application (installed by Screen): no
// hover feedback, no hover frames on tool buttons or anywhere else, since a finger
// does not hover.
namespace PhoneLook {

void install();

} // namespace PhoneLook
