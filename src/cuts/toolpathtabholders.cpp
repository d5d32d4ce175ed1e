/*
 * Holds the size, type and places of the tabs on a toolpath's contours, with the places stored per
 * polygon and contour as percentages from 0 to 100 along the contour. The size and type setters
 * also write to the application's settings, and ResetDefaults reads those back, so a new object
 * starts from the last choice. Sizes are bare numbers in the unit of the active document's part,
 * or in inches without one. The position lists are sized first, by ResetPolygon, ResetPolygons,
 * MatchPolygons or SetPositionArrays, and then edited in place by AddPosition and MovePosition.
 * The default layouts are free functions that fill plain lists, and ReadXML corrects what it has
 * read before it returns.
 */
#include "cuts/toolpathtabholders.h"

#include "core/applicationservices.h"
#include "core/units.h"
#include "core/xmlmarkup.h"
#include "cuts/parts/basepart.h"
#include "geometry/pointsequence.h"
#include "geometry/polygonwithholes.h"
#include "machine/toolsupport.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <optional>

namespace {

// The tab size and type the user chose last (the application's settings), or the first defaults.
CRememberedTabDefaults Remembered()
{
    return GetSettingsServices().GetRememberedTabDefaults().value_or(
        CRememberedTabDefaults{CToolPathTabHolders::DEFAULT_HEIGHT_INCHES, ELengthUnit::Inches,
                               CToolPathTabHolders::DEFAULT_LENGTH_INCHES, ELengthUnit::Inches,
                               CToolPathTabHolders::TAB_FLAT_TOP});
}

// Changes one of the remembered choices.
template <class TChange>
void Remember(TChange change)
{
    // The settings take the whole record at once, so it is read, changed in one place and written
    // back. Storing only the changed choice would lose the others.
    CRememberedTabDefaults values = Remembered();
    change(values);
    GetSettingsServices().SetRememberedTabDefaults(values);
}

// The length unit of the active document's part, when a document with a part is open.
std::optional<ELengthUnit> ActivePartUnits()
{
    // No container and a container without a part both give no unit, and the callers then work in
    // inches.
    const std::shared_ptr<CBasePartContainer> container =
        GetActiveDocumentServices().GetPartContainer();
    if (container == nullptr || container->IsEmpty()) return std::nullopt;
    return container->GetPart()->GetUnits();
}

// A size not above the minimum (given in inches) becomes the minimum in the active part's unit;
// without a part the plain minimum applies. Not a number counts as too small.
double LimitTabSize(double value, double minimumInches, std::optional<ELengthUnit> units)
{
    // The minimum is converted rather than the value, so an accepted size is kept exactly as
    // given. In a millimetre part a minimum of 0.1 inch would be 2.54, so 2 becomes 2.54 and 3
    // stays 3. A comparison with NaN is false, which selects the minimum in both branches.
    if (units.has_value()) {
        const double minimum = CUnits::ConvertLength(minimumInches, ELengthUnit::Inches, *units);
        return value > minimum ? value : minimum;
    }
    return value >= minimumInches ? value : minimumInches;
}

// Clamps to 0 to 100. The tests are negated so that a NaN, for which every ordering comparison is
// false, is caught by the first one and becomes 0.
double LimitPosition(double position)
{
    if (!(position > 0.0)) return 0.0;  // also not a number
    if (!(position < 100.0)) return 100.0;
    return position;
}

// The index reached by walking forward from 0 while the next position is strictly closer to
// position than the current one.
int NearestIndex(const std::vector<double>& positions, double position)
{
    // Needs ascending, distinct positions: the distance then falls and afterwards rises, so the
    // first step that brings no gain ends the search. For 32 in 10, 20, 40 the distances are 22,
    // 12 and 8, giving index 2. On a tie the lower index stays, and an empty list gives 0.
    int index = 0;
    const int count = static_cast<int>(positions.size());
    while (index + 1 < count &&
           std::fabs(positions[static_cast<std::size_t>(index) + 1] - position) <
               std::fabs(positions[static_cast<std::size_t>(index)] - position))
        ++index;
    return index;
}

// Sorts ascending, then removes the lower of every two neighbours closer than MIN_SPACING, so of
// a run of close positions the highest survives. True when anything was removed.
bool SortAndMerge(std::vector<double>& positions)
{
    std::sort(positions.begin(), positions.end());
    bool merged = false;
    // Runs from the top down so that an erase moves only elements already handled. The survivor
    // slides to i - 1 and is compared with its next lower neighbour in the following pass. With a
    // spacing of 1, the list 10, 10.6, 11.2 loses 10.6, and 10 then stays because 11.2 is 1.2
    // away. Lists with fewer than two entries never enter the loop.
    for (std::size_t i = positions.size(); i-- > 1;) {
        if (positions[i] - positions[i - 1] < CToolPathTabHolders::MIN_SPACING) {
            positions.erase(positions.begin() + static_cast<std::ptrdiff_t>(i - 1));
            merged = true;
        }
    }
    return merged;
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// Life

CToolPathTabHolders::CToolPathTabHolders()
{
    ResetDefaults();
}

std::unique_ptr<CToolPathTabHolders> CToolPathTabHolders::Create()
{
    return std::make_unique<CToolPathTabHolders>();
}

std::unique_ptr<CToolPathTabHolders> CToolPathTabHolders::Clone() const
{
    // The copy takes this object's current values, whereas Create starts from the remembered
    // defaults.
    return std::make_unique<CToolPathTabHolders>(*this);
}

// Compares the stored numbers exactly, without tolerance. No unit takes part, so 1 set under an
// inch part equals 1 set under a millimetre part.
bool CToolPathTabHolders::operator==(const CToolPathTabHolders& other) const
{
    if (this == &other) return true;
    return m_height == other.m_height && m_length == other.m_length && m_type == other.m_type &&
           m_positions == other.m_positions;
}

// Converts each remembered size from the unit it was stored with, so 0.25 inch becomes 6.35 in a
// millimetre part. Height and length carry separate units because they may have been set under
// different parts. All positions are dropped as well.
void CToolPathTabHolders::ResetDefaults()
{
    const ELengthUnit units = ActivePartUnits().value_or(ELengthUnit::Inches);
    const CRememberedTabDefaults values = Remembered();
    m_height = CUnits::ConvertLength(values.height, values.heightUnits, units);
    m_length = CUnits::ConvertLength(values.length, values.lengthUnits, units);
    m_type = values.type;
    m_positions.Reset();
}

// ---------------------------------------------------------------------------------------------
// Size and type

void CToolPathTabHolders::SetHeight(double height)
{
    // The unit is fetched once, so the limit and the remembered unit belong together. What is
    // remembered is the limited height, not the argument, and its unit goes with it so that
    // ResetDefaults can convert it later.
    const std::optional<ELengthUnit> units = ActivePartUnits();
    m_height = LimitTabSize(height, MIN_HEIGHT_INCHES, units);
    Remember([&](CRememberedTabDefaults& values) {
        values.height = m_height;
        values.heightUnits = units.value_or(ELengthUnit::Inches);
    });
}

// Works as SetHeight does, with the length's own minimum and its own remembered unit.
void CToolPathTabHolders::SetLength(double length)
{
    const std::optional<ELengthUnit> units = ActivePartUnits();
    m_length = LimitTabSize(length, MIN_LENGTH_INCHES, units);
    Remember([&](CRememberedTabDefaults& values) {
        values.length = m_length;
        values.lengthUnits = units.value_or(ELengthUnit::Inches);
    });
}

void CToolPathTabHolders::SetType(int type)
{
    m_type = type;
    Remember([&](CRememberedTabDefaults& values) { values.type = type; });
}

// ---------------------------------------------------------------------------------------------
// Positions

const CToolPathTabHolders::CAAToolPathTabPositions&
CToolPathTabHolders::GetPolygonPositions(int polygon) const
{
    return m_positions[polygon];
}

const CToolPathTabHolders::CAToolPathTabPositions&
CToolPathTabHolders::GetPositions(int polygon, int contour) const
{
    return m_positions[polygon][contour];
}

// Returns the stored list itself, so changes made by AddPosition and MovePosition take effect in
// the object directly.
CToolPathTabHolders::CAToolPathTabPositions& CToolPathTabHolders::Positions(int polygon,
                                                                            int contour)
{
    return m_positions[polygon][contour];
}

void CToolPathTabHolders::SetPositionArrays(const CAAAToolPathTabPositions& positions)
{
    m_positions = positions;
    for (CAAToolPathTabPositions& polygon : m_positions) {
        for (CAToolPathTabPositions& contour : polygon) {
            // A position that is no number cannot be placed; others are kept within the contour.
            std::erase_if(contour, [](double position) { return std::isnan(position); });
            // The NaNs have to be gone by now, since LimitPosition would turn each into a tab at
            // 0. Limiting also has to come before merging because it can bring positions together:
            // 104 and 120 both become 100, and one of them is left.
            for (double& position : contour)
                position = LimitPosition(position);
            SortAndMerge(contour);
        }
    }
}

// Returns the index of the new tab in the sorted list, or -1 with the list unchanged when an
// existing tab is closer than MIN_SPACING. Adding 40 to 20 and 60 gives 20, 40, 60 and returns 1.
int CToolPathTabHolders::AddPosition(int polygon, int contour, double position)
{
    position = LimitPosition(position);
    CAToolPathTabPositions& positions = Positions(polygon, contour);
    for (const double existing : positions)
        if (std::fabs(existing - position) < MIN_SPACING) return -1;
    positions.push_back(position);
    std::sort(positions.begin(), positions.end(),
              [](double a, double b) { return CompareTabPositions(a, b) < 0; });
    return NearestIndex(positions, position);
}

int CToolPathTabHolders::MovePosition(int polygon, int contour, int index, double position)
{
    CAToolPathTabPositions& positions = Positions(polygon, contour);
    assert(index >= 0 && index < static_cast<int>(positions.size()));
    // Repeats the assert's condition, because the assert vanishes in builds with NDEBUG and the
    // erase below needs a valid index.
    if (index < 0 || index >= static_cast<int>(positions.size())) return -1;
    // The tab is taken out first, otherwise its own old place would refuse a move shorter than
    // MIN_SPACING. The index passed in is no longer valid afterwards; callers go on with the
    // returned one.
    positions.erase(positions.begin() + index);
    const int added = AddPosition(polygon, contour, position);
    // After a refusal the list stays one tab shorter, but it is not empty, since some tab caused
    // the refusal. The position is limited again below because AddPosition limited only its own
    // copy.
    if (added >= 0) return added;
    // Refused: another position lies within MIN_SPACING, so the moved one merged into it.
    return NearestIndex(positions, LimitPosition(position));
}

void CToolPathTabHolders::ResetPolygon(int polygon, int contourCount)
{
    CAAToolPathTabPositions& positions = m_positions[polygon];
    // Emptied before sizing, because SetSize alone keeps the lists already there, which ReadXML
    // relies on when it grows the levels.
    positions.Reset();
    positions.SetSize(contourCount);
}

void CToolPathTabHolders::ResetPolygons(int polygonCount)
{
    m_positions.Reset();
    m_positions.SetSize(polygonCount);
}

// Fits the number of lists to the polygons and returns true only if nothing had to change. Just
// the counts are compared, by index, so a polygon exchanged for one with as many holes counts as
// unchanged and its positions stay.
bool CToolPathTabHolders::MatchPolygons(const std::vector<CDPolygonWithHoles>& polygons)
{
    if (polygons.empty()) {
        if (IsEmpty()) return true;
        m_positions.Reset();
        return false;
    }
    bool unchanged = !IsEmpty();
    const int polygonCount = static_cast<int>(polygons.size());
    if (m_positions.GetSize() != polygonCount) {
        m_positions.SetSize(polygonCount);
        unchanged = false;
    }
    for (int i = 0; i < polygonCount; ++i) {
        // One list for each hole and one for the polygon's own outline: two holes need three
        // lists.
        const int contourCount = polygons[static_cast<std::size_t>(i)].GetHoleCount() + 1;
        if (m_positions[i].GetSize() != contourCount) {
            m_positions[i].SetSize(contourCount);
            unchanged = false;
        }
    }
    return unchanged;
}

// ---------------------------------------------------------------------------------------------
// Default layouts

void MakeDefaultTabPositions(std::vector<double>& positions, int count, bool fromZero)
{
    positions.clear();
    // A count of zero or less still gives one tab, which also keeps the division by count below
    // valid.
    count = std::clamp(count, 1, CToolPathTabHolders::MAX_DEFAULT_TABS);
    positions.reserve(static_cast<std::size_t>(count));
    if (fromZero) {
        // Divides by count, not count - 1, because on a closed contour 100 is the same point as 0.
        // Four tabs lie at 0, 25, 50 and 75.
        const double step = 100.0 / count;
        double position = 0.0;
        for (int i = 0; i < count; ++i) {
            positions.push_back(position);
            position += step;
        }
    } else {
        // Clear of the ends of an open path: evenly from 5 to 95.
        double position = 5.0;
        positions.push_back(position);
        if (count > 1) {
            // Here both ends carry a tab, so there is one step fewer than tabs: three tabs lie at
            // 5, 50 and 95. A single tab stays at 5 and avoids a division by zero.
            const double step = (95.0 - 5.0) / (count - 1);
            for (int i = 1; i < count; ++i) {
                position += step;
                positions.push_back(position);
            }
        }
    }
    for (double& position : positions)
        while (position > 100.0)
            position -= 100.0;
}

namespace {

// The distances along a closed contour, from its first point, of the points where it turns by
// more than CORNER_TURN_DEGREES; its length in perimeter.
std::vector<double> CornerDistances(const CDPointSequence& contour, double& perimeter)
{
    // Points closer than the tolerance are one point: a doubled point is no edge of its own.
    std::vector<CDPoint2D> points;
    for (const CDPoint2D& point : contour.GetPoints())
        if (points.empty() || !points.back().IsNear(point, CDPointSequence::POINT_TOLERANCE))
            points.push_back(point);
    // A closed contour may repeat its first point at the end. Without this the closing edge would
    // have almost no length, and its direction would mean nothing.
    while (points.size() > 1 &&
           points.back().IsNear(points.front(), CDPointSequence::POINT_TOLERANCE))
        points.pop_back();
    perimeter = 0.0;
    std::vector<double> corners;
    const std::size_t n = points.size();
    // Fewer than three distinct points enclose nothing; the perimeter stays 0 and there are no
    // corners.
    if (n < 3) return corners;
    const double limit = std::cos(CORNER_TURN_DEGREES * std::numbers::pi / 180.0);
    for (std::size_t i = 0; i < n; ++i) {
        const CDPoint2D& previous = points[(i + n - 1) % n];
        const CDPoint2D& at = points[i];
        const CDPoint2D& next = points[(i + 1) % n];
        const double in = previous.GetDistance(at);
        const double out = at.GetDistance(next);
        // The cosine of the turn between the incoming and outgoing edge: 1 straight on, 0 for a
        // right angle, -1 for a reversal. It falls as the turn grows, so being below the limit
        // means turning more, to either side. Neither length is zero, since neighbouring near
        // points were removed above.
        const double cosine =
            ((at.x - previous.x) * (next.x - at.x) + (at.y - previous.y) * (next.y - at.y)) /
            (in * out);
        // At this moment perimeter is the distance from the first point to this one, so the corner
        // is recorded before the outgoing edge is added. After the last point the closing edge is
        // included and the sum is the full length.
        if (cosine < limit) corners.push_back(perimeter);
        perimeter += out;
    }
    return corners;
}

}  // namespace

// Starts from the even set at 0 and, if a corner lies too near a tab, shifts all tabs together so
// their spacing stays even. The clearance is a length in the contour's units, while the positions
// are percentages. An open contour or one without corners keeps the set from 0.
void MakeTabPositionsOffCorners(std::vector<double>& positions, int count,
                                const CDPointSequence& contour, double clearance)
{
    MakeDefaultTabPositions(positions, count, true);
    if (!contour.IsClosed()) return;
    double perimeter = 0.0;
    const std::vector<double> corners = CornerDistances(contour, perimeter);
    if (corners.empty() || perimeter <= CDPointSequence::POINT_TOLERANCE) return;
    // Turning the set by a whole step gives the same set: only the corners' places within one
    // step count. The set from zero is kept while its nearest tab is clear; otherwise the best
    // turn is the middle of the widest gap between those places.
    const double step = perimeter / static_cast<double>(positions.size());
    // For a square of side 10 with four tabs the step is 10, and corners at 0, 10, 20 and 30 all
    // fall on place 0.
    std::vector<double> within;
    for (const double corner : corners)
        within.push_back(std::fmod(corner, step));
    std::sort(within.begin(), within.end());
    // Tabs of the set from 0 sit at both ends of the step, so the closest corner is either the
    // first place, measured from the start, or the last, measured from the end.
    const double nearestFromZero = std::min(within.front(), step - within.back());
    if (nearestFromZero >= clearance) return;
    // The gap that runs over the end of the step into the next one is taken first, as the loop
    // sees only gaps between neighbours. In the square it is 0 + 10 - 0 = 10, and its middle gives
    // a turn of 5. When even the widest gap is narrow, the tabs may still be nearer to a corner
    // than the clearance.
    double widest = within.front() + step - within.back();
    double turn = std::fmod(within.back() + widest / 2.0, step);
    for (std::size_t i = 1; i < within.size(); ++i) {
        const double gap = within[i] - within[i - 1];
        if (gap > widest) {
            widest = gap;
            turn = within[i - 1] + gap / 2.0;
        }
    }
    // The turn is a length and is scaled to percent: 5 of 40 adds 12.5, which puts the square's
    // tabs at 12.5, 37.5, 62.5 and 87.5, the middles of its sides. The fmod brings a sum that
    // reaches 100 back to 0, and the sort then restores the order.
    for (double& position : positions)
        position = std::fmod(position + 100.0 * turn / perimeter, 100.0);
    std::sort(positions.begin(), positions.end());
}

// Gives every contour the same even set and returns the number of lists made, which is 1 when
// contourCount is zero or negative, so polygon[0] exists.
int MakeDefaultTabPositionArrays(CToolPathTabHolders::CAAToolPathTabPositions& polygon, int count,
                                 int contourCount)
{
    if (contourCount <= 0) contourCount = 1;
    polygon.Reset();
    polygon.SetSize(contourCount);
    MakeDefaultTabPositions(polygon[0], count, true);
    // Copying is enough because percentages suit a contour of any length.
    for (int i = 1; i < contourCount; ++i)
        polygon[i] = polygon[0];
    return contourCount;
}

// Three-way order for sorting. A NaN would compare equal to everything and break the sort's
// ordering rules, so lists must be free of them; AddPosition ensures this for its new value by
// limiting it first.
int CompareTabPositions(double a, double b)
{
    if (a > b) return 1;
    if (a < b) return -1;
    return 0;
}

// ---------------------------------------------------------------------------------------------
// XML

CResultWMessages CToolPathTabHolders::WriteXML(CXmlMarkup& markup) const
{
    CResultWMessages result;
    // When the class element cannot be added nothing more is written, since the fields would land
    // in the wrong element.
    if (!AddClassElement(markup, DATA_TAG)) return CResultWMessages(false);
    // Sizes and positions keep their customary decimals, and more when those would change them.
    result &= AddToolDouble(markup, "Height", m_height, 3);
    result &= AddToolDouble(markup, "Length", m_length, 3);
    result &= markup.AddElement("Type", m_type);
    result &= markup.AddElement("PositionArrays");
    // An element is entered only when it gets children, so each EnterElement below has its own
    // LeaveElement. An unbalanced pair would put the following elements on the wrong level.
    if (IsEmpty()) {
        result &= markup.SetAttribute("Count", 0);
    } else {
        result &= markup.SetAttribute("Count", m_positions.GetSize());
        result &= markup.EnterElement();
        for (const CAAToolPathTabPositions& polygon : m_positions) {
            result &= markup.AddElement("PolygonLevel");
            // An empty polygon still gets its element, as reading assigns indices by order and the
            // later polygons would otherwise move down. The same holds for empty contours below.
            if (polygon.IsEmpty()) {
                result &= markup.SetAttribute("Count", 0);
                continue;
            }
            result &= markup.SetAttribute("Count", polygon.GetSize());
            result &= markup.EnterElement();
            for (const CAToolPathTabPositions& contour : polygon) {
                result &= markup.AddElement("ContourLevel");
                result &= markup.SetAttribute("Count", static_cast<int>(contour.size()));
                if (contour.empty()) continue;
                result &= markup.EnterElement();
                for (const double position : contour)
                    result &= AddToolDouble(markup, "Position", position, 2);
                result &= markup.LeaveElement();
            }
            result &= markup.LeaveElement();
        }
        result &= markup.LeaveElement();
    }
    // Leaves the class element opened by AddClassElement, so the caller's markup is back on its
    // own level.
    result &= markup.LeaveElement();
    return result;
}

CResultWMessages CToolPathTabHolders::ReadXML(CXmlMarkup& markup)
{
    // Comes before the search for the class element, so nothing of the object's earlier content
    // remains even when that element is missing.
    ResetDefaults();
    CResultWMessages result;
    // A missing class element is an error without a message; missing keys are reported.
    CXmlClassReader reader(markup, result, DATA_TAG, CXmlMissing::Required);
    if (!reader.EnterClassElement(CXmlSearch::FromFirstChild)) return result;
    constexpr CXmlMissing reported = CXmlMissing::Reported;
    reader.ReadField("Height", m_height, reported);
    reader.ReadField("Length", m_length, reported);
    reader.ReadField("Type", m_type, reported);

    bool mismatch = false;
    if (reader.FindField("PositionArrays", reported)) {
        // The levels grow with the elements present; an announced count only checks them.
        const int announcedPolygons = markup.GetChildAttributeInt("Count");
        int polygons = 0;
        result &= markup.EnterElement();
        while (markup.FindChildElement("PolygonLevel")) {
            ++polygons;
            // The level is sized before the reference is taken, because growing a list can move
            // its elements. The contour level below follows the same order.
            m_positions.SetSize(polygons);
            CAAToolPathTabPositions& polygon = m_positions[polygons - 1];
            const int announcedContours = markup.GetChildAttributeInt("Count");
            int contours = 0;
            result &= markup.EnterElement();
            while (markup.FindChildElement("ContourLevel")) {
                ++contours;
                polygon.SetSize(contours);
                CAToolPathTabPositions& contour = polygon[contours - 1];
                const int announcedPositions = markup.GetChildAttributeInt("Count");
                int positions = 0;
                result &= markup.EnterElement();
                while (markup.FindChildElement("Position")) {
                    // Counts the element before its value is read, so an unreadable number gives a
                    // warning but no count mismatch as well.
                    ++positions;
                    double position = 0.0;
                    if (markup.ReadChildDouble(position))
                        contour.push_back(position);
                    else
                        result.AddWarning(InvalidValueMessage(DATA_TAG, "Position"));
                }
                result &= markup.LeaveElement();
                mismatch = mismatch || positions != announcedPositions;
            }
            result &= markup.LeaveElement();
            mismatch = mismatch || contours != announcedContours;
        }
        result &= markup.LeaveElement();
        mismatch = mismatch || polygons != announcedPolygons;
    }
    // Differences on all levels are gathered into one error, and the positions that were read are
    // kept.
    if (mismatch) result.AddError(CountMismatchMessage(DATA_TAG));
    LimitReadValues(result);
    reader.LeaveClassElement();
    return result;
}

void CToolPathTabHolders::LimitReadValues(CResultWMessages& result)
{
    // Sizes as the setters keep them, without changing the remembered defaults.
    const std::optional<ELengthUnit> units = ActivePartUnits();
    // The comparison below also catches a NaN, which differs from everything including the minimum
    // that replaces it.
    const double height = LimitTabSize(m_height, MIN_HEIGHT_INCHES, units);
    if (height != m_height) {
        m_height = height;
        result.AddWarning(InvalidValueMessage(DATA_TAG, "Height"));
    }
    const double length = LimitTabSize(m_length, MIN_LENGTH_INCHES, units);
    if (length != m_length) {
        m_length = length;
        result.AddWarning(InvalidValueMessage(DATA_TAG, "Length"));
    }
    ReplaceReadValue(result, DATA_TAG, "Type", m_type, TAB_FLAT_TOP, TAB_RAMPED_TOP, TAB_FLAT_TOP);

    // Positions as SetPositionArrays keeps them: within the contour, ascending, none too close.
    bool corrected = false;
    for (CAAToolPathTabPositions& polygon : m_positions) {
        for (CAToolPathTabPositions& contour : polygon) {
            for (double& position : contour) {
                const double limited = LimitPosition(position);
                // Keeps an earlier true, so one changed position anywhere is enough for the
                // warning.
                corrected = corrected || limited != position;
                position = limited;
            }
            // The order has to be tested before SortAndMerge sorts the list, or it would always
            // look right. In 60, 20 nothing needs limiting or perhaps merging, yet the list counts
            // as corrected.
            corrected = !std::is_sorted(contour.begin(), contour.end()) || corrected;
            // The call stands on the left of the || on purpose: on the right it would be skipped
            // once corrected is true, and the list would stay unsorted and unmerged.
            corrected = SortAndMerge(contour) || corrected;
        }
    }
    // One warning covers all corrected positions, however many there were.
    if (corrected) result.AddWarning(InvalidValueMessage(DATA_TAG, "Position"));
}
