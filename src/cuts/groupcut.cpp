#include "cuts/groupcut.h"

#include "core/applicationservices.h"
#include "core/stringtable.h"
#include "core/xmlmarkup.h"
#include "geometry/boundingrect.h"
#include "geometry/point2darray.h"

#include <algorithm>
#include <cassert>
#include <iterator>
#include <utility>
#include <vector>

namespace {

constexpr unsigned kGroupText = 549;   // "Group"
constexpr unsigned kOffsetText = 651;  // "Offset"

}  // namespace

CGroupCut::CGroupCut()
{
    SetName("");
}

CGroupCut::CGroupCut(const CGroupCut& other) : CGroupCut()
{
    Copy(other);
}

CGroupCut::~CGroupCut() = default;

// ---------------------------------------------------------------------------------------------
// Members

bool CGroupCut::AppendChild(const CSharedPointerWContainer& cut)
{
    const CBaseCut* memberCut = cut->PeekCut();
    if (memberCut == nullptr) return false;
    // A member's parent is its group: asking the cut, not searching the members, keeps adding
    // the thousands of line cuts of a converted drill pattern linear in their number.
    const CSharedPointerWContainer parent = memberCut->GetParent();
    const bool member = !parent.IsNull() && parent->PeekCut() == this;
    assert(member == (std::find(m_members.begin(), m_members.end(), cut) != m_members.end()) &&
           "a cut is a member of the group it names its parent");
    assert(!member && "the cut is a member of the group already");
    if (member || !LinkMember(cut)) return false;
    if (m_members.empty()) {
        // The first member gives the group its appearance and machining defaults.
        SetColor(memberCut->GetColor());
        SetToolPathConfig(memberCut->GetToolPathConfig(), true);
        SetLayer(memberCut->GetLayer());
    }
    m_members.push_back(cut);
    return true;
}

bool CGroupCut::AddChild(const CSharedPointerWContainer& cut)
{
    const bool added = AppendChild(cut);
    SetValid(false);
    return added;
}

bool CGroupCut::AddChildren(const CCutArray& cuts)
{
    bool all = true;
    for (const CSharedPointerWContainer& cut : cuts)
        all = AppendChild(cut) && all;
    SetValid(false);
    return all;
}

void CGroupCut::CopyPropertiesFrom(const CBaseCut& cut)
{
    SetColor(cut.GetColor());
    SetName(GetResourceString(kGroupText) + "-" + cut.GetName(false));
    SetLayer(cut.GetLayer());
    SetToolPathConfig(cut.GetToolPathConfig(), true);
    CBaseCut::AssignNewGUID();
}

bool CGroupCut::ReorderChildren(CCutList& order)
{
    if (order.size() != m_members.size()) return false;
    for (const CSharedPointerWContainer& member : m_members) {
        if (std::find(order.begin(), order.end(), member) == order.end()) return false;
    }
    std::swap(m_members, order);
    SetValid(false);
    return true;
}

CCutArray CGroupCut::GetMembers() const
{
    return CCutArray(m_members.begin(), m_members.end());
}

void CGroupCut::ForEachMember(
    const std::function<void(const CSharedPointerWContainer&)>& visit) const
{
    for (const CSharedPointerWContainer& member : m_members)
        visit(member);
}

void CGroupCut::GetChildren(CCutArray& out, bool recursive) const
{
    for (const CSharedPointerWContainer& member : m_members) {
        out.push_back(member);
        if (!recursive) continue;
        if (const CBaseCutWithChildren* parent = AsParentCut(member))
            parent->GetChildren(out, true);
    }
}

void CGroupCut::ReplaceMembers(
    const std::function<CSharedPointerWContainer(const CSharedPointerWContainer&)>& copy)
{
    CCutList copies;
    for (const CSharedPointerWContainer& member : m_members) {
        CSharedPointerWContainer memberCopy = copy(member);
        if (!memberCopy.IsNull()) copies.push_back(std::move(memberCopy));
    }
    m_members = std::move(copies);
    SetValid(false);
}

// ---------------------------------------------------------------------------------------------
// Derived answers

std::string CGroupCut::GetDefaultName() const
{
    return GetResourceString(kGroupText);
}

bool CGroupCut::IsDefined() const
{
    return std::any_of(m_members.begin(), m_members.end(), [](const CSharedPointerWContainer& m) {
        return m->PeekCut() != nullptr && m->PeekCut()->IsDefined();
    });
}

bool CGroupCut::CanBeFilled() const
{
    return std::any_of(m_members.begin(), m_members.end(), [](const CSharedPointerWContainer& m) {
        return m->PeekCut() != nullptr && m->PeekCut()->CanBeFilled();
    });
}

