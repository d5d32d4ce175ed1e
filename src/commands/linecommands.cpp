#include "commands/linecommands.h"

#include "commands/cutcommands.h"
#include "commands/cutexchange.h"
#include "core/stringtable.h"
#include "cuts/basecutwithchildren.h"
#include "cuts/combinationholes.h"
#include "cuts/drillholelimits.h"
#include "cuts/linecut.h"

#include <algorithm>
#include <cassert>
#include <iterator>
#include <limits>
#include <memory>
#include <utility>

namespace UNDO {

namespace {

constexpr unsigned kConnectLines = 463;
constexpr unsigned kConvertToLines = 466;
constexpr unsigned kSplit = 871;

constexpr int kStartAnchor = 0;
constexpr int kEndAnchor = 1;

void TellViews(CCommandTarget& document, bool silent)
{
    if (!silent) document.UpdateAllViews(EViewHint::Full, nullptr);
}

[[nodiscard]] const CLineCut* AsLine(const CSharedPointerWContainer& cut)
{
    return cut.IsNull() ? nullptr : dynamic_cast<const CLineCut*>(cut->GetCut());
}

[[nodiscard]] bool Flag(const LINE_CUT::CControlPointSet& set, int point)
{
    return set.GetPointFlags(point) != 0U;
}

void MarkJoint(LINE_CUT::CControlPointSet& earlier, LINE_CUT::CControlPointSet& later)
{
    if (Flag(earlier, kEndAnchor) || Flag(later, kStartAnchor)) {
        earlier.SetPointFlags(kEndAnchor, 1U);
        later.SetPointFlags(kStartAnchor, 1U);
    }
}

// The smallest distance between an end of a and an end of b (start of a first).
[[nodiscard]] double NearestEnds(const CLineCut& a, const CLineCut& b)
{
    CDPoint2D aStart;
    CDPoint2D aEnd;
    CDPoint2D bStart;
    CDPoint2D bEnd;
    a.GetStartPoint(aStart);
    a.GetEndPoint(aEnd);
    b.GetStartPoint(bStart);
    b.GetEndPoint(bEnd);
    double best = std::numeric_limits<double>::max();
    for (const CDPoint2D& from : {aStart, aEnd})
        for (const CDPoint2D& to : {bStart, bEnd})
            best = std::min(best, from.GetDistance(to));
    return best;
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// CConvertCutToLinesCommand

CConvertCutToLinesCommand::CConvertCutToLinesCommand(CCommandTarget& document, CCutArray cuts)
    : m_sources(std::move(cuts)),
      m_document(document)
{
    assert(!m_sources.empty() && "a conversion of no cuts");
    SetDescription(DescribeCuts(kConvertToLines, m_sources));
    // Each hole of a pattern becomes a line cut: counted before a single one is made.
    m_holes = CheckHoles(m_sources, EHoleRoad::ConvertToLines);
    if (m_holes.Failed()) {
        m_holes.SetTitle(GetName());
        return;
    }
    for (const CSharedPointerWContainer& source : m_sources)
        m_converted.push_back(source->GetCut()->CloneShared());
    // Each copy turns itself into line cuts inside its own container.
    for (const CSharedPointerWContainer& copy : m_converted)
        copy->GetCut()->ConvertToLineCuts();
    // A combination that could not be combined stays one, and would be lost unsaid as lines.
    m_holes = CheckCombined(m_converted);
    if (m_holes.Failed()) m_holes.SetTitle(GetName());
}

bool CConvertCutToLinesCommand::Execute(bool silent)
{
    if (m_holes.Failed()) return Refuse(m_holes);
    // A text's letters, laid out but not stored, may reach beyond what a file holds once stored
    // as lines.
    if (!WithinFileLimits(m_converted)) return Refuse(BeyondFileLimits(GetName()));
    if (m_sources.empty() || !Swap(true)) return false;
    TellViews(m_document, silent);
    return true;
}

bool CConvertCutToLinesCommand::Unexecute(bool silent)
{
    if (!Swap(false)) return false;
    TellViews(m_document, silent);
    return true;
}

bool CConvertCutToLinesCommand::Swap(bool forward)
{
    const CCutArray& from = forward ? m_sources : m_converted;
    const CCutArray& to = forward ? m_converted : m_sources;
    for (const CSharedPointerWContainer& cut : from)
        if (!m_document.IsCutInDocument(cut)) return false;
    CCutArray parents;
    for (const CSharedPointerWContainer& cut : from)
        parents.push_back(cut->GetCut()->GetParent());
    const auto replace = [&](std::size_t i, const CSharedPointerWContainer& out,
                             const CSharedPointerWContainer& in) {
        if (parents[i].IsNull())
            m_document.ReplaceCut(out, in);
        else
            AsParentCut(parents[i])->ReplaceChild(out, in);
    };
    std::size_t replaced = 0;
    try {
        for (; replaced < from.size(); ++replaced)
            replace(replaced, from[replaced], to[replaced]);
    } catch (...) {
        // Memory ran out: the cuts replaced come back, which takes no memory.
        while (replaced-- > 0)
            replace(replaced, to[replaced], from[replaced]);
        throw;
    }
    // The replaced objects left the document, and with it the selection.
    if (!m_document.AreSelectedCutsInDocument()) m_document.ClearSelection(false);
    return true;
}

// ---------------------------------------------------------------------------------------------
// CConnectLineCommand

CConnectLineCommand::CConnectLineCommand(CCommandTarget& document, CCutArray cuts)
    : m_cuts(std::move(cuts)),
      m_document(document)
{
    assert(m_cuts.size() >= 2 && "connecting takes two lines or more");
    SetDescription(GetResourceString(kConnectLines));
}

bool CConnectLineCommand::Execute(bool silent)
{
    if (m_cuts.size() < 2) return false;
    for (const CSharedPointerWContainer& cut : m_cuts) {
        const CLineCut* line = AsLine(cut);
        if (line == nullptr || !line->IsDefined() || line->IsClosed() ||
            m_document.GetCutIndex(cut) < 0)
            return false;
    }
    // The joined line is made from copies before a cut leaves its place.
    std::vector<std::unique_ptr<CLineCut>> lines;
    for (const CSharedPointerWContainer& cut : m_cuts)
        lines.push_back(std::make_unique<CLineCut>(*AsLine(cut)));
    int connections = 0;
    while (lines.size() >= 2) {
        double best = std::numeric_limits<double>::max();
        std::size_t chosenL = 0;
        std::size_t chosenM = 0;
        bool chosen = false;
        for (std::size_t l = 0; l < lines.size(); ++l) {
            for (std::size_t m = l + 1; m < lines.size(); ++m) {
                const double distance = NearestEnds(*lines[l], *lines[m]);
                if (distance < best) {
                    best = distance;
                    chosenL = l;
                    chosenM = m;
                    chosen = true;
                }
            }
        }
        if (!chosen) break;
        lines[chosenL]->Connect(lines[chosenM].get());
        lines.erase(lines.begin() + static_cast<std::ptrdiff_t>(chosenM));
        ++connections;
    }
    m_result->SetCut(std::make_unique<CLineCut>());
    if (lines.size() == 1 && connections > 0) m_result->GetCut()->Copy(*lines.front());
    if (!m_result->GetCut()->IsDefined() || !DetachCuts(m_document, m_cuts, m_positions)) {
        m_result->DeleteCut();
        return false;
    }
    try {
        m_document.AddCut(m_result, -1);
    } catch (...) {
        // Memory ran out: the lines go back where they were, which takes no memory.
        PutBackCuts(m_document, m_positions);
        m_positions.clear();
        m_result->DeleteCut();
        throw;
    }
    TellViews(m_document, silent);
    return true;
}

bool CConnectLineCommand::Unexecute(bool silent)
{
    if (m_result.IsNull() || m_document.GetCutIndex(m_result) < 0) return false;
    // The lines come back first, all or none, each before the joined line at the end.
    PutBackCuts(m_document, m_positions);
    try {
        m_document.RemoveCut(m_result);
    } catch (...) {
        // Taken out again, which takes no memory within the run.
        for (const CSharedPointerWContainer& cut : m_cuts)
            m_document.RemoveCut(cut);
        throw;
    }
    m_result->DeleteCut();
    m_positions.clear();
    TellViews(m_document, silent);
    return true;
}

// ---------------------------------------------------------------------------------------------
// CSplitLineCutCommand

CSplitLineCutCommand::CSplitLineCutCommand(CCommandTarget& document, CSharedPointerWContainer line,
                                           int segment)
    : m_document(document),
      m_line(std::move(line))
{
    const CLineCut* cut = AsLine(m_line);
    assert(cut != nullptr && "a split of a line cut");
    SetDescription(GetResourceString(kSplit) + " " + m_line->GetCut()->GetName(false));
    if (cut == nullptr) return;
    const int count = cut->GetSegmentCount();
    assert(segment >= 0 && segment < count && "a split at a segment of the line");
    if (count <= 1 || segment < 0 || segment >= count) return;

    std::vector<int> before;
    std::vector<int> after;
    for (int i = 0; i < segment; ++i)
        before.push_back(i);
    for (int i = segment + 1; i < count; ++i)
        after.push_back(i);
    if (cut->IsClosed()) {
        after.insert(after.end(), before.begin(), before.end());
        AddPiece(after);
    } else {
        if (!before.empty()) AddPiece(before);
        if (!after.empty()) AddPiece(after);
    }
}

CSplitLineCutCommand::CSplitLineCutCommand(CCommandTarget& document, CSharedPointerWContainer line,
                                           LINE_CUT::CControlPointSetList& sets)
    : m_document(document),
      m_line(std::move(line))
{
    const CLineCut* cut = AsLine(m_line);
    assert(cut != nullptr && "a split of a line cut");
    SetDescription(GetResourceString(kSplit) + " " + m_line->GetCut()->GetName(false));
    if (cut == nullptr) return;
    const int count = cut->GetSegmentCount();
    assert(static_cast<int>(sets.size()) == count && "one set per segment");
    if (count <= 1 || static_cast<int>(sets.size()) != count) return;
    const bool closed = cut->IsClosed();

    // The joint flags of neighbouring sets name one anchor.
    if (closed) MarkJoint(sets.back(), sets.front());
    for (std::size_t k = 0; k + 1 < sets.size(); ++k)
        MarkJoint(sets[k], sets[k + 1]);

    // Only the last selected anchor along the contour is used.
    int s = -1;
    for (int k = count - 1; k >= 0 && s < 0; --k) {
        const LINE_CUT::CControlPointSet& set = sets[static_cast<std::size_t>(k)];
        if (Flag(set, kEndAnchor) || (!closed && Flag(set, kStartAnchor))) s = k;
    }
    if (s < 0) return;

    std::vector<int> first;
    std::vector<int> second;
    if (closed) {
        for (int i = s + 1; i < count; ++i)
            first.push_back(i);
        for (int i = 0; i <= s; ++i)
            first.push_back(i);
        AddPiece(first);
        return;
    }
    const auto& setS = sets[static_cast<std::size_t>(s)];
    if (s == 0 && Flag(setS, kStartAnchor) && !Flag(setS, kEndAnchor)) {
        for (int i = 1; i < count; ++i)
            first.push_back(i);
        AddPiece(first);
        return;
    }
    if (s == count - 1 && Flag(setS, kEndAnchor)) {
        for (int i = 0; i < count - 1; ++i)
            first.push_back(i);
        AddPiece(first);
        return;
    }
    if (Flag(setS, kStartAnchor) && !Flag(setS, kEndAnchor)) --s;
    for (int i = 0; i <= s; ++i)
        first.push_back(i);
    for (int i = s + 1; i < count; ++i)
        second.push_back(i);
    AddPiece(first);
    AddPiece(second);
}

void CSplitLineCutCommand::AddPiece(const std::vector<int>& segments)
{
    const auto* line = AsLine(m_line);
    auto piece = std::make_unique<CLineCut>();
    // A piece is the same cut in its kind: it keeps the line's name, colour, layer and
    // machining; only holding tabs, placed along the whole contour, are dropped.
    piece->SetName(line->GetName(false));
    piece->SetColor(line->GetColor());
    piece->SetLayer(line->GetLayer());
    piece->SetToolPathConfig(line->GetToolPathConfig(), true);
    for (const int index : segments)
        piece->AddSegment(**std::next(line->GetSegments().begin(), index), false, false);
    piece->AssignNewGUID();
    m_pieces.emplace_back(std::move(piece));
}

bool CSplitLineCutCommand::Execute(bool silent)
{
    if (m_pieces.empty() || m_document.GetCutIndex(m_line) < 0) return false;
    if (!DetachCuts(m_document, {m_line}, m_positions)) return false;
    try {
        AddCutsWhole(m_document, m_pieces);
    } catch (...) {
        // Memory ran out: the line goes back where it was, which takes no memory.
        PutBackCuts(m_document, m_positions);
        m_positions.clear();
        throw;
    }
    TellViews(m_document, silent);
    return true;
}

bool CSplitLineCutCommand::Unexecute(bool silent)
{
    // The pieces are where the split put them, and the line is still out of the document.
    if (m_pieces.empty() || m_positions.empty() || m_document.IsCutInDocument(m_line) ||
        !AreTopLevelCuts(m_document, m_pieces))
        return false;
    CACutPosition pieces;
    if (!DetachCuts(m_document, m_pieces, pieces)) return false;
    try {
        m_document.AddCut(m_line, m_positions.front().Index);
    } catch (...) {
        PutBackCuts(m_document, pieces);
        throw;
    }
    m_positions.clear();
    TellViews(m_document, silent);
    return true;
}

}  // namespace UNDO
