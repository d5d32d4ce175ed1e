#include "toolpath/passeditor.h"

#include <algorithm>
#include <cassert>

namespace {

using P = CToolPathPoint;

// The shortest widening of the gap, in points, so that a short pass does not widen at every
// insertion.
constexpr std::size_t kMinWidening = 16;
// The most of the room an array has beyond its points that a widening takes, in passes.
constexpr std::size_t kMostRoomTaken = 4;

// The kind a pass resumes with after a point with these flags, given the kind before it.
int CarriedKind(int kind, int flags)
{
    if ((flags & P::FEED) != 0) kind = P::FEED;
    if ((flags & P::RAMP) != 0) kind = P::RAMP;
    return kind;
}

bool HasResumeKind(const P& point)
{
    return (point.GetFlags() & (P::FEED | P::RAMP)) != 0;
}

}  // namespace

CPassEditor::CPassEditor(CToolPathPointsArray& pass)
    : m_pass(pass),
      m_gapStart(pass.size()),
      m_gapEnd(pass.size())
{
    for (std::size_t i = 0; i < m_gapStart; ++i)
        if (HasResumeKind(m_pass[i])) m_kinded.push_back(i);
}

void CPassEditor::RaiseTo(std::size_t index, double depth)
{
    assert(m_open && index < Size() && "a point of the pass");
    P& point = m_pass[Place(index)];
    point.z = std::min(point.z, depth);
}

void CPassEditor::SetFlags(std::size_t index, int flags)
{
    assert(m_open && index < Size() && "a point of the pass");
    MoveGap(index);
    m_pass[m_gapEnd].SetFlags(flags);
}

void CPassEditor::SetMoveKind(std::size_t index, int kind)
{
    assert(m_open && index < Size() && "a point of the pass");
    MoveGap(index);
    m_pass[m_gapEnd].SetMoveKind(kind);
}

void CPassEditor::ClearMoveKind(std::size_t index)
{
    assert(m_open && index < Size() && "a point of the pass");
    MoveGap(index);
    m_pass[m_gapEnd].ClearMoveKind();
}

void CPassEditor::Insert(std::size_t at, CToolPathPoint point)
{
    InsertRange(at, &point, &point + 1);
}

void CPassEditor::Insert(std::size_t at, const CToolPathPointsArray& points)
{
    InsertRange(at, points.begin(), points.end());
}

template <class It>
void CPassEditor::InsertRange(std::size_t at, It first, It last)
{
    assert(m_open && at <= Size() && "a place in the pass");
    const auto count = static_cast<std::size_t>(last - first);
    MoveGap(at);
    if (GapLength() < count) WidenGap(count);
    for (; first != last; ++first, ++m_gapStart) {
        m_pass[m_gapStart] = *first;
        if (HasResumeKind(*first)) m_kinded.push_back(m_gapStart);
    }
}

int CPassEditor::ResumeKind(std::size_t last) const
{
    assert(m_open && "an open editor");
    if (Size() == 0) return P::FEED;
    last = std::min(last, Size() - 1);
    const auto kinded = std::upper_bound(m_kinded.begin(), m_kinded.end(), last);
    int kind = kinded == m_kinded.begin() ? P::FEED
                                          : CarriedKind(P::FEED, m_pass[*(kinded - 1)].GetFlags());
    for (std::size_t i = m_gapStart; i <= last; ++i)
        kind = CarriedKind(kind, (*this)[i].GetFlags());
    return kind;
}

void CPassEditor::Close()
{
    if (!m_open) return;
    m_open = false;
    m_pass.erase(m_pass.begin() + static_cast<std::ptrdiff_t>(m_gapStart),
                 m_pass.begin() + static_cast<std::ptrdiff_t>(m_gapEnd));
}

void CPassEditor::MoveGap(std::size_t index)
{
    const auto at = [this](std::size_t place) {
        return m_pass.begin() + static_cast<std::ptrdiff_t>(place);
    };
    if (index < m_gapStart) {
        const std::size_t count = m_gapStart - index;
        if (GapLength() > 0) std::move_backward(at(index), at(m_gapStart), at(m_gapEnd));
        m_gapStart = index;
        m_gapEnd -= count;
        while (!m_kinded.empty() && m_kinded.back() >= index)
            m_kinded.pop_back();
    } else if (index > m_gapStart) {
        const std::size_t count = index - m_gapStart;
        if (GapLength() > 0) std::move(at(m_gapEnd), at(m_gapEnd + count), at(m_gapStart));
        for (std::size_t i = m_gapStart; i < index; ++i)
            if (HasResumeKind(m_pass[i])) m_kinded.push_back(i);
        m_gapStart = index;
        m_gapEnd += count;
    }
}

void CPassEditor::WidenGap(std::size_t length)
{
    // The room the array has beyond its points costs no new memory: its owner made it for what
    // the edits insert. An array kept for larger passes need not be filled for a small one.
    const std::size_t needed = length - GapLength();
    const std::size_t room =
        std::min(m_pass.capacity() - m_pass.size(), kMostRoomTaken * Size() + kMinWidening);
    const std::size_t widening =
        room >= needed ? room : std::max(needed, Size() / 4 + kMinWidening);
    m_pass.insert(m_pass.begin() + static_cast<std::ptrdiff_t>(m_gapEnd), widening, P());
    m_gapEnd += widening;
}
