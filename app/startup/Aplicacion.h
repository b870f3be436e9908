// SPDX-License-Identifier: Apache-2.0
#pragma once
// What the back office sets on its QApplication before the first window, so
// the program and the screenshot tool start alike.

namespace sx {

// Name and organisation (they place the per-user settings), the es_MX
// locale and Qt's Spanish texts, the forms' font, the window icon and the editors' openers.
void PrepararAplicacion();

} // namespace sx
