// What the shape cuts built on one primitive (cuts/shapecut.h: circle, regular polygon and the
// frame kinds) share beyond their base classes: the decorated and offset names, the polygon
// representation of a closed shape, the exchange of a shape for a line cut, the box rule of the
// round shapes and the layout of their file elements.
//
// Contract:
// - Lengths in the part's length unit, y up; representation outlines run counter-clockwise.
// - A polygon representation is never handed out with an empty outline: a shape that flattens
//   to nothing (too small for its primitive, or offset away by the tool) appends nothing, so the
//   tool-path generator never receives a contour without points.
// - File layout of a shape cut: "NewCut" (attribute "Class" = the class name) holding the data
//   element (the class name followed by "Data", "Version" 1), which holds the shape element
//   ("Circle", "Rectangle", "Polygon", "Oval", "Ellipse") with the primitive's own element
//   inside, then the base cut's element. Files are not trusted: the readers never assert.
#pragma once

#include "core/result.h"
#include "cuts/basecut.h"

#include <memory>
#include <string>
#include <string_view>

class CDPoint2D;
class CDPoint2DArray;
class CDPrimative2D;
class CXmlMarkup;

// --- names ------------------------------------------------------------------------------------
// name followed by " (", the "Empty" text and ")" when empty is set; otherwise name.
[[nodiscard]] std::string MarkEmptyName(std::string name, bool empty);
// The name of an offset copy of cut: its undecorated name, "-" and the "Offset" text.
[[nodiscard]] std::string MakeOffsetCopyName(const CBaseCut& cut);

// --- offsets ----------------------------------------------------------------------------------
// Puts copy into a new container of its own and appends that container to out.
void AppendOffsetCopy(CCutArray& out, std::unique_ptr<CBaseCut> copy);

// --- representations --------------------------------------------------------------------------
// One closed polygon of cut whose outline is points, turned counter-clockwise: filled when
// forceFilled is set, else filled as the cut.
[[nodiscard]] CDPolygonWithHoles ShapePolygon(const CBaseCut& cut, const CDPoint2DArray& points,
                                              bool forceFilled);
// Appends a polygon representation of cut with one closed polygon whose outline is points,
// turned counter-clockwise: filled when forceFilled is set, else filled as the cut. config is the
// configuration the representation carries (the cut's, or a copy already set to follow the
// outline on the line). Nothing is appended when points is empty.
void AppendShapePolygon(CCutRepresentationArray& out, const CBaseCut& cut,
                        const CCutToolPathConfig& config, const CDPoint2DArray& points,
                        bool forceFilled);
// The configuration of a representation whose geometry already carries the tool offset: a copy
// of config whose location type is on the line.
[[nodiscard]] CCutToolPathConfig OnTheLineConfig(const CCutToolPathConfig& config);
// As AppendShapePolygon for points that already carry the tool offset to config's side (the
// path of the tool centre): the representation follows them on the line, and an unfilled one
// runs the way config's boundary direction asks for that side (GetBoundaryWinding).
void AppendOffsetShapePolygon(CCutRepresentationArray& out, const CBaseCut& cut,
                              const CCutToolPathConfig& config, const CDPoint2DArray& points,
                              bool forceFilled);

// --- conversion -------------------------------------------------------------------------------
// Replaces cut inside its own container by a line cut that takes over its attributes and its
// parent. With shape (the cut is defined) the line cut holds the shape's cubic splines in order,
// is closed and filled as the cut; without it the line cut is empty. cut is deleted by the
// exchange: the caller must not touch it afterwards. A cut in no container is left as it is.
void ReplaceByLineCut(CBaseCut& cut, const CDPrimative2D* shape);

// --- the box rule of round shapes ---------------------------------------------------------------
// The centre and radius of the round shape laid out in the box spanned by two corners: the mid
// point, and half the smaller of the box's width and height.
void GetRoundShapeInBox(const CDPoint2D& corner1, const CDPoint2D& corner2, CDPoint2D& centre,
                        double& radius);

// --- persistence ------------------------------------------------------------------------------
// Writes cut's element after the current element (see the file layout above). "NewCut" is
// added only when cut's class is exactly className. Every markup call's success is folded into
// the result, with the primitive's and the base part's messages.
[[nodiscard]] CResultWMessages WriteShapeCutXML(const CBaseCut& cut, CXmlMarkup& markup,
                                                std::string_view className,
                                                const char* shapeElement,
                                                const CDPrimative2D& shape);
// Reads cut's data element among the current element's children (the caller has found
// "NewCut"): the shape element into shape, then the base part. A missing data or shape element
// makes the result an error without a message of its own; when the shape failed to read, the
// base part is not read. The values read are not checked here (the kinds keep their limits).
[[nodiscard]] CResultWMessages ReadShapeCutXML(CBaseCut& cut, CXmlMarkup& markup,
                                               std::string_view className, const char* shapeElement,
                                               CDPrimative2D& shape);
// A size read from a file must not be negative: a negative value becomes 0 with the warning
// "Invalid value: <dataTag> <field>". True when the value was kept.
bool LimitReadSize(CResultWMessages& result, std::string_view dataTag, std::string_view field,
                   double& value);
