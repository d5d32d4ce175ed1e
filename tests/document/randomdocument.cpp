/*
 * Builds a random document from one seeded engine: first the unit and depths, then one to three
 * tools, then a rectangular part with cuts laid out in cells, scattered, or, for pockets, sized to
 * their tool. Each cut added to the document comes from MakeCut, which draws a shape of about the
 * given half size and passes it to Configure for its machining settings. The facts gathered on the
 * way are returned to the caller. Adding, removing or reordering a draw changes what a seed yields
 * from that point on. Tools must exist before cuts, which look up their cutter by tool number.
 */
#include "randomdocument.h"

#include "cuts/circlecut.h"
#include "cuts/combinedcut.h"
#include "cuts/drillcut.h"
#include "cuts/ellipsecut.h"
#include "cuts/groupcut.h"
#include "cuts/linecut.h"
#include "cuts/ovalcut.h"
#include "cuts/parallellinecut.h"
#include "cuts/parts/simplepart.h"
#include "cuts/rectanglecut.h"
#include "cuts/regularpolygoncut.h"
#include "cuts/roundedrectanglecut.h"
#include "cuts/textcut.h"
#include "geometry/arc2d.h"
#include "geometry/booleanops.h"
#include "geometry/line2d.h"
#include "machine/toolconfig.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>
#include <numbers>
#include <random>
#include <sstream>
#include <utility>
#include <vector>

namespace DOCUMENT_TEST {
namespace {

using TOOL_CONSTANTS::DIRECTION_TYPE;
using TOOL_CONSTANTS::STYLE_TYPE;

constexpr int kMaterial = 1;
constexpr double kToolDiameters[] = {0.0625, 0.125, 0.1875, 0.25, 0.375, 0.5};
// Cuts are laid out in cells of this size (inches) on the part, one cut per cell.
constexpr double kCellInches = 1.6;
constexpr int kColumns = 3;
constexpr int kRows = 2;
constexpr int kMaxScatteredCuts = 10;
constexpr int kMaxScatteredPockets = 6;
// How much wider than its tool a sliver pocket is, at most.
constexpr double kHairInches = 0.0004;
// The em of a text is its sizing in points of 0.96 / 72 inch.
constexpr double kInchesPerPoint = 0.96 / 72;

// Good for one document: a second Make would add tools with the same ids to the library again and
// append to the description already in m_facts.
class CMaker
{
  public:
    CMaker(std::uint32_t seed, ERandomDocumentKind kind, CMirvexDoc& document,
           CTestServices& services)
        : m_random(seed),
          m_pockets(kind == ERandomDocumentKind::Pockets),
          m_document(document),
          m_services(services)
    {}

    // The steps build on each other: the unit sets m_scale, by which the depths and Length
    // multiply; the tools fill the cutter table that pockets and stepovers read; the part takes
    // its thickness from m_facts.
    CRandomDocument Make()
    {
        m_facts.units = Chance(0.5) ? ELengthUnit::Inches : ELengthUnit::Millimetres;
        m_scale = m_facts.units == ELengthUnit::Millimetres ? 25.4 : 1.0;
        m_facts.zeroAtBottom = Chance(0.3);
        m_facts.thickness = Uniform(0.25, 1.25) * m_scale;
        // The start depth stays below the thickness: at most 0.2 inch against at least 0.25, so
        // 0.05 inch or more is left for Configure to cut in.
        m_facts.startDepth = Chance(0.75) ? 0.0 : Uniform(0.01, 0.2) * m_scale;
        m_toolCount = Integer(1, 3);
        for (int t = 1; t <= m_toolCount; ++t)
            AddTool(t);
        if (m_pockets)
            ScatterPockets();
        else if (Chance(0.5))
            LayOutInCells();
        else
            Scatter();
        return m_facts;
    }

  private:
    // ---- random values ---------------------------------------------------------------------
    bool Chance(double p) { return std::bernoulli_distribution(p)(m_random); }
    double Uniform(double low, double high)
    {
        return std::uniform_real_distribution<double>(low, high)(m_random);
    }
    // Both ends are included, unlike Uniform, which leaves out high; so Integer(1, 3) can give 3,
    // and index draws need the count minus one.
    int Integer(int low, int high)
    {
        return std::uniform_int_distribution<int>(low, high)(m_random);
    }
    template <class T, std::size_t N>
    T Pick(const T (&values)[N])
    {
        return values[static_cast<std::size_t>(Integer(0, static_cast<int>(N) - 1))];
    }
    // A length given in inches, in the part's unit.
    double Length(double low, double high) { return Uniform(low, high) * m_scale; }

