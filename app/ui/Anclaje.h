// SPDX-License-Identifier: Apache-2.0
#pragma once
// Anchoring of controls on resize. A control carries its marks in the dynamic
// property "Tag": "<LEFT>", "<TOP>", "<RIGHT>", "<BOTTOM>" in any case and order.
// F_AnclarControles records, once while the form loads, each control's distance
// from the right and bottom edges of the widget that holds it (its parent: for a
// QMainWindow, the central widget), in pixels, inside the tag:
//   "<RIGHT>" -> "<RIGHT>margin</RIGHT>", "<BOTTOM>" -> "<BOTTOM>margin</BOTTOM>".
// F_AjustarControles, on every resize, keeps those distances by moving the
// control (right/bottom alone) or stretching it (left+right, top+bottom; never
// below 100 px). Controls without a "Tag", and controls placed by a layout, are
// left alone; a minimised form is not touched.
class QWidget;

namespace sx {

inline constexpr int kMinimoAnclaje = 100;

void F_AnclarControles(QWidget *forma);
void F_AjustarControles(QWidget *forma);

} // namespace sx
