#include "cuts/textcut.h"

#include "core/applicationservices.h"
#include "core/stringtable.h"
#include "core/xmlmarkup.h"
#include "cuts/basecutwithchildren.h"
#include "cuts/cutlookup.h"
#include "cuts/shapecutsupport.h"
#include "cuts/textfont.h"
#include "geometry/point2d.h"

#include <algorithm>
#include <cassert>
#include <cmath>
#include <utility>

namespace {

constexpr unsigned kFontMissingText = 542;
constexpr unsigned kTextName = 895;
constexpr unsigned kFontSubstitutedText = 1009;
constexpr unsigned kDefaultText = 909;
// A path the text cannot keep, named as the text's window names the layout it falls back to.
constexpr unsigned kHorizontalName = 552;
constexpr unsigned kPathIdUnknownText = 2040;
constexpr unsigned kPathLeadsBackText = 2041;
// A full turn in single precision, as rotations of cuts accumulate it.
constexpr double kFullTurn = static_cast<double>(6.2831855F);

// Whether a length setter takes value: a finite number farther than tolerance from current.
bool Takes(double value, double current, double tolerance)
{
    return std::isfinite(value) && std::fabs(value - current) > tolerance;
}

// "Font <face> was not found on your computer." The face is put in place of the format's %s by
// hand, so a face name can never act as a format.
std::string FontMissingMessage(const std::string& face)
{
    std::string text = GetResourceString(kFontMissingText);
    const auto marker = text.find("%s");
    if (marker != std::string::npos) text.replace(marker, 2, face);
    return text + "  " + GetResourceString(kFontSubstitutedText);
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// Font record

CResultWMessages CTextCut::CFontInfo::WriteXML(CXmlMarkup& markup) const
{
    CResultWMessages result;
    if (!AddClassElement(markup, DATA_TAG)) return CResultWMessages(false);
    result &= markup.AddElement("Font", Face);
    result &= markup.AddElement("Italic", Italic ? 1 : 0);
    result &= markup.AddElement("Bold", Bold ? 1 : 0);
    result &= markup.LeaveElement();
    return result;
}

CResultWMessages CTextCut::CFontInfo::ReadXML(CXmlMarkup& markup)
{
    CResultWMessages result;
    CXmlClassReader reader(markup, result, DATA_TAG, CXmlMissing::Required);
    if (!reader.EnterClassElement(CXmlSearch::FromFirstChild)) return result;
    reader.ReadField("Font", Face);
    reader.ReadField("Italic", Italic);
    reader.ReadField("Bold", Bold);
    reader.LeaveClassElement();
    if (result.Succeeded() && !IsFontFamilyInstalled(Face))
        result.AddWarning(FontMissingMessage(Face));
    return result;
}

// ---------------------------------------------------------------------------------------------
// Life

CTextCut::CTextCut()
{
    SetDefaults();
}

CTextCut::CTextCut(const CTextCut& other)
{
    SetDefaults();
    Copy(other);
}

CTextCut::~CTextCut() = default;

void CTextCut::SetDefaults()
{
    m_text = GetResourceString(kDefaultText);
    m_font = CFontInfo(DEFAULT_FACE, false, false);
    m_spacing = 0.0;
    m_sizing = DEFAULT_SIZING;
    m_curveType = CURVATURE_HORIZONTAL;
    m_path.PathReverse = false;
    m_path.PathOffset = 0.0;
    m_path.PathStartShift = 0.0;
    SetValid(false);
    SetName(GetDefaultName());
    SetFilled(true);
}

void CTextCut::Copy(const CBaseCut& source)
{
    const auto* other = dynamic_cast<const CTextCut*>(&source);
    assert(other != nullptr && "a text cut copies only a text cut");
    if (other != nullptr) {
        m_text = other->m_text;
        m_font = other->m_font;
        m_origin = other->m_origin;
        m_rotation = other->m_rotation;
        m_spacing = other->m_spacing;
        m_sizing = other->m_sizing;
        m_path.PathReverse = other->m_path.PathReverse;
        m_path.PathOffset = other->m_path.PathOffset;
        m_path.PathStartShift = other->m_path.PathStartShift;

        // The dependency moves with the reference; a copy without a container (a fresh clone)
        // takes the reference over without registering.
        LeavePath();
        m_path.PathCut = other->m_path.PathCut;
        JoinPathOrReport();

        m_curveType = other->m_curveType;
        m_startHandlePoint = other->m_startHandlePoint;
        m_endHandlePoint = other->m_endHandlePoint;
    }
    CBaseCut::Copy(source);
}

std::unique_ptr<CBaseCut> CTextCut::Clone() const
{
    return std::make_unique<CTextCut>(*this);
}

// ---------------------------------------------------------------------------------------------
// The cut interface

std::string CTextCut::GetDefaultName() const
{
    return GetResourceString(kTextName);
}

std::string CTextCut::GetName(bool decorated) const
{
    return MarkEmptyName(CBaseCut::GetName(false), decorated && !IsDefined());
}

bool CTextCut::IsDefined() const
{
    return !m_text.empty() && !m_font.Face.empty();
}

int CTextCut::GetAllowedLocationTypes() const
{
    return CCutToolPathConfig::LOCATION_ON_LINE | CCutToolPathConfig::LOCATION_INSIDE |
           CCutToolPathConfig::LOCATION_OUTSIDE;
}

int CTextCut::GetCapabilities() const
{
    // A path cut that left the document (its container kept alive by the undo history) no
    // longer places the text, so the text may be moved again.
    if (m_curveType == CURVATURE_PATH && !GetPathCut().IsNull()) return 0;
    return CAPABILITY_MOVE_AND_SIZE | CAPABILITY_ROTATE;
}

ELengthUnit CTextCut::PartUnits() const
{
    return GetToolPathConfig().GetPartUnits();
}

double CTextCut::ModelUnitsPerPixel() const
{
    return CUnits::ConvertLength(PIXEL_SCALE, ELengthUnit::Inches, PartUnits());
}

// ---------------------------------------------------------------------------------------------
// Changes

void CTextCut::Transform(const CMatrix3DSlow& /*matrix*/) {}

void CTextCut::Mirror(EMirrorAxis /*axis*/, const CDPoint2D& /*about*/) {}

void CTextCut::Scale(const CMatrix3DSlow& /*matrix*/, const CDScale2D& /*factors*/) {}

void CTextCut::Translate(const CDDelta2D& delta, bool forceRebuild)
{
    if (!IsDefined()) return;
    m_origin = m_origin + delta;
    m_endHandlePoint = m_endHandlePoint + delta;
    CBaseCut::Translate(delta, forceRebuild);
}

void CTextCut::Rotate(const CMatrix3DSlow& matrix, double angle)
{
    if (!IsDefined()) return;
    m_origin.Transform(matrix);
    m_endHandlePoint.Transform(matrix);
    m_rotation = std::fmod(m_rotation + angle, kFullTurn);
    CBaseCut::Rotate(matrix, angle);
}

// ---------------------------------------------------------------------------------------------
// Settings

CSharedPointerWContainer CTextCut::GetPathCut() const
{
    CSharedPointerWContainer path = m_path.PathCut.Lock();
    if (path.IsNull() || !GetActiveDocumentServices().IsCutRegistered(path))
        return CSharedPointerWContainer();
    return path;
}

CDPoint2D CTextCut::GetStartHandlePoint() const
{
    if (!IsValid()) static_cast<void>(GetOutline());
    return m_startHandlePoint;
}

CDPoint2D CTextCut::GetEndHandlePoint() const
{
    if (!IsValid()) static_cast<void>(GetOutline());
    return m_endHandlePoint;
}

bool CTextCut::SetText(std::string text)
{
    if (text == m_text) return false;
    m_text = std::move(text);
    SetValid(false);
    return true;
}

bool CTextCut::SetFontInfo(CFontInfo font)
{
    if (font == m_font) return false;
    m_font = std::move(font);
    SetValid(false);
    return true;
}

bool CTextCut::SetSizing(int sizing)
{
    sizing = std::clamp(sizing, MIN_SIZING, MAX_SIZING);
    if (sizing == m_sizing) return false;
    m_sizing = sizing;
    SetValid(false);
    return true;
}

bool CTextCut::SetSpacing(double spacing)
{
    if (!Takes(spacing, m_spacing, SPACING_TOLERANCE)) return false;
    m_spacing = spacing;
    SetValid(false);
    return true;
}

bool CTextCut::SetCurveType(CURVATURE_TYPE type)
{
    if (type == m_curveType) return false;
    m_curveType = type;
    m_path.PathStartShift = 0.0;
    SetValid(false);
    return true;
}

bool CTextCut::SetPathReverse(bool reverse)
{
    if (reverse == m_path.PathReverse) return false;
    m_path.PathReverse = reverse;
    SetValid(false);
    return true;
}

bool CTextCut::SetPathOffset(double offset)
{
    if (!Takes(offset, m_path.PathOffset, PATH_OFFSET_TOLERANCE)) return false;
    m_path.PathOffset = offset;
    SetValid(false);
    return true;
}

bool CTextCut::SetPathStartShift(double shift)
{
    if (!Takes(shift, m_path.PathStartShift, PATH_START_SHIFT_TOLERANCE)) return false;
    m_path.PathStartShift = shift;
    SetValid(false);
    return true;
}

bool CTextCut::SetOrigin(const CDPoint2D& origin)
{
    m_origin = origin;
    SetValid(false);
    return m_curveType != CURVATURE_PATH;
}

bool CTextCut::SetRotation(double rotation)
{
    m_rotation = rotation;
    SetValid(false);
    return m_curveType != CURVATURE_PATH;
}

bool CTextCut::WouldRecurse(const CSharedPointerWContainer& path) const
{
    // Walks the chain of texts each following the next; the members of a group or combination
    // are laid out with it, so they are walked too.
    std::vector<CSharedPointerWContainer> pending{path};
    std::vector<const CBaseCut*> seen;
    while (!pending.empty()) {
        const CSharedPointerWContainer next = pending.back();
        pending.pop_back();
        if (next.IsNull()) continue;
        const CBaseCut* cut = next->GetCut();
        if (cut == this) return true;
        if (std::find(seen.begin(), seen.end(), cut) != seen.end()) continue;
        seen.push_back(cut);
        if (const auto* text = dynamic_cast<const CTextCut*>(cut))
            pending.push_back(text->m_path.PathCut.Lock());
        CCutArray members;
        cut->GetChildren(members, true);
        pending.insert(pending.end(), members.begin(), members.end());
    }
    return false;
}

bool CTextCut::SetPathCut(const CSharedPointerWContainer& path)
{
    const CSharedPointerWContainer current = m_path.PathCut.Lock();
    if (current == path) return false;
    if (WouldRecurse(path)) return false;
    // The path must take the text among its dependents, or the two would not agree: it refuses
    // a text from which it can be reached (through the text's parents or the cuts following the
    // text), as the layout would recurse.
    if (!path.IsNull() && HasContainer() && !path->GetCut()->MayHaveDependent(GetContainer()))
        return false;
    // The new path lists the text before the old one lets it go: listing it is the only step that
    // takes memory, so memory running out leaves the text following the path it followed.
    if (!path.IsNull() && HasContainer()) path->GetCut()->AddDependent(GetContainer());
    LeavePath();
    m_path.PathCut = path;
    m_path.PathStartShift = 0.0;
    SetValid(false);
    return true;
}

// ---------------------------------------------------------------------------------------------
// References

bool CTextCut::DependsOn(const CSharedPointerWContainer& cut) const
{
    const CSharedPointerWContainer path = m_path.PathCut.Lock();
    return !path.IsNull() && path == cut;
}

CResultWMessages CTextCut::ResolveReferences(CCutLookup& document)
{
    CResultWMessages result = CBaseCut::ResolveReferences(document);
    if (m_pathGUID == 0 && m_curveType != CURVATURE_PATH) return result;
    LeavePath();
    // A text read follows its path as one whose path was set: as the path's dependent, so that a
    // change of the path lays the text again and the text cannot join the path's members. A path
    // the file does not hold, or one that would then depend on the text (the text itself, texts
    // of a file naming each other), is not followed: the text is laid and saved without it, and
    // the user hears of it before anything is saved over.
    m_path.PathCut = document.FindCutById(m_pathGUID);
    if (m_path.PathCut.Lock().IsNull()) {
        if (m_curveType == CURVATURE_PATH)
            result.AddWarning(DroppedPathMessage(kPathIdUnknownText, m_pathGUID));
        return result;
    }
    result &= JoinPath();
    return result;
}

void CTextCut::RelinkReferences()
{
    CBaseCut::RelinkReferences();
    JoinPathOrReport();
}

void CTextCut::UnlinkReferences()
{
    CBaseCut::UnlinkReferences();
    LeavePath();
}

void CTextCut::RemapReferences(const CCutRemap& remap)
{
    CBaseCut::RemapReferences(remap);
    const CSharedPointerWContainer path = m_path.PathCut.Lock();
    if (path.IsNull()) return;
    const CSharedPointerWContainer followed = remap(path);
    m_path.PathCut = followed;
    JoinPathOrReport();
    if (!(followed == path)) SetValid(false);
}

CResultWMessages CTextCut::JoinPath()
{
    CResultWMessages result;
    const CSharedPointerWContainer path = m_path.PathCut.Lock();
    if (path.IsNull() || !HasContainer()) return result;
    CBaseCut& pathCut = *path->GetCut();
    const CSharedPointerWContainer own = GetContainer();
    // The path answers whether it listed the text; it refuses a text already listed too, which
    // is a join that holds.
    if (pathCut.AddDependent(own) || pathCut.HasDependent(own)) return result;
    if (m_curveType == CURVATURE_PATH)
        result.AddWarning(
            DroppedPathMessage(kPathLeadsBackText, static_cast<std::uint32_t>(pathCut.GetGUID())));
    m_path.PathCut.Reset();
    SetValid(false);
    return result;
}

void CTextCut::JoinPathOrReport()
{
    const CResultWMessages joined = JoinPath();
    if (joined.HasMessages()) GetUserQuestionServices().ReportResult(joined);
}

std::string CTextCut::DroppedPathMessage(unsigned text, std::uint32_t pathId) const
{
    return GetResourceStringWithArguments(
        text, {GetName(false), std::to_string(pathId), GetResourceString(kHorizontalName)});
}

void CTextCut::LeavePath()
{
    // An expired link is asked first: locking it would make a fresh empty container, and leaving
    // a path takes no memory.
    if (m_path.PathCut.Expired() || !HasContainer()) return;
    const CSharedPointerWContainer path = m_path.PathCut.Lock();
    if (!path.IsNull()) path->GetCut()->RemoveDependent(GetContainer());
}

// ---------------------------------------------------------------------------------------------
// Persistence

CResultWMessages CTextCut::WriteXML(CXmlMarkup& markup) const
{
    return WriteKindElement(markup, CLASS_NAME, DATA_TAG, [&](CResultWMessages& result) {
        result &= markup.AddElement("Text", m_text);
        const bool font = markup.AddElement("Font") && markup.EnterElement();
        result &= font;
        if (font) {
            result &= m_font.WriteXML(markup);
            result &= markup.LeaveElement();
        }
        const bool origin = markup.AddElement("Origin") && markup.EnterElement();
        result &= origin;
        if (origin) {
            result &= m_origin.SaveXML(markup);
            result &= markup.LeaveElement();
        }
        result &= markup.AddElement("Rotation", m_rotation);
        result &= markup.AddElement("Spacing", m_spacing);
        result &= markup.AddElement("Sizing", m_sizing);

        // A file names only cuts it holds: a text whose path cut has left the document, or is not
        // saved itself (nothing defined to write), is saved as a horizontal text without a path.
        const CSharedPointerWContainer path = GetPathCut();
        if (m_curveType == CURVATURE_PATH && !path.IsNull() &&
            CBaseCutWithChildren::IsWritable(*path->GetCut())) {
            result &= markup.AddElement("PathGUID", path->GetCut()->GetGUID());
            result &= markup.AddElement("PathOffset", m_path.PathOffset);
            result &= markup.AddElement("PathReverse", m_path.PathReverse ? 1 : 0);
            result &= markup.AddElement("PathStartShift", m_path.PathStartShift);
            result &= markup.AddElement("CurveType", static_cast<int>(CURVATURE_PATH));
        } else {
            result &= markup.AddElement("PathGUID", 0);
            result &= markup.AddElement("PathOffset", 0);
            result &= markup.AddElement("PathReverse", 0);
            result &= markup.AddElement("PathStartShift", 0);
            result &= markup.AddElement(
                "CurveType", m_curveType == CURVATURE_PATH ? 0 : static_cast<int>(m_curveType));
        }
    });
}

bool CTextCut::IsWithinFileLimits() const
{
    return CBaseCut::IsWithinFileLimits() && m_origin.IsWithinFileLimits();
}

CResultWMessages CTextCut::ReadXML(CXmlMarkup& markup)
{
    CResultWMessages result;
    CXmlClassReader reader(markup, result, DATA_TAG, CXmlMissing::Required);
    if (!reader.EnterClassElement(CXmlSearch::FromFirstChild)) return result;

    // After the first key that is missing the rest are looked for but not taken.
    const auto taking = [&result] { return result.Succeeded(); };
    std::string text = m_text;
    if (taking()) reader.ReadField("Text", text);
    CFontInfo font = m_font;
    if (taking()) reader.ReadObject("Font", [&font](CXmlMarkup& xml) { return font.ReadXML(xml); });
    CDPoint2D origin = m_origin;
    if (taking())
        reader.ReadObject("Origin", [&origin](CXmlMarkup& xml) { return origin.LoadXML(xml); });
    double rotation = m_rotation;
    double spacing = m_spacing;
    int sizing = m_sizing;
    std::uint32_t pathGUID = 0;
    double pathOffset = m_path.PathOffset;
    bool pathReverse = m_path.PathReverse;
    double pathStartShift = m_path.PathStartShift;
    int curveType = m_curveType;
    if (taking()) reader.ReadField("Rotation", rotation);
    if (taking()) reader.ReadField("Spacing", spacing);
    if (taking()) reader.ReadField("Sizing", sizing);
    if (taking()) reader.ReadField("PathGUID", pathGUID);
    if (!taking()) pathGUID = 0;
    if (taking()) reader.ReadField("PathOffset", pathOffset);
    if (taking()) reader.ReadField("PathReverse", pathReverse);
    if (taking()) reader.ReadField("PathStartShift", pathStartShift);
    if (taking()) reader.ReadField("CurveType", curveType);

    m_text = text;
    m_font = font;
    m_origin = origin;
    m_rotation = rotation;
    m_spacing = spacing;
    m_path.PathOffset = pathOffset;
    m_path.PathReverse = pathReverse;
    m_path.PathStartShift = pathStartShift;
    m_pathGUID = pathGUID;

    // A size or layout the setters would never store is replaced, so the layout never sees it.
    if (sizing < MIN_SIZING || sizing > MAX_SIZING) {
        const int used = std::clamp(sizing, MIN_SIZING, MAX_SIZING);
        result.AddWarning(ReplacedValueMessage(FieldName(DATA_TAG, "Sizing"),
                                               std::to_string(sizing), std::to_string(used)));
        sizing = used;
    }
    m_sizing = sizing;
    if (curveType < CURVATURE_HORIZONTAL || curveType > CURVATURE_PATH) {
        result.AddWarning(ReplacedValueMessage(FieldName(DATA_TAG, "CurveType"),
                                               std::to_string(curveType),
                                               GetResourceString(kHorizontalName)));
        curveType = CURVATURE_HORIZONTAL;
    }
    m_curveType = static_cast<CURVATURE_TYPE>(curveType);

    if (result.Succeeded()) result &= CBaseCut::ReadXML(markup);
    reader.LeaveClassElement();
    SetValid(false);
    return result;
}