    // ---- layouts ---------------------------------------------------------------------------
    // One cut per cell of a grid, apart from each other.
    void LayOutInCells()
    {
        AddPart((kColumns * kCellInches + 0.5) * m_scale, (kRows * kCellInches + 0.5) * m_scale);
        const int cuts = Integer(2, kColumns * kRows);
        const double half = (kCellInches / 2 - 0.15) * m_scale;
        for (int i = 0; i < cuts; ++i) {
            // Cells fill row by row from the lowest x and y, centred on (0, 0). Cut 4 has column 1
            // and row 1, so its centre is ((1 - 1) * 1.6, (1 - 0.5) * 1.6) = (0, 0.8) inches.
            const CDPoint2D centre(((i % kColumns) - (kColumns - 1) / 2.0) * kCellInches * m_scale,
                                   ((i / kColumns) - (kRows - 1) / 2.0) * kCellInches * m_scale);
            m_document.AddCut(MakeCut(i, centre, half), -1);
        }
    }

    // Cuts of every size anywhere on a part of any shape, crossing and covering each other, so
    // that a cut is made in stock that earlier cuts have partly cleared to other depths.
    void Scatter()
    {
        const double width = Length(1.0, 8.0);
        const double height = Length(1.0, 8.0);
        AddPart(width, height);
        const int cuts = Integer(3, kMaxScatteredCuts);
        for (int i = 0; i < cuts; ++i) {
            // Only the centre is kept on the part, so a cut near an edge can hang over it, and a
            // large one can be wider than a small part.
            const CDPoint2D centre(Uniform(-0.5, 0.5) * width, Uniform(-0.5, 0.5) * height);
            m_document.AddCut(MakeCut(i, centre, Length(0.05, 1.0)), -1);
        }
    }

    // Pockets a few diameters of their own tool across, anywhere on a part of any shape, crossing
    // each other now and then.
    void ScatterPockets()
    {
        const double width = Length(1.0, 6.0);
        const double height = Length(1.0, 6.0);
        AddPart(width, height);
        const int cuts = Integer(2, kMaxScatteredPockets);
        for (int i = 0; i < cuts; ++i) {
            // Set before MakeCut, because Size and Configure read the pocket's tool and diameter.
            // With a 0.25 inch tool in a millimetre part the diameter is 0.125 * 2 * 25.4 = 6.35,
            // and half then falls between 4.76 and 19.05.
            m_pocketTool = Integer(1, m_toolCount);
            m_pocketDiameter = m_facts.cuttersInches.at(m_pocketTool).radius * 2 * m_scale;
            const CDPoint2D centre(Uniform(-0.5, 0.5) * width, Uniform(-0.5, 0.5) * height);
            m_document.AddCut(MakeCut(i, centre, Uniform(0.75, 3.0) * m_pocketDiameter), -1);
        }
    }

    // ---- part and tools --------------------------------------------------------------------
    void AddPart(double width, double height)
    {
        auto part = std::make_unique<CRectangularPart>();
        CRectangularPart::CConfig config;
        config.Width = width;
        config.Height = height;
        config.Thickness = m_facts.thickness;
        config.DefaultCutDepth = 0.1 * m_scale;
        config.Units = m_facts.units;
        config.Material = kMaterial;
        // Tool 1 always exists, as Make adds at least one tool; Configure relies on this id when
        // it leaves a cut to the part's default.
        config.DefaultToolID = "1";
        config.XYOriginType = Integer(0, 4);
        config.ZOrigin = m_facts.zeroAtBottom ? 1 : 0;
        config.Name = "Random part";
        static_cast<void>(part->ApplyConfig(config));
        m_document.SetPart(std::move(part));
    }

