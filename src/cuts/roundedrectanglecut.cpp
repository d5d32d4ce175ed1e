/*
 * Keeps a rectangle with rounded corners in one primitive, m_rect, and does the work that has to
 * know about the rounding: copying, offsetting, clearing the layout and file exchange. The base
 * classes reach the same primitive through GetFrameShape and EditFrame. Copies are made in two
 * steps, a default cut first and then the source's primitive and settings.
 */
#include "cuts/roundedrectanglecut.h"

#include "core/applicationservices.h"
#include "core/stringtable.h"
#include "core/xmlmarkup.h"
#include "cuts/shapecutsupport.h"

#include <algorithm>
#include <cassert>

namespace {

constexpr unsigned kDefaultNameText = 851;

}  // namespace

CRoundedRectangleCut::CRoundedRectangleCut()
{
    SetDefaults();
}

// Delegates to the default constructor, so the object is a complete default cut before Copy
// overwrites it.
CRoundedRectangleCut::CRoundedRectangleCut(const CRoundedRectangleCut& other)
    : CRoundedRectangleCut()
{
    Copy(other);
}

CRoundedRectangleCut::~CRoundedRectangleCut() = default;

void CRoundedRectangleCut::SetRounding(double rounding)
{
    SetValid(false);
    m_rect.SetRounding(rounding);
}

std::string CRoundedRectangleCut::GetDefaultName() const
{
    return GetResourceString(kDefaultNameText);
}

void CRoundedRectangleCut::Copy(const CBaseCut& source)
{
    if (&source == this) return;
    const auto* rounded = dynamic_cast<const CRoundedRectangleCut*>(&source);
    assert(rounded != nullptr && "a rounded rectangle copies only another rounded rectangle");
    if (rounded != nullptr) m_rect = rounded->m_rect;
    CBaseCut::Copy(source);
}

std::unique_ptr<CBaseCut> CRoundedRectangleCut::Clone() const
{
    return std::make_unique<CRoundedRectangleCut>(*this);
}

bool CRoundedRectangleCut::Offset(CCutArray& out, double distance, bool inward) const
{
    assert(!(distance < 0.0) && "an offset distance cannot be negative");
    // Also turns NaN into 0, since no comparison with NaN holds; the assert lets NaN pass for the
    // same reason.
    if (!(distance > 0.0)) distance = 0.0;

    auto copy = std::make_unique<CRoundedRectangleCut>();
    copy->SetToolPathConfig(GetToolPathConfig(), false);
    copy->SetName(MakeOffsetCopyName(*this));
    // Brings the centre and rotation along; for a cut that is not resized below, this is already
    // the final shape.
    copy->m_rect = m_rect;
    copy->SetLayer(GetActiveDocumentServices().GetCurrentLayerIndex());

    const bool tooSmallInward = inward && (GetHeight() < MIN_SIDE || GetWidth() < MIN_SIDE);
    // A shape shrunk to nothing would only hand an empty cut to the tool paths.
    if (IsDefined() && inward && !tooSmallInward &&
        (GetWidth() - 2.0 * distance < MIN_SIDE || GetHeight() - 2.0 * distance < MIN_SIDE)) {
        // The copy is dropped and out stays as it was: 10 by 4 taken inward by 3 would leave a
        // height of 4 - 6 = -2.
        return false;
    }
    if (IsDefined() && !tooSmallInward) {
        if (inward && distance != 0.0) {
            copy->SetWidth(std::max(GetWidth() - 2.0 * distance, 0.0));
            copy->SetHeight(std::max(GetHeight() - 2.0 * distance, 0.0));
            // 100 by 60 with rounding 1 taken inward by 2 becomes 96 by 56 with sharp corners, as
            // 1 - 2 is held at 0.
            copy->SetRounding(std::max(GetRounding() - distance, 0.0));
        } else {
            // Also runs for an inward distance of 0, where it adds nothing.
            copy->SetWidth(GetWidth() + 2.0 * distance);
            copy->SetHeight(GetHeight() + 2.0 * distance);
            copy->SetRounding(GetRounding() + distance);
        }
    }
    copy->SetValid(false);
    AppendOffsetCopy(out, std::move(copy));
    return true;
}

void CRoundedRectangleCut::ClearDefiningPoints()
{
    // Read before the base clears the layout and put back afterwards, so the rotation survives
    // whatever the base step does to it.
    const double rotation = GetRotation();
    CFrameCut::ClearDefiningPoints();
    m_rect.SetRotation(rotation);
}

CResultWMessages CRoundedRectangleCut::WriteXML(CXmlMarkup& markup) const
{
    return WriteShapeCutXML(*this, markup, CLASS_NAME, SHAPE_ELEMENT, m_rect);
}

CResultWMessages CRoundedRectangleCut::ReadXML(CXmlMarkup& markup)
{
    CResultWMessages result = ReadShapeXML(markup, CLASS_NAME);
    // Checked on a local value and stored back only when it was replaced: -2 becomes 0.
    double rounding = m_rect.GetRounding();
    if (!LimitReadSize(result, CDRectRounded::DATA_TAG, CDRectRounded::ROUNDING_TAG, rounding))
        m_rect.SetRounding(rounding);
    return result;
}