bool CGroupCut::IsFilled() const
{
    if (m_members.empty() || !CanBeFilled()) return false;
    return std::all_of(m_members.begin(), m_members.end(), [](const CSharedPointerWContainer& m) {
        return m->PeekCut() != nullptr && m->PeekCut()->IsFilled();
    });
}

void CGroupCut::SetFilled(bool filled)
{
    if (!CanBeFilled()) return;
    for (const CSharedPointerWContainer& member : m_members) {
        CBaseCut* cut = member->PeekCut();
        if (cut != nullptr && cut->CanBeFilled()) cut->SetFilled(filled);
    }
    SetValid(false);
}

int CGroupCut::GetAllowedLocationTypes() const
{
    if (m_members.empty()) return CCutToolPathConfig::LOCATION_ON_LINE;
    int allowed = CCutToolPathConfig::LOCATION_ON_LINE | CCutToolPathConfig::LOCATION_INSIDE |
                  CCutToolPathConfig::LOCATION_OUTSIDE;
    for (const CSharedPointerWContainer& member : m_members) {
        if (const CBaseCut* cut = member->PeekCut()) allowed &= cut->GetAllowedLocationTypes();
    }
    return allowed;
}

// ---------------------------------------------------------------------------------------------
// Copies

void CGroupCut::Copy(const CBaseCut& source)
{
    if (&source == this) return;
    m_members.clear();
    const auto* group = dynamic_cast<const CGroupCut*>(&source);
    assert(group != nullptr && "a group copies only a group");
    if (group != nullptr) {
        m_members = group->m_members;
        m_useMemberToolPaths = group->m_useMemberToolPaths;
    }
    CBaseCut::Copy(source);
}

std::unique_ptr<CBaseCut> CGroupCut::Clone() const
{
    return std::make_unique<CGroupCut>(*this);
}

// ---------------------------------------------------------------------------------------------
// Geometry

void CGroupCut::RebuildOutline(CDOutline& outline) const
{
    CDPoint2DArray points;
    AppendRawHullPoints(points);
    // Members that are machined as points (drill holes) give no polygon; their own outlines
    // still place the group, so that it can be seen, hit and selected.
    if (points.empty()) AppendMembersOutlineHullPoints(points);
    AddConvexHull(points, outline);
}

void CGroupCut::AppendRawHullPoints(CDPoint2DArray& out) const
{
    for (const CSharedPointerWContainer& member : m_members) {
        if (const CBaseCut* cut = member->PeekCut()) cut->AppendRawHullPoints(out);
    }
}

double CGroupCut::GetArea() const
{
    double area = 0.0;
    for (const CSharedPointerWContainer& member : m_members) {
        if (const CBaseCut* cut = member->PeekCut()) area += cut->GetArea();
    }
    return area;
}

void CGroupCut::GetRepresentations(CCutRepresentationArray& out, EToleranceKind approximation,
                                   bool forceFilled, bool raw) const
{
    for (const CSharedPointerWContainer& member : m_members) {
        const CBaseCut* cut = member->PeekCut();
        if (cut == nullptr) continue;
        if (!m_useMemberToolPaths) {
            AppendGroupConfiguredRepresentations(out, *cut, approximation, forceFilled, raw);
        } else if (!raw) {
            cut->GetToolPathRepresentations(out, approximation);
        } else {
            std::vector<CCutPolygonRep> polygons;
            cut->GetPolygonRepresentations(polygons, approximation, forceFilled);
            for (CCutPolygonRep& polygon : polygons)
                out.push_back(AsGroupPolygon(std::move(polygon), *cut, forceFilled));
        }
    }
}

void CGroupCut::GetFirstRawRepresentations(CCutRepresentationArray& out,
                                           EToleranceKind approximation, bool forceFilled) const
{
    for (const CSharedPointerWContainer& member : m_members) {
        const CBaseCut* cut = member->PeekCut();
        if (cut == nullptr) continue;
        if (std::optional<CCutPolygonRep> first =
                cut->GetFirstPolygonRepresentation(approximation, forceFilled)) {
            out.push_back(AsGroupPolygon(std::move(*first), *cut, forceFilled));
            return;
        }
    }
}

std::shared_ptr<const CCutPolygonRep>
CGroupCut::AsGroupPolygon(CCutPolygonRep polygon, const CBaseCut& member, bool forceFilled) const
{
    if (m_useMemberToolPaths) return std::make_shared<const CCutPolygonRep>(std::move(polygon));
    auto copy = std::make_shared<CCutPolygonRep>(GetToolPathConfig(), polygon.Name);
    copy->Polygons = std::move(polygon.Polygons);
    copy->Config.SetFilled(forceFilled || member.IsFilled());
    return copy;
}