    void AddTool(int number)
    {
        // The number serves as tool id, tool number and key of the cutter table, so Configure can
        // name a tool and find its cutter from one integer. The geometry goes to the library and
        // the cutter to the caller's table; they describe the same tool and must change together.
        CMillToolConfiguration tool;
        const std::string id = std::to_string(number);
        tool.GetGeneralInfo().SetToolID(id);
        tool.GetGeneralInfo().SetToolNumber(id);
        tool.GetGeneralInfo().SetDescription("Random tool " + id);
        CMillToolGeometry& geometry = tool.GetGeometry();
        const double diameter = Pick(kToolDiameters);
        CCutterShape cutter;
        cutter.radius = diameter / 2;
        const double kind = Uniform(0, 1);
        if (kind < 0.5) {
            geometry.SetEndType(CMillToolGeometry::END_FLAT);
        } else if (kind < 0.75) {
            geometry.SetEndType(CMillToolGeometry::END_BALL);
            cutter.end = CCutterShape::EEnd::Ball;
        } else {
            geometry.SetEndType(CMillToolGeometry::END_VBIT);
            // The flank's angle over the horizontal.
            const double flank = Uniform(20, 75);
            // The geometry takes the angle above the horizontal in degrees, the cutter the angle
            // from its axis in radians: a flank of 60 gives (90 - 60) * pi / 180, about 0.524.
            geometry.SetAngle(flank);
            cutter.end = CCutterShape::EEnd::V;
            cutter.halfAngle = (90 - flank) * std::numbers::pi / 180;
        }
        geometry.SetMainDiameter(diameter);
        geometry.SetFreeLength(3.0);
        geometry.SetCuttingLength(2.0);
        geometry.SetPlungeType(
            Integer(CMillToolGeometry::PLUNGE_SIMPLE, CMillToolGeometry::PLUNGE_RAMP));
        geometry.SetRampAngle(Integer(3, 85));
        geometry.SetStepover(Uniform(0.2, 0.9) * diameter);
        tool.SetAllSame(true);
        const DIRECTION_TYPE directions[] = {DIRECTION_TYPE::CLIMB, DIRECTION_TYPE::CONVENTIONAL,
                                             DIRECTION_TYPE::EITHER};
        // A pocket's tool always finishes its slots, so that every pocket has finish passes.
        const bool finishing = m_pockets || Chance(0.6);
        for (CMillToolConfigurationGeneric& settings : tool.GetConfigurations()) {
            for (const auto style : {STYLE_TYPE::EDGE, STYLE_TYPE::SLOT}) {
                for (const bool regular : {true, false}) {
                    settings.SetFeedRate(Uniform(20, 120), style, regular);
                    settings.SetPlungeRate(Uniform(5, 40), style, regular);
                    settings.SetSpindleRPM(Chance(0.7) ? 16000 : Integer(8000, 24000), style,
                                           regular);
                    settings.SetDOC(Uniform(10, 150), style, regular);
                    settings.SetWOC(Uniform(10, 95), style, regular);
                }
                // For pockets, slots always finish and edges do so in 80 percent of draws.
                // Otherwise a tool that may finish (60 percent of them) does so for each style at
                // 80 percent, and the rest have no finish passes at all.
                settings.SetUseFinish(
                    (m_pockets && style == STYLE_TYPE::SLOT) || (finishing && Chance(0.8)), style);
            }
            settings.SetBoundaryDirection(Pick(directions));
            settings.SetInteriorDirection(Pick(directions));
        }
        m_services.toolLibrary.AddTool(tool);
        m_facts.cuttersInches[number] = cutter;
        std::ostringstream line;
        line << "tool " << number << ": end " << geometry.GetEndType() << ", diameter " << diameter
             << ", angle " << geometry.GetAngle() << ", plunge " << geometry.GetPlungeType()
             << ", ramp " << geometry.GetRampAngle() << ", finish " << finishing << '\n';
        m_facts.description += line.str();
    }

