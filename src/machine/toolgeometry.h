// CMillToolGeometry: the physical shape of one cutting tool (end type, lengths, diameters, flank
// angle, drag stepover, ramp angle, plunge type) and the geometric answers the rest of the
// program asks of it: what an end type can do, how wide the tool cuts at a depth, and the height
// profile of its head on a square grid for the 3D stock simulation.
//
// Units: lengths (free and cutting length, diameters, stepover) are in the geometry's own length
// unit `Units`, which the owning tool sets from its rate unit; setting it
// relabels and never converts. Callers ask in their own unit through the getters ending in "In".
// Angles are degrees. The flank angle is measured from the plane square to the tool axis: at
// radius r from the axis a V-bit's flank lies r·tan(Angle) above its point.
//
// Setters never fail: a value out of range is clamped or replaced (and traced for developers).
// Several consult the end type, so callers set the end type first. Values read from a file pass
// the same limits; what had to be replaced is reported as a warning. Lengths never exceed
// MAX_LENGTH in the geometry's unit, so a damaged file cannot make a tool large enough to exhaust
// memory or overflow arithmetic.
#pragma once

#include "core/result.h"
#include "core/units.h"

#include <cstddef>
#include <string>
#include <vector>

class CXmlMarkup;

class CMillToolGeometry
{
  public:
    // The XML element of a geometry, inside a tool's "Geometry" element.
    static constexpr const char* DATA_TAG = "CMillToolGeometryData";

    // End types, as stored in files.
    enum END_TYPE : int
    {
        END_FLAT = 1,
        END_BALL = 2,
        END_BALL_FLAT_TIP = 3,
        END_VBIT = 4,
        END_VBIT_FLAT_TIP = 5,
        END_VBIT_BALL_TIP = 6,
        END_DRAG = 7,
    };

    // Plunge types. A tool's own type is 1 to 3; PLUNGE_DEFAULT exists for lists whose users defer
    // to the tool's own type.
    enum PLUNGE_TYPE : int
    {
        PLUNGE_DEFAULT = 0,
        PLUNGE_SIMPLE = 1,
        PLUNGE_CHIP_CLEAR = 2,
        PLUNGE_RAMP = 3,
    };

    // The largest length a tool may have, in its own unit: far beyond any real cutter (ten metres
    // or ten thousand inches) while keeping every derived size finite.
    static constexpr double MAX_LENGTH = 10000.0;

    // The largest side of a tool-head Z map: 2047 × 2047 cells (about 65 MB).
    static constexpr int MAX_ZMAP_SIDE = 2047;

    struct CToolEndDescription
    {
        std::string name;
        int endType = END_FLAT;
    };

    struct CPlungeDescription
    {
        std::string name;
        int plungeType = PLUNGE_SIMPLE;
    };

    // The height profile of a tool head on a square grid of odd side N around the tool axis. With
    // h = (N − 1)/2, row i and column j run from −h to h (the axis at 0, 0) and the cell is stored
    // at index (h + j) + (h + i)·N. A cell's height is the height of the cutting surface above
    // the tool's lowest point with the sign reversed (0 at the tip, negative further out); inside
    // is set for cells within the tool's circle.
    class CToolHeadZMap
    {
      public:
        struct CZMap
        {
            bool inside = false;
            double height = 0.0;
        };

        [[nodiscard]] int GetSize() const { return m_size; }
        [[nodiscard]] int GetHalfSize() const { return m_size > 0 ? (m_size - 1) / 2 : 0; }
        [[nodiscard]] const std::vector<CZMap>& GetCells() const { return m_cells; }
        // The cell of row i, column j (each in −h..h); a position outside is a programming error.
        [[nodiscard]] const CZMap& GetCell(int row, int column) const;

        // Empties the map (side 0), or sizes it to side × side cleared cells (side odd, ≥ 1).
        void Reset(int side);
        [[nodiscard]] CZMap& Cell(int row, int column);

      private:
        [[nodiscard]] std::size_t IndexOf(int row, int column) const;

        std::vector<CZMap> m_cells;
        int m_size = 0;
    };

    // --- What an end type can do (a value outside 1..7 is a programming error) ---
    [[nodiscard]] static bool HasFlutes(int endType);       // 1-6; false otherwise
    [[nodiscard]] static bool CanPlunge(int endType);       // 1-6; true otherwise
    [[nodiscard]] static bool HasAngle(int endType);        // 4, 5, 6
    [[nodiscard]] static bool HasTipDiameter(int endType);  // 3, 5, 6
    // Empties the list, then lists the end types 1 to 7 in order with their names.
    static void GetEndDescriptions(std::vector<CToolEndDescription>& descriptions);
    // Empties the list, then lists the plunge types 0 to 3 in order with their names.
    static void GetPlungeDescriptions(std::vector<CPlungeDescription>& descriptions);