void CGroupCut::AppendGroupConfiguredRepresentations(CCutRepresentationArray& out,
                                                     const CBaseCut& member,
                                                     EToleranceKind approximation, bool forceFilled,
                                                     bool raw) const
{
    const bool filled = forceFilled || member.IsFilled();
    if (raw) {
        std::vector<CCutPolygonRep> polygons;
        member.GetPolygonRepresentations(polygons, approximation, forceFilled);
        for (CCutPolygonRep& polygon : polygons)
            out.push_back(AsGroupPolygon(std::move(polygon), member, forceFilled));
        return;
    }
    // Shape kinds hand over geometry already offset for their own tool and location, so the
    // group's configuration must be in place before the member makes its representations: a
    // copy of the member carries it, and the geometry is offset exactly once, for the group's
    // tool. The copy is cut loose from the family so that nothing it does reaches the document.
    std::unique_ptr<CBaseCut> copy = member.Clone();
    copy->SetParent(CSharedPointerWContainer());
    CCutToolPathConfig config = GetToolPathConfig();
    config.SetFilled(filled);
    config.SetUseTabs(false, false);
    copy->SetToolPathConfig(config, false);
    if (auto* group = dynamic_cast<CGroupCut*>(copy.get())) group->SetUseMemberToolPaths(false);
    copy->GetToolPathRepresentations(out, approximation);
}

bool CGroupCut::HitTest(const CDPoint2D& p) const
{
    if (m_members.empty() || !GetBoundingRect().Contains(p)) return false;
    return std::any_of(m_members.begin(), m_members.end(), [&p](const CSharedPointerWContainer& m) {
        return m->PeekCut() != nullptr && m->PeekCut()->IsHit(p);
    });
}

bool CGroupCut::IsPicked(const CDPoint2D& p, double reach) const
{
    // Each member tests its own bounds: the hull's are those of coarsely flattened members.
    return std::any_of(m_members.begin(), m_members.end(), [&](const CSharedPointerWContainer& m) {
        return m->PeekCut() != nullptr && m->PeekCut()->IsPicked(p, reach);
    });
}

bool CGroupCut::Draw(CCanvas* canvas, const CCanvasPen& pen, const CMatrix3DSlow& view,
                     const CDAxisAlignedRect& visible) const
{
    assert(canvas != nullptr);
    if (canvas == nullptr) return false;
    if (m_members.empty() || !IsWithinVisible(visible)) return true;
    bool drawn = true;
    for (const CSharedPointerWContainer& member : m_members) {
        if (const CBaseCut* cut = member->PeekCut())
            drawn = cut->Draw(canvas, pen, view, visible) && drawn;
    }
    return drawn;
}

bool CGroupCut::Offset(CCutArray& out, double distance, bool inward) const
{
    assert(distance >= 0.0 && "an offset distance is not negative");
    auto group = std::make_unique<CGroupCut>();
    group->SetToolPathConfig(GetToolPathConfig(), false);
    group->SetName(GetName(false) + "-" + GetResourceString(kOffsetText));
    group->SetLayer(GetActiveDocumentServices().GetCurrentLayerIndex());
    CGroupCut& offsetGroup = *group;
    const CSharedPointerWContainer container(std::move(group));

    bool succeeded = true;
    for (const CSharedPointerWContainer& member : m_members) {
        const CBaseCut* cut = member->PeekCut();
        if (cut == nullptr) continue;
        CCutArray offsets;
        if (cut->Offset(offsets, distance, inward))
            offsetGroup.AddChildren(offsets);
        else
            succeeded = false;
    }
    out.push_back(container);
    return succeeded;
}

void CGroupCut::ConvertToLineCuts()
{
    // Each member replaces itself inside its own container, so the list (which holds the
    // containers) refers to the converted cuts afterwards.
    const CCutList members = m_members;
    for (const CSharedPointerWContainer& member : members) {
        if (CBaseCut* cut = member->PeekCut()) cut->ConvertToLineCuts();
    }
    SetValid(false);
}

// ---------------------------------------------------------------------------------------------
// Parent protocol