    // ---- cuts ------------------------------------------------------------------------------
    // A cut of a random kind about half across (part unit) round the centre.
    CSharedPointerWContainer MakeCut(int index, const CDPoint2D& centre, double half)
    {
        // A kind's number is its place in this array: 6 is parallel lines and 9 drills, the two
        // missing from kFillable. New kinds belong at the end, or the numbers there must move too.
        // Only the chosen entry runs, so the others draw nothing.
        const std::function<CSharedPointerWContainer()> kinds[] = {
            [&] { return Adopt(Frame(std::make_unique<CRectangleCut>(), centre, half)); },
            [&] { return Adopt(RoundedRectangle(centre, half)); },
            [&] { return Adopt(Circle(centre, half)); },
            [&] { return Adopt(Frame(std::make_unique<CEllipseCut>(), centre, half)); },
            [&] { return Adopt(Frame(std::make_unique<COvalCut>(), centre, half)); },
            [&] { return Adopt(Polygon(centre, half)); },
            [&] { return Adopt(ParallelLines(centre, half)); },
            [&] { return Adopt(Line(centre, half)); },
            [&] { return Adopt(Text(centre, half)); },
            [&] { return Adopt(Drill(centre, half)); },
            [&] { return Group(centre, half); },
            [&] { return Combination(centre, half); },
        };
        // Pockets are made of the kinds that can be filled (neither parallel lines nor drills),
        // rectangles, line cuts and texts twice as often as the others: slivers, bays and
        // letters are where the passes of a pocket leave each other least room.
        constexpr int kFillable[] = {0, 0, 1, 2, 3, 4, 5, 7, 7, 8, 8, 10, 11};
        const int kind =
            m_pockets ? Pick(kFillable) : Integer(0, static_cast<int>(std::size(kinds)) - 1);
        CSharedPointerWContainer cut = kinds[static_cast<std::size_t>(kind)]();
        cut->GetCut()->SetName("Cut " + std::to_string(index));
        // Configured last, so the members of a group or combination, configured while it was made,
        // come before it in the description.
        Configure(*cut->GetCut(), index);
        return cut;
    }

    CSharedPointerWContainer Adopt(std::unique_ptr<CBaseCut> cut)
    {
        cut->AssignNewGUID();
        return CSharedPointerWContainer(std::move(cut));
    }

    // A small size, now and then one below a tool's width, so that tiny pockets are made too. A
    // pocket's half is a few diameters of its tool: its sizes reach from about a radius of the
    // tool to several diameters, and now and then a size is a hair wider than the tool, so that
    // the tool's centre has a sliver of the pocket to itself, thinner than the generator's
    // tolerance of a point (half a thousandth of an inch).
    double Size(double half)
    {
        // With a 0.25 inch tool and a half of 0.5 inch, a pocket's ordinary sizes run from 0.125
        // to 1 inch and the hair-wide ones from 0.25 to 0.2504.
        if (m_pockets)
            return Chance(0.2) ? m_pocketDiameter + Length(0, kHairInches)
                               : Uniform(0.25, 2) * half;
        return Chance(0.15) ? Length(0.045, 0.2) : Uniform(0.2 * half, 2 * half);
    }

    // Width and height are drawn apart, so long thin shapes come up too. Half a turn covers every
    // orientation, since rectangles, ellipses and ovals look the same after it.
    std::unique_ptr<CBaseCut> Frame(std::unique_ptr<CFrameCut> cut, const CDPoint2D& centre,
                                    double half)
    {
        cut->SetCenter(centre);
        cut->SetWidth(Size(half));
        cut->SetHeight(Size(half));
        if (Chance(0.5)) cut->SetRotation(Uniform(0, std::numbers::pi));
        return cut;
    }

    std::unique_ptr<CBaseCut> RoundedRectangle(const CDPoint2D& centre, double half)
    {
        auto cut = std::make_unique<CRoundedRectangleCut>();
        cut->SetCenter(centre);
        const double width = Size(half);
        const double height = Size(half);
        cut->SetWidth(width);
        cut->SetHeight(height);
        // Never more than half the shorter side, where the corner arcs of that side meet: 2 by 1
        // allows up to 0.5.
        cut->SetRounding(Uniform(0, 0.5) * std::min(width, height));
        return cut;
    }

    std::unique_ptr<CBaseCut> Circle(const CDPoint2D& centre, double half)
    {
        auto cut = std::make_unique<CCircleCut>();
        cut->SetCenter(centre);
        cut->SetRadius(Size(half) / 2);
        return cut;
    }