    // --- Values ---
    CMillToolGeometry() = default;

    [[nodiscard]] bool operator==(const CMillToolGeometry& other) const = default;

    [[nodiscard]] int GetEndType() const { return m_endType; }
    [[nodiscard]] double GetFreeLength() const { return m_freeLength; }
    [[nodiscard]] double GetFreeLengthIn(ELengthUnit units) const;
    // 0 for an end type without flutes.
    [[nodiscard]] double GetCuttingLength() const;
    [[nodiscard]] double GetCuttingLengthIn(ELengthUnit units) const;
    [[nodiscard]] double GetMainDiameter() const { return m_mainDiameter; }
    [[nodiscard]] double GetMainDiameterIn(ELengthUnit units) const;
    // 0 for an end type without a tip diameter.
    [[nodiscard]] double GetTipDiameter() const;
    [[nodiscard]] double GetTipDiameterIn(ELengthUnit units) const;
    // 0 for an end type without an angle.
    [[nodiscard]] double GetAngle() const;
    [[nodiscard]] double GetStepover() const { return m_stepover; }
    [[nodiscard]] double GetStepoverIn(ELengthUnit units) const;
    // 90 for an end type that cannot plunge.
    [[nodiscard]] int GetRampAngle() const;
    // 1 (simple) for an end type that cannot plunge.
    [[nodiscard]] int GetPlungeType() const;
    [[nodiscard]] ELengthUnit GetUnits() const { return m_units; }

    // An end type outside 1..7 becomes 1; a type that cannot plunge also sets the ramp angle to
    // 90 and the plunge type to simple.
    void SetEndType(int endType);
    // Stored as given (validation reports a length that is not positive), within ±MAX_LENGTH.
    void SetFreeLength(double length);
    // Negative becomes 0; 0 whatever the value for an end type without flutes.
    void SetCuttingLength(double length);
    // Negative becomes 0.
    void SetMainDiameter(double diameter);
    // A value that is not positive becomes 0; 0 for an end type without a tip diameter.
    void SetTipDiameter(double diameter);
    // Clamped to 0..90; 0 for an end type without an angle.
    void SetAngle(double degrees);
    // Negative becomes 0.
    void SetStepover(double stepover);
    // Clamped to 5..90; 90 for an end type that cannot plunge.
    void SetRampAngle(int degrees);
    // 1 to 3; another value becomes 1, and so does every value for an end type that cannot plunge.
    void SetPlungeType(int plungeType);
    // The length unit, without converting any value.
    void SetUnits(ELengthUnit units);

    // --- Computations ---

    // The width the tool cuts at a depth below its tip; depth and width in the length unit
    // `units`. 0 for a depth of 0 or less and for a drag tool.
    [[nodiscard]] double GetCutWidthAtDepth(double depth, ELengthUnit units) const;

    // Fills the map with the head's profile at `resolution` cells per unit length of `units`.
    // A drag tool gives an empty map (side 0). False, with an empty map, when the resolution is
    // not a finite number or the map would need a side above MAX_ZMAP_SIDE.
    bool BuildToolHeadZMap(CToolHeadZMap& map, double resolution, ELengthUnit units) const;

    // One error per failed check, in a fixed order; no title.
    [[nodiscard]] CResultWMessages Validate() const;

    // --- XML ---

    // Adds "CMillToolGeometryData" after the current element and writes the fields (not Units).
    [[nodiscard]] CResultWMessages WriteXML(CXmlMarkup& markup) const;
    // Reads "CMillToolGeometryData" among the current element's children. Every field found is
    // kept; a missing field (other than the optional "Stepover") keeps its value and makes the
    // result an error naming it; a value outside the setters' limits is replaced with a warning.
    // Units is left to the owning tool.
    [[nodiscard]] CResultWMessages ReadXML(CXmlMarkup& markup);

  private:
    void LimitReadValues(CResultWMessages& result);

    int m_endType = END_FLAT;
    double m_freeLength = 0.0;
    double m_cuttingLength = 0.0;
    double m_mainDiameter = 0.0;
    double m_tipDiameter = 0.0;
    double m_angle = 0.0;
    double m_stepover = 0.05;
    int m_rampAngle = 30;
    int m_plungeType = PLUNGE_SIMPLE;
    ELengthUnit m_units = ELengthUnit::Inches;
};