void CGroupCut::InsertChildren(CACutPosition& positions, bool append)
{
    assert(!positions.empty() && "nothing to insert");
    if (positions.empty()) return;
    // Going back by ascending index restores the former order whatever order the record lists
    // the cuts in.
    if (!append) SortByIndex(positions);
    CActiveDocumentServices& document = GetActiveDocumentServices();
    // What takes memory comes first, the list's nodes and the registrations, so that the members
    // join all together or, when memory runs out, none of them. The nodes are those the document
    // keeps for the run under way where it keeps any: putting back members the run took out
    // takes no memory.
    CCutList joining;
    const auto returnNodes = [&document, &joining]() noexcept {
        while (!joining.empty())
            document.ReturnCutListNode(joining, joining.begin());
    };
    std::size_t registered = 0;
    try {
        for (const CCutPositionInfo& entry : positions) {
            if (Joins(entry, joining)) document.TakeCutListNode(joining, entry.Cut);
        }
        for (const CSharedPointerWContainer& cut : joining) {
            document.RegisterCut(cut, true);
            ++registered;
        }
    } catch (...) {
        for (const CSharedPointerWContainer& cut : joining) {
            if (registered-- == 0) break;
            document.RegisterCut(cut, false);
        }
        returnNodes();
        throw;
    }
    for (const CCutPositionInfo& entry : positions) {
        const auto node = std::find(joining.begin(), joining.end(), entry.Cut);
        if (node == joining.end() || !LinkMember(entry.Cut)) continue;
        auto place = m_members.end();
        if (!append && static_cast<std::size_t>(entry.Index) < m_members.size())
            place = std::next(m_members.begin(), entry.Index);
        m_members.splice(place, joining, node);
    }
    // A cut that could not be linked after all is no member: it leaves the registry again.
    for (const CSharedPointerWContainer& cut : joining)
        document.RegisterCut(cut, false);
    returnNodes();
    SetValid(false);
}

bool CGroupCut::Joins(const CCutPositionInfo& entry, const CCutList& joining) const
{
    return entry.Index >= 0 && !entry.Cut.IsNull() &&
           std::find(m_members.begin(), m_members.end(), entry.Cut) == m_members.end() &&
           std::find(joining.begin(), joining.end(), entry.Cut) == joining.end() &&
           entry.Cut->GetCut()->MayHaveParent(GetContainer());
}

void CGroupCut::RemoveChildren(CACutPosition& positions, bool withDocument)
{
    // Every index is taken before anything is removed, so that re-inserting the entries in
    // order puts each member back where it was.
    for (CCutPositionInfo& entry : positions) {
        const auto found = std::find(m_members.begin(), m_members.end(), entry.Cut);
        entry.Index = found == m_members.end() || entry.Cut.IsNull()
                          ? NOT_A_MEMBER
                          : static_cast<int>(std::distance(m_members.begin(), found));
    }
    CActiveDocumentServices& document = GetActiveDocumentServices();
    for (const CCutPositionInfo& entry : positions) {
        if (entry.Index == NOT_A_MEMBER) continue;
        const auto found = std::find(m_members.begin(), m_members.end(), entry.Cut);
        if (found == m_members.end()) continue;  // named twice in the record
        if (withDocument) {
            document.DeselectCut(entry.Cut, true);
            document.RegisterCut(entry.Cut, false);
        }
        // Its node stays with the document for the run under way, for the member to come back.
        document.ReturnCutListNode(m_members, found);
    }
    SetValid(false);
}

CSharedPointerWContainer* CGroupCut::FindMemberEntry(const CSharedPointerWContainer& cut)
{
    const auto found = std::find(m_members.begin(), m_members.end(), cut);
    return found == m_members.end() ? nullptr : &*found;
}

// ---------------------------------------------------------------------------------------------
// Persistence

CResultWMessages CGroupCut::WriteXML(CXmlMarkup& markup) const
{
    return WriteParentXML(markup, CLASS_NAME, DATA_TAG, [&](CResultWMessages& result) {
        result &= markup.AddElement("Tool", m_useMemberToolPaths ? 1 : 0);
        WriteMembers(markup, result, GetMembers(), nullptr, 0);
    });
}

CResultWMessages CGroupCut::ReadXML(CXmlMarkup& markup)
{
    CResultWMessages result;
    CXmlClassReader reader(markup, result, DATA_TAG, CXmlMissing::Required);
    if (!reader.EnterClassElement(CXmlSearch::FromFirstChild)) return result;
    reader.ReadField("Tool", m_useMemberToolPaths);
    // Members are appended as read: the group's own colour, configuration and layer come from
    // its base element, not from its first member.
    ReadMembers(markup, result, nullptr,
                [this](const CSharedPointerWContainer& member, int /*attribute*/) {
                    m_members.push_back(member);
                });
    if (result.Succeeded()) result &= CBaseCut::ReadXML(markup);
    reader.LeaveClassElement();
    SetValid(false);
    return result;
}
