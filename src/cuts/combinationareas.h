// CCombinationAreas: the areas a combination has made since it last changed, one per tolerance
// kind, so that its command, its outline, its area and its tool path share one making instead of
// each running the boolean operation again.
//
// Contract:
// - An area is kept with what its making read beyond the members' geometry (CAreaInputs: the
//   curve tolerance and the hole size of each drill pattern among the members, which follow the
//   machine configuration and the tool library without the cut being told) and is found again
//   only for equal inputs. Everything else it depends on changes through the members, and the
//   combination drops its areas whenever a change marks its outline for a rebuild.
// - Areas are immutable once kept and shared by every copy of the set (a snapshot's copy of the
//   combination reads the very arrays the document's cut made, on any thread); each set of areas
//   is changed only by its own owner's thread.
#pragma once

#include "core/libraryservices.h"
#include "geometry/polygonwithholes.h"

#include <array>
#include <memory>
#include <vector>

// What the making of an area read beyond the members' geometry.
struct CAreaInputs
{
    double Tolerance = 0.0;
    // Each drill pattern's hole radius, member by member at any depth; negative for a pattern
    // that gives no holes.
    std::vector<double> HoleSizes;

    bool operator==(const CAreaInputs&) const = default;
};

class CCombinationAreas
{
  public:
    using CArea = std::shared_ptr<const CPolygonObjectsArray>;

    // The area kept for the kind, when it was made from these inputs; null otherwise.
    [[nodiscard]] CArea Find(EToleranceKind kind, const CAreaInputs& inputs) const;
    // Keeps area as the kind's, made from inputs (replacing what the kind held).
    void Keep(EToleranceKind kind, CAreaInputs inputs, CArea area);
    // Drops every area.
    void Clear() noexcept;

  private:
    struct CKept
    {
        CAreaInputs inputs;
        CArea area;
    };
    static constexpr std::size_t kKinds = 3;

    [[nodiscard]] static std::size_t IndexOf(EToleranceKind kind);

    std::array<CKept, kKinds> m_kept;
};
