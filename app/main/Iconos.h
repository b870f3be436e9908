// SPDX-License-Identifier: Apache-2.0
#pragma once
// Icons of the program's buttons and menus, from the Breeze icon theme (Debian
// package breeze-icon-theme, drawn through Qt's SVG icon engine).
#include <QIcon>
#include <QStyle>

namespace sx {

// The theme icon of that freedesktop name; when the theme or the SVG engine is
// missing, the style's standard icon `alterno` (a null icon for SP_CustomBase).
QIcon IconoTema(const QString &nombre, QStyle::StandardPixmap alterno = QStyle::SP_CustomBase);

} // namespace sx