    std::unique_ptr<CBaseCut> Polygon(const CDPoint2D& centre, double half)
    {
        auto cut = std::make_unique<CRegularPolygonCut>();
        cut->SetCenter(centre);
        cut->SetRadius(Size(half) / 2);
        cut->SetSides(Integer(3, 10));
        if (Chance(0.3)) cut->SetCornerRadius(Uniform(0, 0.2) * m_scale);
        cut->SetRotation(Uniform(0, std::numbers::pi));
        return cut;
    }

    std::unique_ptr<CBaseCut> ParallelLines(const CDPoint2D& centre, double half)
    {
        auto cut = std::make_unique<CParallelLineCut>();
        cut->SetCenter(centre);
        cut->SetWidth(Uniform(0.4, 2) * half);
        cut->SetHeight(Uniform(0.4, 2) * half);
        cut->SetNumberLines(Integer(2, 8));
        cut->SetVertical(Chance(0.5));
        cut->SetLeftEndType(static_cast<CParallelLineCut::END_TYPES>(Integer(0, 2)));
        cut->SetRightEndType(static_cast<CParallelLineCut::END_TYPES>(Integer(0, 2)));
        return cut;
    }

    // A contour of straight and curved segments through random corners round the centre.
    std::unique_ptr<CBaseCut> Line(const CDPoint2D& centre, double half)
    {
        auto cut = std::make_unique<CLineCut>();
        const int corners = Integer(3, 7);
        std::vector<CDPoint2D> points;
        for (int i = 0; i < corners; ++i) {
            // Corner i lands in the first 60 percent of its own sector, so neighbours are at least
            // 0.4 of a sector apart and the corners go round in order: with four corners a sector
            // is 90 degrees and the least gap 36.
            const double angle = 2 * std::numbers::pi * (i + Uniform(0, 0.6)) / corners;
            const double radius = Uniform(0.3, 1) * half;
            points.emplace_back(centre.x + radius * std::cos(angle),
                                centre.y + radius * std::sin(angle));
        }
        const bool closed = m_pockets || Chance(0.7);
        // With n corners this adds n - 1 segments; joining the last corner to the first is left to
        // SetClosed. The third argument of an arc is at most 0.3 of its chord in size, with either
        // sign.
        for (std::size_t i = 1; i < points.size(); ++i) {
            const CDPoint2D& a = points[i - 1];
            const CDPoint2D& b = points[i];
            if (Chance(0.3))
                static_cast<void>(cut->AddSegment(
                    CDArc2D(a, b, Uniform(-0.3, 0.3) * a.GetDistance(b)), false, false));
            else
                static_cast<void>(cut->AddSegment(CDLine2D(a, b), false, false));
        }
        if (closed) cut->SetClosed(true);
        return cut;
    }

    std::unique_ptr<CBaseCut> Text(const CDPoint2D& centre, double half)
    {
        // The sizing is in whole points, so a pocket's length is divided by the inches per point
        // and by m_scale. A half of 0.4 inch at factor 1 gives 0.4 / 0.01333 = 30 points; in
        // millimetres 10.16 / 0.01333 / 25.4 is 30 as well. The smallest case, 0.5 * 0.75 * 0.0625
        // inch, is 1.76 points and rounds to 2, so the sizing cannot reach zero.
        auto cut = std::make_unique<CTextCut>();
        const char* texts[] = {"A", "Mx", "o8", "Hi!"};
        static_cast<void>(cut->SetText(Pick(texts)));
        static_cast<void>(cut->SetFontInfo(CTextCut::CFontInfo("DejaVu Sans", false, Chance(0.3))));
        // A pocket's letters are a few times its tool across, or thinner than the tool.
        static_cast<void>(cut->SetSizing(
            m_pockets
                ? static_cast<int>(std::lround(Uniform(0.5, 2) * half / kInchesPerPoint / m_scale))
                : Integer(18, 60)));
        static_cast<void>(cut->SetOrigin(centre - CDPoint2D(half * 0.8, half * 0.3)));
        return cut;
    }

