// CToolPathTabHolders: the holding tabs of one cut — the bridges of material the tool leaves
// standing along the cut's outline so that the cut-out piece stays attached to the stock.
//
// Contract:
// - Height and Length are in the part's length unit; Type is 0 flat top ("Flat top", a rectangle
//   seen from the side) or 1 ramped top ("Ramped top", a trapezoid).
// - Positions: one per-polygon array per polygon of the cut's polygon representation (in its
//   order); inside it one array per contour (0 the outline, 1 and up the holes in order); inside
//   that the positions along the contour, each the distance from the contour's first point
//   divided by the contour's length times 100 (0..100, 50 is half-way). Positions entered through
//   AddPosition and SetPositionArrays stay ascending with no two closer than MIN_SPACING.
// - Both array levels are never empty: a fresh, reset or emptied level holds one element (one
//   polygon with one empty contour, or one empty contour). Copies are deep.
// - The tab size and type last set by the user are remembered for the whole process and become
//   the defaults of every tab set made afterwards. The remembered sizes carry the length unit
//   they were given in and are converted into the active part's unit whenever they are used, so
//   a size chosen on a millimetre part makes sensible tabs on an inch part. The remembered values
//   are guarded by a mutex: tab holders may be constructed on any thread.
// - "The active part" is the part in the application services' part container; without one,
//   lengths are taken as inches.
// - Indices out of range are programming errors (asserted; the arrays then throw
//   std::out_of_range).
// - Files are not trusted: the reader keeps sizes above the setters' minimums, limits positions
//   to 0..100, sorts them and merges close ones, each correction with a warning; counts in the
//   file never size anything (levels grow with the elements actually present).
#pragma once

#include "core/result.h"

#include <algorithm>
#include <cassert>
#include <memory>
#include <stdexcept>
#include <vector>

class CDPointSequence;
class CDPolygonWithHoles;
class CXmlMarkup;

// An array that always holds at least one element: the shape of both levels of tab positions.
// A level that holds just one fresh element keeps it without an allocation until it is changed:
// every cut carries tab positions and most never get any, and a large drawing's cuts are freed
// by the hundred thousand when its import is cancelled.
template <class Element>
class CTabPositionLevels
{
  public:
    CTabPositionLevels() = default;

    [[nodiscard]] int GetSize() const
    {
        return m_items.empty() ? 1 : static_cast<int>(m_items.size());
    }
    [[nodiscard]] Element& operator[](int index) { return Items().at(Checked(index)); }
    [[nodiscard]] const Element& operator[](int index) const
    {
        const std::size_t at = Checked(index);
        if (!m_items.empty()) return m_items.at(at);
        if (at != 0) throw std::out_of_range("tab position level");
        return Fresh();
    }
    [[nodiscard]] Element* begin() { return Items().data(); }
    [[nodiscard]] Element* end() { return Items().data() + Items().size(); }
    [[nodiscard]] const Element* begin() const
    {
        return m_items.empty() ? &Fresh() : m_items.data();
    }
    [[nodiscard]] const Element* end() const { return begin() + GetSize(); }

    // Removes everything, then holds one fresh element.
    void Reset() { m_items = {}; }
    // 0 (or less) means Reset; otherwise existing elements are kept and new ones are fresh.
    void SetSize(int count)
    {
        if (count <= 0) {
            Reset();
            return;
        }
        if (count == 1 && m_items.empty()) return;
        m_items.resize(static_cast<std::size_t>(count));
    }
    // Removing from index 0 at least every element means Reset; a range beyond the end is a
    // programming error and is cut at the end.
    void RemoveAt(int index, int count = 1)
    {
        assert(index >= 0 && index < GetSize() && count >= 0);
        if (index <= 0 && count >= GetSize()) {
            Reset();
            return;
        }
        if (index < 0 || index >= GetSize() || count <= 0) return;
        const auto first = m_items.begin() + index;
        const auto last = (count >= GetSize() - index) ? m_items.end() : first + count;
        m_items.erase(first, last);
    }
    // Appends an element; returns its index.
    int Add(const Element& element)
    {
        Items().push_back(element);
        return GetSize() - 1;
    }

