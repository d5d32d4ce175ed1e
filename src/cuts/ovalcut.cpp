/*
 * Keeps an oval cut as one primitive plus a flag that says whether its centre counts. Corners, a
 * new centre, a copy or a file fill that pair, and hit tests and offsets read it. Both members
 * must change together, since the primitive holds coordinates even when no centre was given.
 */
#include "cuts/ovalcut.h"

#include "core/applicationservices.h"
#include "core/stringtable.h"
#include "core/xmlmarkup.h"
#include "cuts/shapecutsupport.h"

#include <cassert>

// ---------------------------------------------------------------------------------------------
// Life

COvalCut::COvalCut()
{
    // Runs in this constructor's body, where m_oval exists and virtual calls reach this class's
    // overrides.
    SetDefaults();
}

// Delegating first gives Copy a fully set up object to write into.
COvalCut::COvalCut(const COvalCut& other) : COvalCut()
{
    Copy(other);
}

void COvalCut::ClearCentre()
{
    m_centreDefined = false;
    CFrameCut::ClearCentre();
}

// ---------------------------------------------------------------------------------------------
// Geometry

void COvalCut::SetCenter(const CDPoint2D& centre)
{
    SetValid(false);
    m_oval.SetOrigin(centre);
    m_centreDefined = true;
}

// ---------------------------------------------------------------------------------------------
// The cut interface

std::string COvalCut::GetDefaultName() const
{
    return GetResourceString(DEFAULT_NAME_TEXT);
}

void COvalCut::Copy(const CBaseCut& source)
{
    const auto* oval = dynamic_cast<const COvalCut*>(&source);
    assert(oval != nullptr && "an oval copies only an oval");
    if (oval == nullptr || oval == this) return;
    m_oval = oval->m_oval;
    m_centreDefined = oval->m_centreDefined;
    CBaseCut::Copy(source);
}

std::unique_ptr<CBaseCut> COvalCut::Clone() const
{
    return std::make_unique<COvalCut>(*this);
}

bool COvalCut::HitTest(const CDPoint2D& p) const
{
    // Without the flag, a point near the primitive's placeholder centre could count as a hit.
    return m_centreDefined && m_oval.HitTest(p);
}

bool COvalCut::Offset(CCutArray& out, double distance, bool inward) const
{
    assert(!(distance < 0.0) && "a negative offset distance");
    // An oval shrunk to nothing would only hand an empty cut to the tool paths.
    if (IsDefined() && inward && GetHeight() >= MIN_SIZE && GetWidth() >= MIN_SIZE &&
        (GetHeight() - 2.0 * distance < MIN_SIZE || GetWidth() - 2.0 * distance < MIN_SIZE)) {
        return false;
    }
    auto copy = std::make_unique<COvalCut>();
    copy->SetToolPathConfig(GetToolPathConfig(), false);
    copy->SetName(MakeOffsetCopyName(*this));
    copy->m_oval = m_oval;
    copy->m_centreDefined = m_centreDefined;
    copy->SetLayer(GetActiveDocumentServices().GetCurrentLayerIndex());

    const bool unchanged =
        !IsDefined() || (inward && (GetHeight() < MIN_SIZE || GetWidth() < MIN_SIZE));
    if (!unchanged) {
        // Both ends of a side move by the distance, hence the factor 2: outward by 1, 10 by 4
        // becomes 12 by 6.
        const double change = inward && distance > 0.0 ? -2.0 * distance : 2.0 * distance;
        const double width = GetWidth() + change;
        const double height = GetHeight() + change;
        // The floor at 0 matters when asserts are off and a negative distance comes in.
        copy->SetWidth(width > 0.0 ? width : 0.0);
        copy->SetHeight(height > 0.0 ? height : 0.0);
    }
    out.emplace_back(std::move(copy));
    return true;
}

// ---------------------------------------------------------------------------------------------
// Definition

bool COvalCut::SetTwoDefiningPoints(const CDPoint2D& corner1, const CDPoint2D& corner2)
{
    // Set first, so that a centre already counts if the base asks during the call.
    m_centreDefined = true;
    return CFrameCut::SetTwoDefiningPoints(corner1, corner2);
}

// ---------------------------------------------------------------------------------------------
// Persistence

CResultWMessages COvalCut::WriteXML(CXmlMarkup& markup) const
{
    return WriteShapeCutXML(*this, markup, CLASS_NAME, OVAL_TAG, m_oval);
}

// The flag is worked out from the centre just read, so it has to follow the read, and it is
// settled before the frame is checked.
CResultWMessages COvalCut::ReadXML(CXmlMarkup& markup)
{
    CResultWMessages result = ReadShapeCutXML(*this, markup, CLASS_NAME, OVAL_TAG, m_oval);
    // Files mark an oval without a centre by the marker centre; any other centre read is one.
    m_centreDefined = !IsSentinel(m_oval.GetOrigin(), UNDEFINED_CENTRE);
    CheckReadFrame(result);
    return result;
}
