#pragma once

class ViewController;

// What the three forgotten-password screens share: the page background, the translucent
// bar, the back image and the black title "忘记密码".
namespace ForgetPasswordSupport {

void setUpScreen(ViewController *controller);

} // namespace ForgetPasswordSupport
