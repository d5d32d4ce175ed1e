// The tool-path point: a 3D point of the tool-path generator plus a 16-bit flag word. x and y
// lie in the plane of the part (origin at the part's centre, y up) and z is a depth measured down
// from the stock top (positive inside the material, the safe height negative), all in the part's
// length unit. Coordinates, distances and operators are those of CDPoint3D (results of the
// arithmetic are plain 3D points); the generator moves points in place with
// CMatrix3DSlow::TransformPoint3D. A plain value, stored by the thousand in arrays.
//
// The flag word says how the tool leaves the point. Its move kind (the word masked with
// MOVE_KIND_MASK) stays in force for the following points until a point with another non-zero
// kind; its style switches the material settings (feeds, spindle speed) for the moves that
// follow. A circle kind announces that the next point, marked CENTRE, is the centre of a full
// circle that starts and ends at this point; the centre is no position to move to.
#pragma once

#include "geometry/point3d.h"

#include <cstdint>

class CToolPathPoint : public CDPoint3D
{
  public:
    // ---- flag bits -----------------------------------------------------------------------
    static constexpr int RAPID = 0x001;   // rapid positioning, not counted as machining
    static constexpr int PLUNGE = 0x002;  // linear at the tool's plunge rate
    static constexpr int FEED = 0x004;    // linear at the tool's feed rate
    static constexpr int RAMP = 0x008;    // linear at a rate worked out from each segment's slope
    static constexpr int STYLE_SLOT = 0x010;
    static constexpr int STYLE_EDGE = 0x020;
    static constexpr int STYLE_SCRATCH = 0x040;
    static constexpr int CIRCLE_CW = 0x080;
    static constexpr int CIRCLE_CCW = 0x100;
    static constexpr int CENTRE = 0x200;
    static constexpr int MOVE_KIND_MASK = RAPID | PLUNGE | FEED | RAMP | CIRCLE_CW | CIRCLE_CCW;

    constexpr CToolPathPoint() = default;
    constexpr CToolPathPoint(double xValue, double yValue, double zValue)
        : CDPoint3D(xValue, yValue, zValue)
    {}
    constexpr CToolPathPoint(double xValue, double yValue, double zValue, int flagWord)
        : CDPoint3D(xValue, yValue, zValue),
          flags(static_cast<std::uint16_t>(flagWord & 0xFFFF))
    {}
    // A point at p with no flags.
    constexpr CToolPathPoint(const CDPoint3D& p) : CDPoint3D(p) {}

    // The flag word (0 to 65535).
    [[nodiscard]] int GetFlags() const { return flags; }
    // Keeps the low 16 bits of value.
    void SetFlags(int value) { flags = static_cast<std::uint16_t>(value & 0xFFFF); }

    // kind: the flag word masked with MOVE_KIND_MASK. style: the TOOL_CONSTANTS::STYLE_TYPE
    // number the style bits select, 0 for none; when several are set, scratch wins over edge and
    // edge over slot.
    void GetMoveKind(int& kind, int& style) const;
    // Clears the move kind; style and centre bits stay.
    void ClearMoveKind() { SetFlags(GetFlags() & ~MOVE_KIND_MASK); }
    // Replaces the move kind by kind, which must hold a move-kind bit (asserted).
    void SetMoveKind(int kind);
    // The point at XY distance `distance` from this point towards `to` (which must differ from
    // it), x, y and z interpolated, flags 0. Within a millionth of either end it is a copy of
    // that end, flags included.
    [[nodiscard]] CToolPathPoint Interpolate(const CToolPathPoint& to, double distance) const;

  private:
    std::uint16_t flags = 0;
};
