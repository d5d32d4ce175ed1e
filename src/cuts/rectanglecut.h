// The rectangle family of shape cuts: CRectangleShapeCut, the behaviour the rectangle and the
// rounded rectangle (cuts/roundedrectanglecut.h) share — a rotatable rectangle given by its
// centre, width, height and rotation, held in a CDRect or a shape derived from it — and
// CRectangleCut, the plain rectangle with sharp corners.
//
// Contract (besides the frame cut's, cuts/framecut.h):
// - Lengths in the part's length unit, y up; the rotation in radians, counter-clockwise about
//   the centre. The undefined centre is the kind's SENTINEL in both coordinates.
// - Definition states: STATE_DEFINED once either side exceeds MIN_SIDE (a 5 by 0.02 rectangle is
//   defined); only rectangles whose sides both reach MIN_SIDE yield representations, and a side
//   below MIN_SIDE marks the decorated name empty.
// - Representations: one closed polygon, counter-clockwise. On the line (or raw) the shape's
//   outline; inside or outside the outline offset by half the tool cut width plus the
//   configuration's Offset, carrying the location type on the line. Inside, nothing is handed
//   out when a side shrinks below MIN_SIDE.
// - Handles: two opposite corners of the rectangle (without rounding), turned with any rotation
//   but exactly 0; dragging one keeps the other fixed.
// Editors are not part of the cut: the user interface opens the kind's editor by class name and
// chooses its cursors.
#pragma once

#include "cuts/framecut.h"
#include "geometry/rect.h"

#include <memory>
#include <string>

class CRectangleShapeCut : public CFrameCut
{
  public:
    // The element that holds the primitive inside the cut's data element.
    static constexpr const char* SHAPE_ELEMENT = "Rectangle";
    // Sides above this make the shape defined; both sides must reach it to be machined.
    static constexpr double MIN_SIDE = 0.04;

    CRectangleShapeCut(const CRectangleShapeCut&) = delete;
    CRectangleShapeCut& operator=(const CRectangleShapeCut&) = delete;
    ~CRectangleShapeCut() override;

    // Geometry, representations, conversion, placement, definition, previews and handles come
    // from CFrameCut and CShapeCut.

  protected:
    CRectangleShapeCut() = default;

    // Reads the kind's element (see cuts/shapecutsupport.h) into the primitive, then keeps the
    // frame read within the contract (CheckReadFrame).
    [[nodiscard]] CResultWMessages ReadShapeXML(CXmlMarkup& markup, const char* className);

    [[nodiscard]] double GetDefiningSize() const override { return MIN_SIDE; }
    [[nodiscard]] double GetMinimumSize() const override { return MIN_SIDE; }
};

class CRectangleCut : public CRectangleShapeCut
{
  public:
    static constexpr const char* CLASS_NAME = "CRectangleCut";
    static constexpr double SENTINEL = 9999834.0;
    // The string naming the help page, "rectangle_cut.htm".
    static constexpr int HELP_TOPIC_ID = 375;

    // Undefined centre, sizes and rotation 0, named "Rectangle", not filled.
    CRectangleCut();
    // As a new rectangle, then Copy(other).
    CRectangleCut(const CRectangleCut& other);
    ~CRectangleCut() override;

    [[nodiscard]] const char* GetClassName() const override { return CLASS_NAME; }
    // "Rectangle".
    [[nodiscard]] std::string GetDefaultName() const override;
    // Copies another rectangle's centre, sizes and rotation, then the base part; another kind is
    // a programming error and only the base part is copied.
    void Copy(const CBaseCut& source) override;
    [[nodiscard]] std::unique_ptr<CBaseCut> Clone() const override;
    // One copy, named with the offset name and placed on the current layer.
    // Inward (or by 0): a rectangle shrunk by 2 · distance in each size, with the configuration;
    // an undefined rectangle, or one inward with a side below MIN_SIDE, is copied unchanged; an
    // inward offset that leaves a side below MIN_SIDE appends nothing and answers false. Outward:
    // the exact offset curve, a rounded rectangle grown by 2 · distance with rounding distance,
    // whose configuration has its holding tabs cleared.
    bool Offset(CCutArray& out, double distance, bool inward) const override;
    [[nodiscard]] int GetHelpTopicId() const override { return HELP_TOPIC_ID; }

    // "NewCut" (Class "CRectangleCut") holding "CRectangleCutData" (Version 1) with "Rectangle"
    // (the primitive's "CDRectData") and the base cut's element.
    CResultWMessages WriteXML(CXmlMarkup& markup) const override;
    // Reads "CRectangleCutData" among the current element's children (the caller has found
    // "NewCut"); a missing data element or "Rectangle" is an error without a message, and then
    // the base part is not read. Negative sizes become 0 with a warning.
    CResultWMessages ReadXML(CXmlMarkup& markup) override;

  private:
    [[nodiscard]] const CDRect& GetFrameShape() const override { return m_rect; }
    [[nodiscard]] CDRect& EditFrame() override { return m_rect; }
    [[nodiscard]] double GetSentinel() const override { return SENTINEL; }

    CDRect m_rect;
};
