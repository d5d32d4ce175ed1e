// The seven shape kinds the shape editor (shapecuteditor.h) knows, one CShapeKind row each:
// - circle: centre and radius ("Configuration" 27);
// - ellipse, oval, rectangle: centre, width, height and angle of the frame ("Configuration" 29,
//   25 and 31), one design for the three kinds;
// - rounded rectangle: the frame and the corner radius ("Configuration" 33);
// - regular polygon: centre, radius, corner radius, angle and number of sides
//   ("Configuration" 35); a new polygon gets the sides the Shapes gallery asked for (its variant:
//   "Triangle" 3, "Square" 4), 5 for a variant below 3;
// - parallel lines: the frame, the orientation, the symmetry, the number of lines and the two
//   ends ("Configuration" 37, shown active); a new cut gets the gallery's variant (1 three lines,
//   2 five horizontal lines with arrow ends, 3 five vertical lines with arrow ends).
// A new kind is one more row; the editor registry opens every row's editor.
#pragma once

#include "ui/editors/shapecuteditor.h"

#include <span>

// Every shape kind, one row each; the rows live as long as the program.
[[nodiscard]] std::span<const CShapeKind> GetShapeKinds();
