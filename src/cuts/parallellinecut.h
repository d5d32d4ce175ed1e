// CParallelLineCut: the cut kind of a row of evenly spaced parallel straight lines filling a
// rotatable frame (centre, width, height, rotation). On each side, left and right, the line ends
// may stay on the frame edge, follow a sine arc or form an arrow point, with a depth
// (adjustment) and a direction (invert) of their own. The lines are machined as open paths; the
// cut is never filled. Stored under the class name "CParallelLineCut".
//
// Contract:
// - Lengths in the part's length unit, y up; the rotation in radians, counter-clockwise about
//   the centre. In the frame's own coordinates horizontal lines run along x and are stacked
//   across the height, vertical lines run along y and are stacked across the width; a line's
//   left end is its end at the smaller coordinate along it, and lines run from left to right.
// - The lines are built afresh by BuildLines wherever they are needed (outline, hit test,
//   representations, conversion, previews), so what is seen, machined and converted agree.
// - Rotations up to ROTATION_THRESHOLD (0.01 radians) either way are not applied to the lines
//   or the handles, though the frame keeps them; the sideways moves of inside and outside tool
//   paths and of offset copies follow the lines, turned with them.
// - A centre within SENTINEL_TOLERANCE of (UNDEFINED_CENTRE, UNDEFINED_CENTRE) means that no
//   centre has been given; setting it also sets the sizes and the rotation to 0. Definition
//   state: STATE_DEFINED once a side exceeds MIN_SIZE (0.04). Lines exist only while both sides
//   are at least MIN_SIZE, and are machined only while the frame is a whole shape (CShapeCut).
//   Thresholds are plain numbers in the part's unit.
// - Invariants: MIN_NUMBER_LINES <= NumberLines <= MAX_NUMBER_LINES; end types are END_TYPES;
//   adjustments lie in 0..MAX_ADJUSTMENT and are 0 on a flat side; while Symmetric is set the
//   right side repeats the left. Values read from files are brought into these limits with a
//   warning.
// Editors, cursors, handle pictures and the gallery presets belong to the user interface, which
// finds the parallel-lines editor by the class name.
#pragma once

#include "cuts/framecut.h"
#include "geometry/line2d.h"
#include "geometry/rect.h"

#include <memory>
#include <string>
#include <vector>

class CXmlClassReader;

class CParallelLineCut : public CFrameCut
{
  public:
    // The shape of one side's line ends (stored in files as the number).
    enum END_TYPES : int
    {
        END_FLAT = 0,   // every line ends on the frame edge
        END_CURVE = 1,  // the ends lie on a sine arc
        END_ARROW = 2,  // the ends lie on two slopes meeting at the middle line
    };

    static constexpr const char* CLASS_NAME = "CParallelLineCut";
    static constexpr const char* DATA_TAG = "CParallelLineCutData";
    // The element that holds the frame inside the data element.
    static constexpr const char* FRAME_TAG = "Rectangle";

    // The centre of a cut that has none.
    static constexpr double UNDEFINED_CENTRE = 9999534.0;
    // A side above this defines the cut; both sides at least this give lines.
    static constexpr double MIN_SIZE = 0.04;
    // A point this close to a line (and inside the frame) hits the cut.
    static constexpr double HIT_DISTANCE = 0.1;
    // Lines and handles are turned when |rotation| exceeds this.
    static constexpr double ROTATION_THRESHOLD = 0.01;
    static constexpr int MIN_NUMBER_LINES = 2;
    // More lines than a router could cut apart in any frame a part holds; the bound keeps a count
    // from a file from asking for unbounded memory.
    static constexpr int MAX_NUMBER_LINES = 1000;
    static constexpr int DEFAULT_NUMBER_LINES = 5;
    static constexpr int MAX_ADJUSTMENT = 100;
    // The end depth is adjustment / ADJUSTMENT_DIVISOR of the half length, so that even with
    // both sides at the maximum no line shrinks to a point.
    static constexpr double ADJUSTMENT_DIVISOR = 101.0;
    // Handle indexes beside the two frame corners (0 and 1).
    static constexpr int HANDLE_LEFT_END = 2;
    static constexpr int HANDLE_RIGHT_END = 3;
    // The string numbers of the kind's name and of its help page ("parallel_lines_cut.htm").
    static constexpr unsigned DEFAULT_NAME_TEXT = 660;
    // The string numbers of the end types' names, in END_TYPES order.
    static constexpr unsigned END_TYPE_TEXTS[] = {534, 472, 421};
    static constexpr int HELP_TOPIC = 373;

