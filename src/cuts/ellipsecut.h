// CEllipseCut: the cut kind of a rotatable ellipse — the ellipse inscribed in a frame given by
// its centre, width, height and rotation, held in one CDEllipse. It is laid out by two corners,
// reshaped by dragging two opposite frame corners, machined on the line, inside or outside and
// stored under the class name "CEllipseCut".
//
// Contract:
// - Lengths in the part's length unit, y up; the rotation in radians, counter-clockwise about
//   the centre. Width and height are never negative.
// - A centre within SENTINEL_TOLERANCE of (UNDEFINED_CENTRE, UNDEFINED_CENTRE) means that no
//   centre has been given; setting it also sets the sizes and the rotation to 0.
// - Definition state (never stored): STATE_NO_CENTRE without a centre, STATE_DEFINED when a side
//   exceeds MIN_SIZE (0.04), STATE_TOO_SMALL otherwise. Names, representations and inward
//   offsets need both sides at least MIN_SIZE. Thresholds are plain numbers in the part's unit.
// - The offset curve of an ellipse is no ellipse: offset copies are closed line cuts of cubic
//   splines fitted to the true parallel curve within FIT_TOLERANCE_INCHES (0.005 inch, 0.127 mm).
// Editors, cursors and handle pictures belong to the user interface, which finds the ellipse's
// editor by its class name.
#pragma once

#include "cuts/framecut.h"
#include "geometry/ellipse.h"

#include <memory>
#include <string>

class CEllipseCut : public CFrameCut
{
  public:
    static constexpr const char* CLASS_NAME = "CEllipseCut";
    static constexpr const char* DATA_TAG = "CEllipseCutData";
    // The element that holds the primitive inside the data element.
    static constexpr const char* ELLIPSE_TAG = "Ellipse";

    // The centre of an ellipse that has none.
    static constexpr double UNDEFINED_CENTRE = 999983.0;
    // A side above this defines the ellipse; both sides at least this make it machinable.
    static constexpr double MIN_SIZE = 0.04;
    // How far fitted offset splines may stray from the parallel curve, in inches; a millimetre
    // part uses the same length in millimetres.
    static constexpr double FIT_TOLERANCE_INCHES = 0.005;
    // The offset copy is turned when its rotation exceeds this.
    static constexpr double OFFSET_ROTATION_THRESHOLD = 0.0001;
    // The string numbers of the kind's name and of its help page ("ellipse_cut.htm").
    static constexpr unsigned DEFAULT_NAME_TEXT = 509;
    static constexpr int HELP_TOPIC = 363;

    // --- life ---------------------------------------------------------------------------------
    // No centre, sizes and rotation 0, named "Ellipse", not filled.
    CEllipseCut();
    // As the default constructor, then Copy(other).
    CEllipseCut(const CEllipseCut& other);
    CEllipseCut& operator=(const CEllipseCut&) = delete;
    ~CEllipseCut() override = default;

    // --- geometry -----------------------------------------------------------------------------
    // Centre, sizes, rotation, their setters and the definition state come from CFrameCut.
    [[nodiscard]] const CDEllipse& GetEllipse() const { return m_ellipse; }
    // The fitting tolerance of offsets in a part's length unit.
    [[nodiscard]] static double GetFitTolerance(ELengthUnit units);

    // --- the cut interface --------------------------------------------------------------------
    [[nodiscard]] const char* GetClassName() const override { return CLASS_NAME; }
    // "Ellipse".
    [[nodiscard]] std::string GetDefaultName() const override;

    // Copies another ellipse's primitive, then the base part. Another kind is a programming
    // error and leaves the geometry unchanged.
    void Copy(const CBaseCut& source) override;
    [[nodiscard]] std::unique_ptr<CBaseCut> Clone() const override;

    // One copy (distance >= 0) named "<name>-Offset" on the current layer:
    // - distance 0, an undefined ellipse, or an inward offset of one with a side below
    //   MIN_SIZE: an ellipse with the same geometry and a full copy of the configuration;
    // - inward, when a side minus 2 · distance falls below MIN_SIZE: nothing (answers false);
    // - otherwise a closed line cut of cubic splines fitted to the parallel curve (see the
    //   contract), filled as this cut, its configuration copied with the holding tabs cleared.
    bool Offset(CCutArray& out, double distance, bool inward) const override;
    // The representations (CFrameCut) follow the ellipse's outline; inside and outside, its
    // parallel curve at Offset + tool radius. Conversion gives a closed line cut of its four
    // Bezier quarters. Definition, previews and corner handles come from CFrameCut.
    [[nodiscard]] int GetHelpTopicId() const override { return HELP_TOPIC; }

    // --- persistence --------------------------------------------------------------------------
    // "NewCut" (Class "CEllipseCut", only for an object of exactly this class) holding
    // "CEllipseCutData" (Version 1) with "Ellipse" (the CDEllipse element) and the base element.
    CResultWMessages WriteXML(CXmlMarkup& markup) const override;
    // Reads "CEllipseCutData" among the current element's children. A missing data element, a
    // missing "Ellipse" or a primitive that fails to read is an error without a message of its
    // own, and the base part is then not read. Negative sides become 0 with a warning.
    CResultWMessages ReadXML(CXmlMarkup& markup) override;

  private:
    // A new ellipse cut with this one's configuration (tabs included), the offset name and the
    // current layer.
    [[nodiscard]] std::unique_ptr<CEllipseCut> NewOffsetEllipse() const;
    // The closed line cut of the parallel curve at distance; null when no curve could be fitted.
    [[nodiscard]] std::unique_ptr<CBaseCut> NewOffsetLineCut(double distance, bool inward) const;

    [[nodiscard]] const CDRect& GetFrameShape() const override { return m_ellipse; }
    [[nodiscard]] CDRect& EditFrame() override { return m_ellipse; }
    [[nodiscard]] double GetSentinel() const override { return UNDEFINED_CENTRE; }
    [[nodiscard]] double GetDefiningSize() const override { return MIN_SIZE; }
    [[nodiscard]] double GetMinimumSize() const override { return MIN_SIZE; }

    CDEllipse m_ellipse;
};