    std::unique_ptr<CBaseCut> Drill(const CDPoint2D& centre, double half)
    {
        auto cut = std::make_unique<CDrillCut>();
        // Starts from the cut's own options, so anything not set here keeps its value. Grid and
        // radial values are both filled in, whichever layout style is drawn.
        DrillCutData::COptions options = cut->GetOptions();
        options.LayoutStyle = static_cast<EDrillLayoutStyle>(Integer(0, 2));
        options.Grid.SetColumnCount(Integer(1, 3));
        options.Grid.SetRowCount(Integer(1, 3));
        options.Grid.SetColumnSpacing(Uniform(0.2, 0.6) * half);
        options.Grid.SetRowSpacing(Uniform(0.2, 0.6) * half);
        options.Radial.SetCount(Integer(2, 6));
        options.Radial.SetRadius(Uniform(0.3, 0.8) * half);
        options.UseSpecified = Chance(0.4);
        options.Diameter = Length(0.2, 0.6);
        cut->SetOptions(options);
        cut->SetReferencePoint(centre, false);
        return cut;
    }

    CSharedPointerWContainer Group(const CDPoint2D& centre, double half)
    {
        const CSharedPointerWContainer a = Adopt(Circle(centre - CDPoint2D(half / 2, 0), half / 2));
        const CSharedPointerWContainer b = Adopt(
            Frame(std::make_unique<CRectangleCut>(), centre + CDPoint2D(half / 2, 0), half / 2));
        CSharedPointerWContainer group(std::make_unique<CGroupCut>());
        group->GetCut()->AssignNewGUID();
        static_cast<void>(dynamic_cast<CGroupCut&>(*group->GetCut()).AddChildren({a, b}));
        // The members keep their own settings now and then.
        if (Chance(0.5)) {
            // The indices 100 and 101 tell members from the document's own cuts in the
            // description, which are numbered from 0 to 9 at most.
            Configure(*a->GetCut(), 100);
            Configure(*b->GetCut(), 101);
            dynamic_cast<CGroupCut&>(*group->GetCut()).SetUseMemberToolPaths(true);
        }
        return group;
    }

    CSharedPointerWContainer Combination(const CDPoint2D& centre, double half)
    {
        // The target is drawn at twice the size and the operand sits half / 3 and half / 4 off its
        // centre, a distance of 5/12 of half, so the two tend to overlap without being concentric.
        // CreateIn fills the empty container, which is why the id is assigned after it.
        const CSharedPointerWContainer target = Adopt(Circle(centre, 2 * half));
        const CSharedPointerWContainer operand = Adopt(
            Frame(std::make_unique<CRectangleCut>(), centre + CDPoint2D(half / 3, half / 4), half));
        CSharedPointerWContainer combination;
        const int operations[] = {CBooleanOps::OPERATION_SUBTRACT,
                                  CBooleanOps::OPERATION_INTERSECTION, CBooleanOps::OPERATION_ADD};
        CCombinedCut::CreateIn(combination, {target}, {operand}, Pick(operations));
        combination->GetCut()->AssignNewGUID();
        // The members keep settings of their own, which the combination does not use.
        if (Chance(0.5)) {
            Configure(*target->GetCut(), 100);
            Configure(*operand->GetCut(), 101);
        }
        return combination;
    }