    // --- life ---------------------------------------------------------------------------------
    // No centre, sizes and rotation 0, five horizontal lines with flat ends, symmetric, named
    // "Parallel Lines", not filled.
    CParallelLineCut();
    // As the default constructor, then Copy(other).
    CParallelLineCut(const CParallelLineCut& other);
    CParallelLineCut& operator=(const CParallelLineCut&) = delete;
    ~CParallelLineCut() override = default;

    // --- frame --------------------------------------------------------------------------------
    // Centre, sizes, rotation, their setters and the definition state come from CFrameCut.
    [[nodiscard]] const CDRect& GetFrame() const { return m_frame; }

    // --- settings -----------------------------------------------------------------------------
    // The name the user sees for an end type ("Flat", "Curve", "Arrow"); empty for a value
    // outside END_TYPES.
    [[nodiscard]] static std::string GetEndTypeName(END_TYPES type);
    [[nodiscard]] int GetNumberLines() const { return m_numberLines; }
    [[nodiscard]] bool IsVertical() const { return m_vertical; }
    [[nodiscard]] END_TYPES GetLeftEndType() const { return m_leftEndType; }
    [[nodiscard]] END_TYPES GetRightEndType() const { return m_rightEndType; }
    [[nodiscard]] bool IsSymmetric() const { return m_symmetric; }
    [[nodiscard]] int GetLeftAdjustment() const { return m_leftAdjustment; }
    [[nodiscard]] int GetRightAdjustment() const { return m_rightAdjustment; }
    [[nodiscard]] bool GetLeftInvert() const { return m_leftInvert; }
    [[nodiscard]] bool GetRightInvert() const { return m_rightInvert; }

    // Every setter invalidates the cut first.
    // Fewer than MIN_NUMBER_LINES is a programming error and stores MIN_NUMBER_LINES; more than
    // MAX_NUMBER_LINES stores MAX_NUMBER_LINES.
    void SetNumberLines(int count);
    // Stores the direction, then applies the right and the left adjustment again.
    void SetVertical(bool vertical);
    // Store the side's end type (while Symmetric, both sides'), then apply the left and the
    // right adjustment again, which clears the adjustment of a flat side. A value outside
    // END_TYPES is a programming error and stores END_FLAT.
    void SetLeftEndType(END_TYPES type);
    void SetRightEndType(END_TYPES type);
    // 0 on a flat side, else clamped to 0..MAX_ADJUSTMENT; while Symmetric also the other side's.
    void SetLeftAdjustment(int adjustment);
    void SetRightAdjustment(int adjustment);
    // While Symmetric also the other side's.
    void SetLeftInvert(bool invert);
    void SetRightInvert(bool invert);
    // Setting it copies the left end type, adjustment and invert flag to the right side.
    void SetSymmetric(bool symmetric);

    // Replaces lines by the lines of frame under this cut's settings: none when the frame's
    // centre is undefined or a side is below MIN_SIZE, otherwise NumberLines lines, each from
    // its left end to its right end, the first and the last on the frame's edges.
    void BuildLines(std::vector<CDLine2D>& lines, const CDRect& frame) const;

    // --- the cut interface --------------------------------------------------------------------
    [[nodiscard]] const char* GetClassName() const override { return CLASS_NAME; }
    // "Parallel Lines".
    [[nodiscard]] std::string GetDefaultName() const override;
    // Lines are never pocketed.
    [[nodiscard]] bool CanBeFilled() const override { return false; }

    // Copies another parallel-lines cut's frame and settings, then the base part. Another kind
    // is a programming error and leaves the geometry unchanged.
    void Copy(const CBaseCut& source) override;
    [[nodiscard]] std::unique_ptr<CBaseCut> Clone() const override;

    // One polygon representation of two-point polygons, one per line from its left end to its
    // right end: closed and filled when forceFilled is set, else open. Inside and outside (not
    // raw) move every line sideways by Offset + tool radius — inside towards the frame's own +y
    // (horizontal lines) or −x (vertical lines), outside the other way — and the representation's
    // configuration then says on the line. Nothing without lines.
    void GetRepresentations(CCutRepresentationArray& out, EToleranceKind approximation,
                            bool forceFilled, bool raw) const override;
    // Inside the frame and within HIT_DISTANCE of a line.
    [[nodiscard]] bool HitTest(const CDPoint2D& p) const override;
    // One copy (distance >= 0) with the frame, the settings and a full copy of the configuration
    // (holding tabs included), named "<name>-Offset" on the current layer; a defined cut's copy
    // is moved across the lines by distance, inward the way inside tool paths move. Always true.
    bool Offset(CCutArray& out, double distance, bool inward) const override;
    // Replaces this cut in its container by a group of open, unfilled line cuts named "Line",
    // one per line (the group named "Group-<name>", taking this cut's parent); without lines by
    // one empty line cut. This object is deleted.
    void ConvertToLineCuts() override;

