// What assistive technology learns about our controls beyond what Qt Quick reports by itself.
#pragma once

namespace tessaro {

// Qt Quick 6.4 reports a disabled control as enabled: a screen reader would offer a greyed-out
// button as pressable. Installs, once, an accessibility factory for controls and text inputs
// that adds the disabled state. Call before the first window is shown.
void installAccessibleControls();

} // namespace tessaro
