#pragma once

// The look of the phone's alert: AlertView's, and that of the notice a second launch shows in a
// window of its own.
namespace AlertStyle {

inline constexpr char kTitle[] = "QLabel{color:black;font-size:17px;font-weight:bold}";
inline constexpr char kMessage[] = "QLabel{color:black;font-size:13px}";
// A button under a hairline; AlertView draws one more at the left of a second button side by side.
inline constexpr char kButton[] = "QPushButton{border:none;border-top:1px solid rgb(219,219,224);"
                                  "background:transparent;color:rgb(0,122,255);font-size:17px}"
                                  "QPushButton:pressed{background:rgb(230,230,235)}";

inline constexpr int kMargin = 16;    // at either side of the title and the message
inline constexpr int kTopMargin = 20; // above the title, and between the texts and the buttons
inline constexpr int kGap = 4;        // between the title and the message

} // namespace AlertStyle
