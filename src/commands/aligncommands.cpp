#include "commands/aligncommands.h"

#include "core/stringtable.h"
#include "cuts/basecut.h"
#include "geometry/axisalignedrect.h"

#include <algorithm>
#include <cassert>
#include <utility>

namespace UNDO {

namespace {

constexpr unsigned kAlignCuts = 412;

bool CanMove(const CCutArray& cuts)
{
    return std::all_of(cuts.begin(), cuts.end(), [](const CSharedPointerWContainer& cut) {
        return (cut->GetCut()->GetCapabilities() & CBaseCut::CAPABILITY_MOVE_AND_SIZE) != 0;
    });
}

// A cut's box and its place in the command's array, as distribution orders them.
struct CSortData
{
    std::size_t Index;
    CDAxisAlignedRect Rect;
};

}  // namespace

// ---------------------------------------------------------------------------------------------
// CAlignCutsCommand

CAlignCutsCommand::CAlignCutsCommand(CCommandTarget& document, CCutArray cuts, EAlignment alignment)
    : CTransformedCopiesCommand(document, std::move(cuts)),
      m_alignment(alignment)
{
    assert(Cuts().size() > 1 && "an alignment of fewer than two cuts");
    SetDescription(GetResourceString(kAlignCuts));
}

bool CAlignCutsCommand::Distributes() const
{
    return m_alignment == EAlignment::DistributeX || m_alignment == EAlignment::DistributeY;
}

bool CAlignCutsCommand::MayTransform() const
{
    return Cuts().size() >= (Distributes() ? 3U : 2U) && CanMove(Cuts());
}

void CAlignCutsCommand::TransformCopies(const CCutArray& copies)
{
    std::vector<CDDelta2D> offsets(Cuts().size(), CDDelta2D());
    if (Distributes())
        Distribute(offsets);
    else
        AlignToReference(offsets);
    for (std::size_t i = 0; i < copies.size(); ++i)
        copies[i]->GetCut()->Translate(offsets[i], false);
}

void CAlignCutsCommand::AlignToReference(std::vector<CDDelta2D>& out) const
{
    const CDAxisAlignedRect& reference = Cuts().front()->GetCut()->GetAxisAlignedRect();
    const CDPoint2D referenceCentre = reference.GetCenter();
    for (std::size_t i = 1; i < Cuts().size(); ++i) {
        const CDAxisAlignedRect& rect = Cuts()[i]->GetCut()->GetAxisAlignedRect();
        const CDPoint2D centre = rect.GetCenter();
        const auto edge = [&rect, &reference](int code) {
            return reference.GetEdge(code) - rect.GetEdge(code);
        };
        CDDelta2D& offset = out[i];
        switch (m_alignment) {
        case EAlignment::Centres:
            offset = CDDelta2D(referenceCentre, centre);
            break;
        case EAlignment::CentreY:
            offset.Set(0.0, referenceCentre.GetY() - centre.GetY());
            break;
        case EAlignment::CentreX:
            offset.Set(referenceCentre.GetX() - centre.GetX(), 0.0);
            break;
        case EAlignment::Left:
            offset.Set(edge(CDAxisAlignedRect::EDGE_LEFT), 0.0);
            break;
        case EAlignment::Right:
            offset.Set(edge(CDAxisAlignedRect::EDGE_RIGHT), 0.0);
            break;
        case EAlignment::Top:
            offset.Set(0.0, edge(CDAxisAlignedRect::EDGE_TOP));
            break;
        case EAlignment::Bottom:
            offset.Set(0.0, edge(CDAxisAlignedRect::EDGE_BOTTOM));
            break;
        case EAlignment::DistributeX:
        case EAlignment::DistributeY:
            break;
        }
    }
}

void CAlignCutsCommand::Distribute(std::vector<CDDelta2D>& out) const
{
    // Distribution runs along one axis: x from the left, or y from the top down. Measured along
    // that axis, "start" is the edge met first and "end" the edge met last, and a step from one
    // edge to the next is positive in the running direction.
    const bool alongX = m_alignment == EAlignment::DistributeX;
    const int startEdge = alongX ? CDAxisAlignedRect::EDGE_LEFT : CDAxisAlignedRect::EDGE_TOP;
    const int endEdge = alongX ? CDAxisAlignedRect::EDGE_RIGHT : CDAxisAlignedRect::EDGE_BOTTOM;
    const double direction = alongX ? 1.0 : -1.0;

    std::vector<CSortData> sorted;
    for (std::size_t i = 0; i < Cuts().size(); ++i)
        sorted.push_back({i, Cuts()[i]->GetCut()->GetAxisAlignedRect()});
    // Stable, so cuts with equal edges keep the order they were given in.
    std::stable_sort(sorted.begin(), sorted.end(),
                     [startEdge, direction](const CSortData& a, const CSortData& b) {
                         return direction * a.Rect.GetEdge(startEdge) <
                                direction * b.Rect.GetEdge(startEdge);
                     });
    const auto start = [startEdge, direction](const CSortData& s) {
        return direction * s.Rect.GetEdge(startEdge);
    };
    const auto end = [endEdge, direction](const CSortData& s) {
        return direction * s.Rect.GetEdge(endEdge);
    };
    const auto size = [&](const CSortData& s) { return end(s) - start(s); };
    const auto place = [&](const CSortData& s, double at) {
        const double shift = direction * (at - start(s));
        out[s.Index] = alongX ? CDDelta2D(shift, 0.0) : CDDelta2D(0.0, shift);
    };

    const std::size_t n = sorted.size();
    double inner = 0.0;
    for (std::size_t k = 1; k + 1 < n; ++k)
        inner += size(sorted[k]);
    const double gap = (start(sorted[n - 1]) - end(sorted[0]) - inner) / static_cast<double>(n - 1);
    if (gap >= MIN_GAP) {
        double at = end(sorted[0]) + gap;
        for (std::size_t k = 1; k + 1 < n; ++k) {
            place(sorted[k], at);
            at += size(sorted[k]) + gap;
        }
        return;
    }
    double total = static_cast<double>(n - 1) * MIN_GAP;
    for (const CSortData& s : sorted)
        total += size(s);
    double at = (start(sorted[0]) + end(sorted[n - 1])) / 2.0 - total / 2.0;
    for (const CSortData& s : sorted) {
        place(s, at);
        at += size(s) + MIN_GAP;
    }
}

// ---------------------------------------------------------------------------------------------
// CAlignCutsOnPartCommand

CAlignCutsOnPartCommand::CAlignCutsOnPartCommand(CCommandTarget& document, CCutArray cuts,
                                                 ECentring centring)
    : CTransformedCopiesCommand(document, std::move(cuts))
{
    SetDescription(GetResourceString(kAlignCuts));
    const CDPoint2D centre = GetCutsAxisAlignedRect(Cuts()).GetCenter();
    m_offset.Set(centring == ECentring::Vertically ? 0.0 : -centre.GetX(),
                 centring == ECentring::Horizontally ? 0.0 : -centre.GetY());
}

bool CAlignCutsOnPartCommand::MayTransform() const
{
    return CanMove(Cuts());
}

void CAlignCutsOnPartCommand::TransformCopies(const CCutArray& copies)
{
    for (const CSharedPointerWContainer& copy : copies)
        copy->GetCut()->Translate(m_offset, false);
}

}  // namespace UNDO