    // Placement comes from CFrameCut; the left and right settings are not exchanged by a mirror,
    // and a scale spreads the same lines over the new frame.

    // --- definition, previews and handles -----------------------------------------------------
    // The definition (CFrameCut) keeps the settings. The previews draw the lines of the frame
    // (state 2) or of the rubber-band frame (state 1), one line each.
    bool DrawCreationPreview(CCanvas* canvas, const CCanvasPen& pen, const CMatrix3DSlow& view,
                             const CDPoint2D& cursor) const override;
    bool DrawCreationPreviewBox(CCanvas* canvas, const CCanvasPen& pen, const CMatrix3DSlow& view,
                                const CDPoint2D& corner1, const CDPoint2D& corner2) const override;
    // The two frame corners (indexes 0 and 1, TYPE_PRIMARY), then for each shaped side an end
    // handle (HANDLE_LEFT_END, HANDLE_RIGHT_END, TYPE_SECONDARY) on the frame's centre line, inset
    // from the frame edge by adjustment / 100 of the half length.
    void GetControlPoints(std::vector<PRIMATIVE_CUT::CControlPoint>& out) const override;
    // Corners: the opposite corner is held. End handles: the adjustment becomes the handle's
    // inset from its frame edge in hundredths of the half length (clamped by the setter).
    void MoveControlPoint(const PRIMATIVE_CUT::CControlPoint& handle, const CDPoint2D& to) override;
    [[nodiscard]] int GetHelpTopicId() const override { return HELP_TOPIC; }

    // --- persistence --------------------------------------------------------------------------
    // "NewCut" (Class "CParallelLineCut", only for an object of exactly this class) holding
    // "CParallelLineCutData" (Version 1) with "NumberLines", "Vertical", "LeftEndType",
    // "RightEndType", "Symmetric", "LeftAdjustment", "RightAdjustment", "LeftInvert",
    // "RightInvert" (flags "0" or "1"), "Rectangle" (the frame's element) and the base element.
    CResultWMessages WriteXML(CXmlMarkup& markup) const override;
    // Reads "CParallelLineCutData" among the current element's children. The settings are read
    // in the writer's order until one is missing (an error; the rest keep their defaults), then
    // the frame and the base part while nothing has failed. Values outside the setters' limits
    // are brought into them with a warning; the undefined centre clears the sizes. A symmetric
    // cut then takes its right side from its left.
    CResultWMessages ReadXML(CXmlMarkup& markup) override;

  protected:
    // One clone of each line, in order, when defined.
    void RebuildOutline(CDOutline& outline) const override;

  private:
    // Whether lines, handles and sideways moves are turned by the rotation.
    [[nodiscard]] bool IsTurned() const override;
    // Takes other's frame and settings.
    void CopyShape(const CParallelLineCut& other);
    // The inset of line k's end on one side (end type, adjustment, invert) for half length
    // halfLength.
    [[nodiscard]] double EndInset(int k, double halfLength, END_TYPES type, int adjustment,
                                  bool invert) const;
    // The move of distance across the lines, towards the inside side of a tool path when
    // inside, turned with the lines.
    [[nodiscard]] CDDelta2D AcrossLines(double distance, bool inside) const;
    // Draws the lines of frame.
    bool DrawLines(CCanvas* canvas, const CCanvasPen& pen, const CMatrix3DSlow& view,
                   const CDRect& frame) const;
    // Reads the nine settings in order until one is missing, keeping them within the limits.
    void ReadSettings(CXmlClassReader& reader, CResultWMessages& result);

    [[nodiscard]] const CDRect& GetFrameShape() const override { return m_frame; }
    [[nodiscard]] CDRect& EditFrame() override { return m_frame; }
    [[nodiscard]] double GetSentinel() const override { return UNDEFINED_CENTRE; }
    [[nodiscard]] double GetDefiningSize() const override { return MIN_SIZE; }
    [[nodiscard]] double GetMinimumSize() const override { return MIN_SIZE; }

    CDRect m_frame;
    int m_numberLines = DEFAULT_NUMBER_LINES;
    bool m_vertical = false;
    END_TYPES m_leftEndType = END_FLAT;
    END_TYPES m_rightEndType = END_FLAT;
    bool m_symmetric = true;
    int m_leftAdjustment = 0;
    int m_rightAdjustment = 0;
    bool m_leftInvert = false;
    bool m_rightInvert = false;
};
