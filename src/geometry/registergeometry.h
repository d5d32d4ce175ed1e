// Registration of the geometry classes that files name by class: the segments of line-cut
// contours, created through the class-name factory (core/dynamic.h) as paths (CDPath2D) under
// their run-time class names ("CDLine2D", …) when a contour is read.
//
// The program's main and the test programs' main call RegisterGeometryClasses once before any
// file is read; further calls change nothing, from any thread.
#pragma once

// Registers every geometry path class with the program's factory registry.
void RegisterGeometryClasses();