    // True when no contour array inside holds a position.
    [[nodiscard]] bool IsEmpty() const
    {
        for (const Element& item : *this)
            if (!ElementIsEmpty(item)) return false;
        return true;
    }

    [[nodiscard]] bool operator==(const CTabPositionLevels& other) const
    {
        return std::equal(begin(), end(), other.begin(), other.end());
    }

  private:
    // The one fresh element of a level that holds nothing else; never changed.
    [[nodiscard]] static const Element& Fresh()
    {
        static const Element fresh;
        return fresh;
    }
    // The elements, the fresh one made real first.
    [[nodiscard]] std::vector<Element>& Items()
    {
        if (m_items.empty()) m_items.resize(1);
        return m_items;
    }
    static bool ElementIsEmpty(const std::vector<double>& positions) { return positions.empty(); }
    template <class Inner>
    static bool ElementIsEmpty(const Inner& inner)
    {
        return inner.IsEmpty();
    }
    [[nodiscard]] std::size_t Checked(int index) const
    {
        assert(index >= 0 && index < GetSize());
        return static_cast<std::size_t>(index);
    }

    // Empty: one fresh element.
    std::vector<Element> m_items;
};

class CToolPathTabHolders
{
  public:
    static constexpr const char* CLASS_NAME = "CToolPathTabHolders";
    static constexpr const char* DATA_TAG = "CToolPathTabHoldersData";

    enum TAB_TYPE : int
    {
        TAB_FLAT_TOP = 0,
        TAB_RAMPED_TOP = 1,
    };

    // First defaults and minimums, in inches (converted into the part's unit).
    static constexpr double DEFAULT_HEIGHT_INCHES = 0.25;
    static constexpr double DEFAULT_LENGTH_INCHES = 0.5;
    static constexpr double MIN_HEIGHT_INCHES = 0.01;
    static constexpr double MIN_LENGTH_INCHES = 0.05;
    // Two tabs closer than this (hundredths of the contour length) are one tab.
    static constexpr double MIN_SPACING = 0.1;
    // The most tabs a default layout puts on one contour.
    static constexpr int MAX_DEFAULT_TABS = 1000;

    // Positions along one contour.
    using CAToolPathTabPositions = std::vector<double>;
    // One polygon: one contour array per contour (outline, then holes).
    using CAAToolPathTabPositions = CTabPositionLevels<CAToolPathTabPositions>;
    // Every polygon of the cut.
    using CAAAToolPathTabPositions = CTabPositionLevels<CAAToolPathTabPositions>;

    // The remembered defaults (ResetDefaults).
    CToolPathTabHolders();
    CToolPathTabHolders(const CToolPathTabHolders&) = default;
    CToolPathTabHolders& operator=(const CToolPathTabHolders&) = default;
    CToolPathTabHolders(CToolPathTabHolders&&) noexcept = default;
    CToolPathTabHolders& operator=(CToolPathTabHolders&&) noexcept = default;
    virtual ~CToolPathTabHolders() = default;

    [[nodiscard]] static std::unique_ptr<CToolPathTabHolders> Create();
    [[nodiscard]] std::unique_ptr<CToolPathTabHolders> Clone() const;

    // Height, Length and Type exactly, then every level's size and every position exactly.
    [[nodiscard]] bool operator==(const CToolPathTabHolders& other) const;
    [[nodiscard]] bool operator!=(const CToolPathTabHolders& other) const
    {
        return !(*this == other);
    }

    // Height, Length and Type from the remembered defaults (the first call in the process
    // remembers 0.25 and 0.5 inch and a flat top), converted into the active part's unit; the
    // positions become one polygon with one empty contour.
    void ResetDefaults();

    [[nodiscard]] double GetHeight() const { return m_height; }
    [[nodiscard]] double GetLength() const { return m_length; }
    [[nodiscard]] int GetType() const { return m_type; }
    // A value not above the minimum (MIN_HEIGHT_INCHES or MIN_LENGTH_INCHES in the active part's
    // unit) becomes the minimum; the value is stored and remembered, with that unit, as the
    // process-wide default.
    void SetHeight(double height);
    void SetLength(double length);
    // Stored and remembered as the default type; no range test.
    void SetType(int type);