    // ---- machining settings ----------------------------------------------------------------
    void Configure(CBaseCut& cut, int index)
    {
        CCutToolPathConfig& config = cut.GetToolPathConfig();
        // Now and then the part's default tool, tool 1 (for a pocket, when that is its tool).
        bool partDefault = Chance(0.2);
        // Stays 1 when the part's default is taken, since that is the tool AddPart names; the
        // stepover and the description below need the number of the tool in use.
        int tool = 1;
        // A pocket was sized to its own tool, so the default is allowed just when that tool is
        // number 1. Group and combination members made for a pocket follow the same rule.
        if (m_pocketTool > 0) {
            tool = m_pocketTool;
            partDefault = partDefault && tool == 1;
        } else if (!partDefault) {
            tool = Integer(1, m_toolCount);
        }
        config.SetLibraryToolToUse(partDefault ? std::string() : std::to_string(tool));
        config.SetOverrideDefault(true);
        config.SetStartDepth(m_facts.startDepth);
        // Now and then exactly as deep as the part is thick.
        const double room = m_facts.thickness - m_facts.startDepth;
        // With a thickness of 0.5 and a start of 0.1 the room is 0.4, so the depth falls between
        // 0.12 and 0.5. The separate one in ten case is needed because a continuous draw would
        // hardly ever hit the full thickness exactly.
        config.SetFinishDepth(Chance(0.1) ? m_facts.thickness
                                          : m_facts.startDepth + Uniform(0.05, 1.0) * room);
        const bool filled = cut.CanBeFilled() && (m_pockets || Chance(0.5));
        cut.SetFilled(filled);
        config.SetFilled(filled);
        // A mask of the sides this cut can use. Those allowed are listed and one is drawn with
        // equal chance; with none allowed the location is left as it was.
        const int allowed = cut.GetAllowedLocationTypes();
        std::vector<int> locations;
        for (const int location :
             {CCutToolPathConfig::LOCATION_ON_LINE, CCutToolPathConfig::LOCATION_INSIDE,
              CCutToolPathConfig::LOCATION_OUTSIDE})
            if ((allowed & location) != 0) locations.push_back(location);
        if (!locations.empty())
            config.SetLocationType(locations[static_cast<std::size_t>(
                Integer(0, static_cast<int>(locations.size()) - 1))]);
        config.SetPocketType(Chance(0.5) ? EPocketType::Contour : EPocketType::ZigZag);
        config.SetPlungeType(Integer(0, 3));
        config.SetRampAngle(Chance(0.5), Integer(5, 90));
        if (Chance(0.3)) config.SetOffset(Length(0.0, 0.05));
        config.SetZigZagAngle(Chance(0.3) ? 0.0 : Uniform(-90, 90));
        config.SetExtraEdgeFinishPass(Chance(m_pockets ? 0.5 : 0.3));
        config.SetZigZagCrosshatch(Chance(0.2));
        config.SetZigZagBoundary(Chance(0.6));
        config.SetUseZigZagStart(Chance(0.2));
        config.SetZigZagStart(CDPoint2D(Length(-2, 2), Length(-2, 2)));
        config.SetUseConnectedPaths(Chance(0.7));
        // The cutter table is in inches, the stepover in the part's unit. At up to 1.2 diameters,
        // passes may lie further apart than the tool is wide: 0.3 inch for a 0.25 inch tool. The
        // value is stored even when its use is switched off.
        const double diameter = m_facts.cuttersInches.at(tool).radius * 2 * m_scale;
        config.SetUseStepover(Chance(0.25));
        config.SetStepover(Uniform(0.06, 1.2) * diameter);
        // Tabs go to unfilled cuts alone. The count in the loop below is drawn once, as its start
        // value, and gives one to four positions.
        if (!filled && Chance(0.3)) {
            config.SetUseTabs(true, true);
            CToolPathTabHolders& tabs = config.GetTabHolders();
            tabs.SetHeight(Length(0.02, 0.3));
            tabs.SetLength(Length(0.1, 0.5));
            tabs.SetType(Integer(0, 1));
            for (int t = Integer(1, 4); t > 0; --t)
                static_cast<void>(tabs.AddPosition(0, 0, Uniform(0, 100)));
        }
        std::ostringstream line;
        line << "cut " << index << " (" << cut.GetClassName() << "): tool " << tool << ", depth "
             << config.GetStartDepth() << " to " << config.GetFinishDepth(false) << ", filled "
             << filled << ", location " << config.GetLocationType() << ", pocket "
             << ToFileNumber(config.GetPocketType()) << ", plunge " << config.GetPlungeType(true)
             << ", tabs " << config.GetUseTabs() << '\n';
        m_facts.description += line.str();
    }

    std::mt19937 m_random;
    bool m_pockets = false;
    // The tool of the pocket being made (0 outside a pocket) and its diameter (part unit).
    int m_pocketTool = 0;
    double m_pocketDiameter = 0.0;
    CMirvexDoc& m_document;
    CTestServices& m_services;
    CRandomDocument m_facts;
    double m_scale = 1.0;
    int m_toolCount = 1;
};

}  // namespace

// Each call makes its own maker and engine, so the draws start afresh from the seed and do not
// depend on documents made earlier.
CRandomDocument MakeRandomDocument(std::uint32_t seed, CMirvexDoc& document,
                                   CTestServices& services, ERandomDocumentKind kind)
{
    return CMaker(seed, kind, document, services).Make();
}

}  // namespace DOCUMENT_TEST
