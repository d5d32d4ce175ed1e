// CGridOptions: the design view's grid, tick and snap settings, and the snapping every editor uses
// for mouse positions.
//
// Contract:
// - The grid lies in the part's origin coordinates: whole-unit lines at every integer coordinate
//   and snap points at every multiple of 1 / (tick count + 1) of a unit.
// - The four transforms are shared with their owners (the document's two origin transforms, the
//   view's two client transforms), so snapping always sees the current ones; they are attached
//   once, and a copy shares the same four.
// - Snapping needs the grid shown and snap on; otherwise points pass unchanged. Rounding is done
//   in double, so a point far from the origin snaps as well as one near it.
// - The settings are not stored anywhere: every new view starts with the defaults.
#pragma once

#include "geometry/point2d.h"

#include <QPoint>

#include <memory>

class CMatrix3DSlow;

class CGridOptions
{
  public:
    static constexpr int kMinTickCount = 1;
    static constexpr int kMaxTickCount = 20;

    // Grid and ticks shown, 3 ticks, snap off, no transforms.
    CGridOptions() = default;
    virtual ~CGridOptions() = default;
    CGridOptions(const CGridOptions&) = default;
    CGridOptions& operator=(const CGridOptions&) = default;

    // Stores the four shared transforms; attaching twice is a programming error.
    void SetTransforms(std::shared_ptr<CMatrix3DSlow> modelToOrigin,
                       std::shared_ptr<CMatrix3DSlow> originToModel,
                       std::shared_ptr<CMatrix3DSlow> clientToModel,
                       std::shared_ptr<CMatrix3DSlow> modelToClient);

    // The client point snapped to the grid (each coordinate rounded half away from zero). With a
    // reference point the grid point wins only when it is closer than 0.8 times the reference's
    // distance, so references (other cuts' points) have priority within that margin.
    [[nodiscard]] QPoint Snap(QPoint point, const QPoint* reference = nullptr) const;
    // The nearest snap point of a model point, in model coordinates; an exact half goes toward
    // zero.
    [[nodiscard]] CDPoint2D SnapModelPoint(const CDPoint2D& point) const;
    // How near the mouse must come to a snap point, in pixels: the on-screen snap step plus 1;
    // 0 while snapping is off.
    [[nodiscard]] int GetSnapRange() const;
    // Limits the tick count to 1 to 20.
    void ValidateTickCount();

    [[nodiscard]] int GetTickCount() const { return m_tickCount; }
    void SetTickCount(int count) { m_tickCount = count; }
    [[nodiscard]] bool IsGridShown() const { return m_gridShown; }
    void SetGridShown(bool shown) { m_gridShown = shown; }
    [[nodiscard]] bool AreTicksShown() const { return m_ticksShown; }
    void SetTicksShown(bool shown) { m_ticksShown = shown; }
    [[nodiscard]] bool IsSnapOn() const { return m_snap; }
    void SetSnap(bool snap) { m_snap = snap; }
    // Whether points snap now: the snap flag with the grid shown.
    [[nodiscard]] bool IsSnapping() const { return m_snap && m_gridShown; }

  private:
    int m_tickCount = 3;
    bool m_gridShown = true;
    bool m_ticksShown = true;
    bool m_snap = false;
    std::shared_ptr<CMatrix3DSlow> m_modelToOrigin;
    std::shared_ptr<CMatrix3DSlow> m_originToModel;
    std::shared_ptr<CMatrix3DSlow> m_clientToModel;
    std::shared_ptr<CMatrix3DSlow> m_modelToClient;
};
