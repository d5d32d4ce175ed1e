// CRoundedRectangleCut: the rectangle cut with its four corners rounded by one radius, the
// rounding. It is drawn by the user and is also what a rectangle's outward offset makes. It
// behaves as the rectangle of cuts/rectanglecut.h (states, handles, edits, representations by
// the same rules) with these differences:
// - The rounding is stored as entered (never negative, not limited by the sides); drawing, hit
//   tests, machining and conversion use the effective rounding, the smallest of the rounding
//   and half of either side, so enlarging the rectangle brings the entered radius back. An
//   effective rounding below 0.01 makes the cut behave as the plain rectangle.
// - Offset outlines keep concentric corners: outside, corners of rounding + offset + tool
//   radius; inside, the corner radius shrinks and turns sharp once the offset and tool radius
//   exceed the rounding.
// - Clearing the layout leaves the rotation and the rounding as they are.
#pragma once

#include "cuts/rectanglecut.h"
#include "geometry/rectrounded.h"

#include <memory>
#include <string>

class CRoundedRectangleCut : public CRectangleShapeCut
{
  public:
    static constexpr const char* CLASS_NAME = "CRoundedRectangleCut";
    static constexpr double SENTINEL = 9999432.0;
    // The string naming the help page, "rounded_rectangle_cut.htm".
    static constexpr int HELP_TOPIC_ID = 379;

    // Undefined centre, sizes, rotation and rounding 0, named "Round Rectangle", not filled.
    CRoundedRectangleCut();
    // As a new rounded rectangle, then Copy(other).
    CRoundedRectangleCut(const CRoundedRectangleCut& other);
    ~CRoundedRectangleCut() override;

    // The stored rounding (not the effective one).
    [[nodiscard]] double GetRounding() const { return m_rect.GetRounding(); }
    // Invalidates and stores the rounding (not above 0: 0; a negative one is a programming
    // error). It needs no centre and is not limited to the sides.
    void SetRounding(double rounding);

    [[nodiscard]] const char* GetClassName() const override { return CLASS_NAME; }
    // "Round Rectangle".
    [[nodiscard]] std::string GetDefaultName() const override;
    // Copies another rounded rectangle's rectangle and rounding, then the base part; another
    // kind is a programming error and only the base part is copied.
    void Copy(const CBaseCut& source) override;
    [[nodiscard]] std::unique_ptr<CBaseCut> Clone() const override;
    // One rounded rectangle with the configuration (holding tabs included), the offset name and
    // the current layer. An undefined one, or one inward with a side below MIN_SIDE, is copied
    // unchanged; an inward offset that leaves a side below MIN_SIDE appends nothing and answers
    // false; inward by a distance the sides shrink by 2 · distance and the
    // rounding by distance (each at least 0); outward (or by 0) they grow by the same amounts.
    bool Offset(CCutArray& out, double distance, bool inward) const override;
    // Centre undefined, sizes 0; rotation and rounding stay.
    void ClearDefiningPoints() override;
    [[nodiscard]] int GetHelpTopicId() const override { return HELP_TOPIC_ID; }

    // "NewCut" (Class "CRoundedRectangleCut") holding "CRoundedRectangleCutData" (Version 1)
    // with "Rectangle" (the primitive's "CDRectRoundedData") and the base cut's element.
    CResultWMessages WriteXML(CXmlMarkup& markup) const override;
    // As the rectangle's reader; a negative rounding also becomes 0 with a warning.
    CResultWMessages ReadXML(CXmlMarkup& markup) override;

  private:
    [[nodiscard]] const CDRect& GetFrameShape() const override { return m_rect; }
    [[nodiscard]] CDRect& EditFrame() override { return m_rect; }
    [[nodiscard]] double GetSentinel() const override { return SENTINEL; }

    CDRectRounded m_rect;
};