    [[nodiscard]] const CAAAToolPathTabPositions& GetPositionArrays() const { return m_positions; }
    void CopyPositionArrays(CAAAToolPathTabPositions& positions) const { positions = m_positions; }
    [[nodiscard]] const CAAToolPathTabPositions& GetPolygonPositions(int polygon) const;
    [[nodiscard]] const CAToolPathTabPositions& GetPositions(int polygon, int contour) const;

    // A deep copy of positions, each contour sorted ascending; of a run of positions closer than
    // MIN_SPACING the highest is kept.
    void SetPositionArrays(const CAAAToolPathTabPositions& positions);
    // Limits the position to 0..100 and adds it unless a position of that contour lies closer
    // than MIN_SPACING (then -1). Returns the index of the new position in the sorted contour.
    int AddPosition(int polygon, int contour, double position);
    // Removes the position at index and adds the new one. When another position lies within
    // MIN_SPACING the moved one merges into it and the index of the position nearest to the
    // request is returned.
    int MovePosition(int polygon, int contour, int index, double position);
    // That polygon's contours become contourCount empty contours (0 means 1).
    void ResetPolygon(int polygon, int contourCount);
    // The positions become polygonCount polygons with one empty contour each (0 means 1).
    void ResetPolygons(int polygonCount);
    // Resizes the levels to the polygons and their contours (outline plus holes), keeping the
    // positions of contours that still exist. True when nothing had to change and positions
    // exist; also true for no polygons and no positions.
    bool MatchPolygons(const std::vector<CDPolygonWithHoles>& polygons);
    // No position in any contour of any polygon.
    [[nodiscard]] bool IsEmpty() const { return m_positions.IsEmpty(); }

    // Adds "CToolPathTabHoldersData" after the current element. Sizes and positions are written
    // with 3 and 2 decimals when that text reads back as the same value, else exactly.
    [[nodiscard]] CResultWMessages WriteXML(CXmlMarkup& markup) const;
    // Resets to the defaults, then reads "CToolPathTabHoldersData" among the current element's
    // children. A missing key gives "Missing tag: CToolPathTabHoldersData <key>"; counts that
    // differ from the elements present give one error 482 ("...: CToolPathTabHoldersData");
    // values outside the setters' limits are corrected with a warning. Everything read is kept.
    [[nodiscard]] CResultWMessages ReadXML(CXmlMarkup& markup);

  private:
    [[nodiscard]] CAToolPathTabPositions& Positions(int polygon, int contour);
    void LimitReadValues(CResultWMessages& result);

    double m_height = DEFAULT_HEIGHT_INCHES;
    double m_length = DEFAULT_LENGTH_INCHES;
    int m_type = TAB_FLAT_TOP;
    CAAAToolPathTabPositions m_positions;
};

// Evenly spread default positions: count is limited to 1..MAX_DEFAULT_TABS. From zero: count
// positions round a closed contour starting at 0; otherwise from 5 to 95, clear of the ends of an
// open path (one tab: 5). positions is replaced.
void MakeDefaultTabPositions(std::vector<double>& positions, int count, bool fromZero);
// The count positions of a closed contour (limited as above), evenly spread as from zero but
// kept off the contour's corners: a tab standing across a corner is weak and makes the tool lift
// round it. When a tab of the set from zero lies nearer than clearance (a length along the
// contour) to a corner, the whole set is turned along the contour to where its nearest tab lies
// farthest from every corner, keeping the even spacing. A corner is a point where the contour
// turns by more than CORNER_TURN_DEGREES; a contour without corners keeps the set from zero, and
// so does one too short to measure. positions is replaced.
void MakeTabPositionsOffCorners(std::vector<double>& positions, int count,
                                const CDPointSequence& contour, double clearance);
inline constexpr double CORNER_TURN_DEGREES = 20.0;
// polygon becomes contourCount contours (0 or less means 1), each with the count positions of a
// closed contour from zero. Returns the contour count.
int MakeDefaultTabPositionArrays(CToolPathTabHolders::CAAToolPathTabPositions& polygon, int count,
                                 int contourCount);
// Ascending order: 1 when a > b, -1 when a < b, 0 when equal.
[[nodiscard]] int CompareTabPositions(double a, double b);
