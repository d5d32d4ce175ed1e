/*
 * Builds, copies, offsets and stores sharp-cornered rectangle cuts, and supplies the XML reading
 * that the rounded rectangle can share. A cut's geometry sits in m_rect, which the base classes
 * reach through GetFrameShape and EditFrame, so a read fills the shape of whichever derived class
 * is being read. Offset is the one operation here that may hand out another kind: a defined
 * rectangle moved outward by more than 0 becomes a rounded one. The copy constructor and Clone
 * both end in Copy.
 */
#include "cuts/rectanglecut.h"

#include "core/applicationservices.h"
#include "core/stringtable.h"
#include "core/xmlmarkup.h"
#include "cuts/roundedrectanglecut.h"
#include "cuts/shapecutsupport.h"

#include <algorithm>
#include <cassert>

namespace {

constexpr unsigned kDefaultNameText = 707;

}  // namespace

// =============================================================================================
// CRectangleShapeCut

CRectangleShapeCut::~CRectangleShapeCut() = default;

CResultWMessages CRectangleShapeCut::ReadShapeXML(CXmlMarkup& markup, const char* className)
{
    CResultWMessages result = ReadShapeCutXML(*this, markup, className, SHAPE_ELEMENT, EditFrame());
    CheckReadFrame(result);
    return result;
}

// =============================================================================================
// CRectangleCut

CRectangleCut::CRectangleCut()
{
    SetDefaults();
}

// The base class deletes its copy constructor, so this one delegates to the default constructor
// and lets Copy overwrite a complete object.
CRectangleCut::CRectangleCut(const CRectangleCut& other) : CRectangleCut()
{
    Copy(other);
}

CRectangleCut::~CRectangleCut() = default;

std::string CRectangleCut::GetDefaultName() const
{
    return GetResourceString(kDefaultNameText);
}

void CRectangleCut::Copy(const CBaseCut& source)
{
    if (&source == this) return;
    const auto* rectangle = dynamic_cast<const CRectangleCut*>(&source);
    assert(rectangle != nullptr && "a rectangle copies only another rectangle");
    if (rectangle != nullptr) m_rect = rectangle->m_rect;
    CBaseCut::Copy(source);
}

std::unique_ptr<CBaseCut> CRectangleCut::Clone() const
{
    return std::make_unique<CRectangleCut>(*this);
}

bool CRectangleCut::Offset(CCutArray& out, double distance, bool inward) const
{
    assert(!(distance < 0.0) && "an offset distance cannot be negative");
    // The negated test also turns NaN into 0, as it does a negative distance where assert is
    // compiled out.
    if (!(distance > 0.0)) distance = 0.0;
    const std::string name = MakeOffsetCopyName(*this);
    const int layer = GetActiveDocumentServices().GetCurrentLayerIndex();

    const bool tooSmallInward = inward && (GetHeight() < MIN_SIDE || GetWidth() < MIN_SIDE);
    // A rectangle shrunk to nothing would only hand an empty cut to the tool paths.
    if (IsDefined() && inward && !tooSmallInward &&
        (GetWidth() - 2.0 * distance < MIN_SIDE || GetHeight() - 2.0 * distance < MIN_SIDE)) {
        // For example, 1 by 0.5 taken inward by 0.24 would leave a height of 0.02, below 0.04, so
        // nothing is appended.
        return false;
    }
    if (!IsDefined() || tooSmallInward || inward || distance == 0.0) {
        auto copy = std::make_unique<CRectangleCut>();
        copy->SetToolPathConfig(GetToolPathConfig(), false);
        copy->SetName(name);
        copy->m_rect = m_rect;
        copy->SetLayer(layer);
        // An outward call gets this far only with distance 0, so the sizes really change only for
        // an inward offset.
        if (IsDefined() && !tooSmallInward) {
            copy->SetWidth(std::max(GetWidth() - 2.0 * distance, 0.0));
            copy->SetHeight(std::max(GetHeight() - 2.0 * distance, 0.0));
        }
        copy->SetValid(false);
        AppendOffsetCopy(out, std::move(copy));
        return true;
    }

    // Outward, the offset of a rectangle is its exact offset curve: the corners become arcs of
    // the offset distance.
    auto rounded = std::make_unique<CRoundedRectangleCut>();
    rounded->SetToolPathConfig(GetToolPathConfig(), true);
    rounded->SetName(name);
    rounded->SetLayer(layer);
    rounded->SetCenter(GetCenter());
    rounded->SetRotation(GetRotation());
    // A 10 by 4 rectangle moved out by 1 becomes 12 by 6 with rounding 1, and its straight edges
    // keep their lengths of 10 and 4.
    rounded->SetWidth(GetWidth() + 2.0 * distance);
    rounded->SetHeight(GetHeight() + 2.0 * distance);
    rounded->SetRounding(distance);
    AppendOffsetCopy(out, std::move(rounded));
    return true;
}

CResultWMessages CRectangleCut::WriteXML(CXmlMarkup& markup) const
{
    return WriteShapeCutXML(*this, markup, CLASS_NAME, SHAPE_ELEMENT, m_rect);
}

CResultWMessages CRectangleCut::ReadXML(CXmlMarkup& markup)
{
    return ReadShapeXML(markup, CLASS_NAME);
}
