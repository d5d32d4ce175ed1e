// Seeded property test of every command kind on random documents: documents of every cut kind in
// inches or millimetres take random sequences of commands with valid and invalid values. After
// each step one undo gives back the file text before it and one redo the text after it; the text
// after it reads back, into a document that is not the active one, and saves to the same bytes;
// every cut has an id of its own; every text and the path it follows agree on the link; a snapshot
// of the document, and one of every cut at every depth selected, reaches nothing of the document
// and changes none of it; a refused command changes nothing. At the end, undoing everything gives
// the first text and redoing everything the last. A failure names its seed and step.
//
// Cuts of every kind carry holding tabs, on or off, placed for their own outline or for geometry
// they no longer have, and every tab command reaches every kind; texts follow shapes, lines,
// groups, combinations and other texts, and their curvature and path change under them: paths
// named while the text lies straight, the path layout asked for with another cut, drill cuts and
// members of groups (exploded later) as paths, and texts moved before their paths.
//
// The default run takes the first seeds and then the seeds that once found a fault (kFoundSeeds).
// To replay or widen the search:
//   MIRVEX_COMMAND_SEED=<seed>    starts from that seed (alone, unless a count is given too)
//   MIRVEX_COMMAND_SEEDS=<count>  runs that many seeds (the default fits the sanitised CI run in
//                                 well under a minute)
#include "commandfixture.h"
#include "commands/aligncommands.h"
#include "commands/anchorcommands.h"
#include "commands/attributecommands.h"
#include "commands/cutcommands.h"
#include "commands/groupcommands.h"
#include "commands/layercommands.h"
#include "commands/linecommands.h"
#include "commands/multiplecommands.h"
#include "commands/pointcommands.h"
#include "commands/removesmallcutscommand.h"
#include "commands/reordercutcommand.h"
#include "commands/shapegeometrycommands.h"
#include "commands/textcutcommands.h"
#include "commands/toolpathcommands.h"
#include "commands/transformcommands.h"
#include "cuts/combinedcut.h"
#include "cuts/drillcut.h"
#include "cuts/ellipsecut.h"
#include "cuts/linecutcontrolpoints.h"
#include "cuts/ovalcut.h"
#include "cuts/parallellinecut.h"
#include "cuts/rectanglecut.h"
#include "cuts/regularpolygoncut.h"
#include "cuts/roundedrectanglecut.h"
#include "cuts/textcut.h"
#include "snapshotapart.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <functional>
#include <limits>
#include <memory>
#include <random>
#include <string>
#include <vector>

using namespace DOCUMENT_TEST;

namespace {

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr std::uint32_t kFirstSeed = 1;
constexpr int kDefaultSeeds = 120;
constexpr int kSteps = 40;
constexpr int kMaxFailedSeeds = 500;
// Seeds beyond the default range that found faults: 881 resized a combination whose members left
// what a file holds while its outline did not show it; 1903 combined a line closed over one
// straight segment, a ring out and back that had no winding either way; 2858 and 4426 left a text
// following a path that did not list it (converted and moved copies taking over stale or missing
// dependents), and 1620, 3447 and 7072 a moved copy kept by the history following a connected
// line that the redo made again.
constexpr std::uint32_t kFoundSeeds[] = {881, 1620, 1903, 2858, 3447, 4426, 7072};

int EnvironmentNumber(const char* name, int fallback)
{
    const char* text = std::getenv(name);
    return text != nullptr ? std::atoi(text) : fallback;
}

class CommandProperty : public CDocumentTest
{
  protected:
    // --- random values --------------------------------------------------------------------------
    int Below(int n) { return std::uniform_int_distribution<int>(0, n - 1)(random); }
    bool Chance(int percent) { return Below(100) < percent; }
    // A length in the part's unit, between low and high inches.
    double Length(double low, double high)
    {
        return scale * std::uniform_real_distribution<double>(low, high)(random);
    }
    // A value that is sometimes one a command must refuse or limit.
    double Odd(double valid)
    {
        switch (Below(12)) {
        case 0:
            return kNaN;
        case 1:
            return -valid;
        case 2:
            return 0.0;
        case 3:
            return valid * 1e7;
        default:
            return valid;
        }
    }
    // A size that is sometimes none or far too large, which a command must refuse or limit.
    double Size(double valid)
    {
        switch (Below(12)) {
        case 0:
            return 0.0;
        case 1:
            return valid * 1e7;
        default:
            return valid;
        }
    }
    CDPoint2D Point() { return {Length(-4, 4), Length(-3, 3)}; }
    template <class T>
    T Pick(const std::vector<T>& from)
    {
        return from[static_cast<std::size_t>(Below(static_cast<int>(from.size())))];
    }

    // --- the document's cuts ------------------------------------------------------------------
    CCutArray TopLevel() const
    {
        return CCutArray(document.GetCutList().begin(), document.GetCutList().end());
    }
    CCutArray AllCuts() const { return AllCutsOf(document); }
    template <class TKind>
    CCutArray OfKind() const
    {
        CCutArray found;
        for (const CSharedPointerWContainer& cut : AllCuts())
            if (dynamic_cast<const TKind*>(cut->GetCut()) != nullptr) found.push_back(cut);
        return found;
    }
    // Cuts that are neither groups nor combinations.
    CCutArray Leaves() const
    {
        CCutArray found;
        for (const CSharedPointerWContainer& cut : AllCuts())
            if (AsParentCut(cut) == nullptr) found.push_back(cut);
        return found;
    }
    // Up to count distinct cuts of from, in random order.
    CCutArray Some(CCutArray from, int count)
    {
        std::shuffle(from.begin(), from.end(), random);
        from.resize(std::min(from.size(), static_cast<std::size_t>(std::max(count, 0))));
        return from;
    }
    // Cuts that share one parent: top-level ones, or members of one parent.
    CCutArray Siblings(int count)
    {
        CCutArray parents;
        for (const CSharedPointerWContainer& cut : AllCuts())
            if (AsParentCut(cut) != nullptr) parents.push_back(cut);
        if (parents.empty() || Chance(60)) return Some(TopLevel(), count);
        CCutArray members;
        Pick(parents)->GetCut()->GetChildren(members, false);
        return Some(members, count);
    }

    // --- a random document ----------------------------------------------------------------------
    CSharedPointerWContainer Adopt(std::unique_ptr<CBaseCut> cut, const std::string& name)
    {
        cut->SetName(name);
        cut->SetLayer(1 + Below(static_cast<int>(document.GetLayers().size()) - 1));
        cut->AssignNewGUID();
        if (Chance(40)) {
            CCutToolPathConfig& config = cut->GetToolPathConfig();
            config.SetTabHolders(RandomTabs());
            config.SetUseTabs(Chance(60), false);
        }
        return CSharedPointerWContainer(std::move(cut));
    }
    // Tabs of a random size and type on one to three polygons of one or two contours: rarely the
    // geometry of the cut they go to, as after the cut changed under them.
    CToolPathTabHolders RandomTabs()
    {
        CToolPathTabHolders tabs;
        tabs.SetHeight(Length(0.05, 0.3));
        tabs.SetLength(Length(0.1, 0.6));
        tabs.SetType(Below(2));
        CToolPathTabHolders::CAAAToolPathTabPositions positions;
        positions.SetSize(1 + Below(3));
        for (CToolPathTabHolders::CAAToolPathTabPositions& polygon : positions) {
            polygon.SetSize(1 + Below(2));
            for (CToolPathTabHolders::CAToolPathTabPositions& contour : polygon)
                for (int i = Below(4); i > 0; --i)
                    contour.push_back(std::uniform_real_distribution<double>(0, 100)(random));
        }
        tabs.SetPositionArrays(positions);
        return tabs;
    }
    CSharedPointerWContainer RandomShape(const std::string& name)
    {
        std::unique_ptr<CPrimativeCut> shape;
        switch (Below(7)) {
        case 0:
            shape = std::make_unique<CCircleCut>();
            break;
        case 1:
            shape = std::make_unique<CRectangleCut>();
            break;
        case 2:
            shape = std::make_unique<CRoundedRectangleCut>();
            break;
        case 3:
            shape = std::make_unique<CRegularPolygonCut>();
            break;
        case 4:
            shape = std::make_unique<COvalCut>();
            break;
        case 5:
            shape = std::make_unique<CEllipseCut>();
            break;
        default:
            shape = std::make_unique<CParallelLineCut>();
            break;
        }
        const int state = Below(10);
        if (state > 1) {
            const CDPoint2D corner = Point();
            shape->SetTwoDefiningPoints(corner, corner + CDPoint2D(Length(0.3, 2), Length(0.3, 2)));
        } else if (state == 1) {
            shape->AddDefiningPoint(Point());
        }
        if (Chance(30)) shape->SetFilled(true);
        return Adopt(std::move(shape), name);
    }
    CSharedPointerWContainer RandomLine(const std::string& name)
    {
        auto line = std::make_unique<CLineCut>();
        CDPoint2D at = Point();
        const int segments = 1 + Below(4);
        for (int i = 0; i < segments; ++i) {
            const CDPoint2D next = at + CDPoint2D(Length(-1, 1), Length(-1, 1));
            if (Chance(30))
                line->AddSegment(CDArc2D(at, next, Length(0.05, 0.3)), false, false);
            else
                line->AddSegment(CDLine2D(at, next), false, false);
            at = next;
        }
        if (Chance(50)) {
            line->SetClosed(true);
            if (Chance(50)) line->SetFilled(true);
        }
        return Adopt(std::move(line), name);
    }
    CSharedPointerWContainer RandomText(const std::string& name)
    {
        auto text = std::make_unique<CTextCut>();
        text->SetText(Pick<std::string>({"", "Ab", "O 8", "Mirvex"}));
        text->SetFontInfo(CTextCut::CFontInfo("DejaVu Sans", Chance(30), Chance(30)));
        text->SetSizing(12 + Below(60));
        text->SetOrigin(Point());
        if (Chance(30)) text->SetCurveType(CTextCut::CURVATURE_VERTICAL);
        return Adopt(std::move(text), name);
    }
    CSharedPointerWContainer RandomDrill(const std::string& name)
    {
        auto drill = std::make_unique<CDrillCut>();
        DrillCutData::COptions options = drill->GetOptions();
        options.LayoutStyle = Pick<EDrillLayoutStyle>(
            {EDrillLayoutStyle::Single, EDrillLayoutStyle::Grid, EDrillLayoutStyle::Radial});
        options.Grid.SetColumnCount(1 + Below(3));
        options.Grid.SetRowCount(1 + Below(3));
        options.Grid.SetColumnSpacing(Length(0.3, 1));
        options.Grid.SetRowSpacing(Length(0.3, 1));
        options.Radial.SetCount(2 + Below(5));
        options.Radial.SetRadius(Length(0.3, 1));
        drill->SetOptions(options);
        if (Chance(80)) drill->SetReferencePoint(Point(), false);
        return Adopt(std::move(drill), name);
    }
    CSharedPointerWContainer RandomLeaf(int i)
    {
        const std::string name = "c" + std::to_string(i);
        switch (Below(6)) {
        case 0:
            return RandomLine(name);
        case 1:
            return RandomText(name);
        case 2:
            return RandomDrill(name);
        default:
            return RandomShape(name);
        }
    }

    void BuildRandomDocument()
    {
        document.GetCommandManager().Clear();
        document.ResetContents();
        // Tab sizes set by an earlier seed would become this seed's defaults: each seed starts
        // from the same choices, so that it replays alone.
        TestServices().rememberedTabDefaults.reset();
        const ELengthUnit units = Chance(50) ? ELengthUnit::Inches : ELengthUnit::Millimetres;
        scale = units == ELengthUnit::Inches ? 1.0 : 25.4;
        document.SetPart(MakePart(10 * scale, 8 * scale, units));
        document.ResetLayers();
        for (int layer = 2; layer < 2 + Below(3); ++layer)
            document.GetLayers().push_back(CLayer(static_cast<unsigned>(layer)));
        int count = 0;
        for (; count < 8 + Below(6); ++count)
            document.AddCut(RandomLeaf(count), -1);
        // A group, a combination, and texts along a shape, a line, the group, the combination
        // and one another.
        const CSharedPointerWContainer path = RandomShape("path");
        document.AddCut(path, -1);
        const CSharedPointerWContainer line = RandomLine("line");
        document.AddCut(line, -1);
        const CSharedPointerWContainer group =
            MakeGroup({RandomLeaf(++count), RandomLeaf(++count)}, "group");
        document.AddCut(group, -1);
        CSharedPointerWContainer combination;
        CCombinedCut::CreateIn(combination, {MakeCircle(0, 0, 2 * scale, "target")},
                               {MakeCircle(0.5 * scale, 0, 0.5 * scale, "hole")}, Below(3));
        combination->GetCut()->AssignNewGUID();
        document.AddCut(combination, -1);
        CSharedPointerWContainer previous;
        for (const CSharedPointerWContainer& followed :
             Some({path, line, group, combination}, 2 + Below(3))) {
            // As the text editor does it: the path is set on a text in the document.
            const CSharedPointerWContainer along = RandomText("along");
            document.AddCut(along, -1);
            auto& text = dynamic_cast<CTextCut&>(*along->GetCut());
            text.SetCurveType(CTextCut::CURVATURE_PATH);
            text.SetPathCut(!previous.IsNull() && Chance(30) ? previous : followed);
            previous = along;
        }
        document.SetModifiedFlag(false);
    }

    // --- random commands ----------------------------------------------------------------------
    using CMaker = std::function<std::unique_ptr<UNDO::CCommand>()>;
    struct CNamedMaker
    {
        const char* name;
        CMaker make;
    };

    std::unique_ptr<UNDO::CCommand> Create()
    {
        CSharedPointerWContainer cut = RandomLeaf(Below(1000));
        if (Chance(20)) cut = CSharedPointerWContainer(cut->GetCut()->Clone());
        return std::make_unique<UNDO::CCreateCutCommand>(document, cut);
    }
    std::unique_ptr<UNDO::CCommand> Delete()
    {
        const CCutArray cuts = Siblings(1 + Below(3));
        if (cuts.empty()) return nullptr;
        return std::make_unique<UNDO::CDeleteCutCommand>(document, cuts);
    }
    std::unique_ptr<UNDO::CCommand> Attribute()
    {
        const CCutArray all = AllCuts();
        if (all.empty()) return nullptr;
        const CSharedPointerWContainer cut = Pick(all);
        switch (Below(4)) {
        case 0:
            return std::make_unique<UNDO::CChangeCutColorCommand>(
                document, CCutArray{cut}, Chance(20) ? -1 : Below(0xFFFFFF));
        case 1:
            return std::make_unique<UNDO::CChangeCutLayerCommand>(
                document, CCutArray{cut}, Below(static_cast<int>(document.GetLayers().size())));
        case 2:
            return std::make_unique<UNDO::CRenameCutCommand>(
                document, cut, Chance(20) ? "" : "n" + std::to_string(Below(100)));
        default:
            if (!cut->GetCut()->CanBeFilled() && AsParentCut(cut) == nullptr) return nullptr;
            if (dynamic_cast<CCombinedCut*>(cut->GetCut()) != nullptr) return nullptr;
            return std::make_unique<UNDO::CChangeCutFilledCommand>(document, cut,
                                                                   !cut->GetCut()->IsFilled());
        }
    }
    std::unique_ptr<UNDO::CCommand> Transform()
    {
        const CCutArray cuts = Some(TopLevel(), 1 + Below(3));
        if (cuts.empty()) return nullptr;
        switch (Below(4)) {
        case 0:
            return std::make_unique<UNDO::CTranslateCutCommand>(
                document, cuts, CDDelta2D(Odd(Length(-1, 1)), Length(-1, 1)));
        case 1:
            return std::make_unique<UNDO::CRotateCutCommand>(document, cuts, Odd(Length(-3, 3)),
                                                             Point());
        case 2:
            return std::make_unique<UNDO::CResizeCutCommand>(document, cuts, Odd(0.5 + Below(3)),
                                                             0.5 + Below(3), Point());
        default: {
            const auto reflection = static_cast<UNDO::EReflection>(Below(6));
            if (reflection == UNDO::EReflection::FlipLine ||
                reflection == UNDO::EReflection::MirrorLine)
                return std::make_unique<UNDO::CReflectCutsCommand>(
                    document, cuts, reflection,
                    CDLine2D(Point(), Chance(10) ? CDPoint2D() : Point()));
            return std::make_unique<UNDO::CReflectCutsCommand>(document, cuts, reflection, Point());
        }
        }
    }
    std::unique_ptr<UNDO::CCommand> Align()
    {
        if (Chance(50)) {
            const CCutArray cuts = Some(TopLevel(), 1 + Below(3));
            if (cuts.empty()) return nullptr;
            return std::make_unique<UNDO::CAlignCutsOnPartCommand>(
                document, cuts, static_cast<UNDO::ECentring>(Below(3)));
        }
        const CCutArray cuts = Some(TopLevel(), 2 + Below(3));
        if (cuts.size() < 2) return nullptr;
        return std::make_unique<UNDO::CAlignCutsCommand>(document, cuts,
                                                         static_cast<UNDO::EAlignment>(Below(9)));
    }
    std::unique_ptr<UNDO::CCommand> Structure()
    {
        CCutArray groups;
        CCutArray combinations;
        for (const CSharedPointerWContainer& cut : TopLevel()) {
            if (dynamic_cast<CGroupCut*>(cut->GetCut()) != nullptr) groups.push_back(cut);
            if (dynamic_cast<CCombinedCut*>(cut->GetCut()) != nullptr) combinations.push_back(cut);
        }
        switch (Below(5)) {
        case 0: {
            const CCutArray cuts = Some(TopLevel(), 1 + Below(3));
            if (cuts.empty()) return nullptr;
            return std::make_unique<UNDO::CGroupCutsCommand>(document, cuts);
        }
        case 1:
            if (groups.empty()) return nullptr;
            return std::make_unique<UNDO::CExplodeGroupCommand>(document, Pick(groups));
        case 2: {
            CCutArray cuts = Some(TopLevel(), 2 + Below(2));
            if (cuts.size() < 2) return nullptr;
            const CCutArray targets(cuts.begin(), cuts.begin() + 1);
            const CCutArray operands(cuts.begin() + 1, cuts.end());
            TestServices().yesNoAnswer = Chance(50);
            return std::make_unique<UNDO::CCombineCutsCommand>(document, targets, operands,
                                                               Below(3));
        }
        case 3:
            if (combinations.empty()) return nullptr;
            return std::make_unique<UNDO::CUnCombineCutCommand>(document, Pick(combinations));
        default: {
            const CCutArray cuts = Siblings(1 + Below(2));
            if (cuts.empty()) return nullptr;
            CCutArray parents = groups;
            parents.insert(parents.end(), combinations.begin(), combinations.end());
            const CSharedPointerWContainer parent =
                parents.empty() || Chance(30) ? CSharedPointerWContainer() : Pick(parents);
            return std::make_unique<UNDO::CChangeParentCommand>(document, parent, cuts);
        }
        }
    }
    std::unique_ptr<UNDO::CCommand> Layer()
    {
        const int layers = static_cast<int>(document.GetLayers().size());
        switch (Below(4)) {
        case 0:
            return std::make_unique<UNDO::CNewLayerCommand>(document, CLayer(layers));
        case 1:
            return std::make_unique<UNDO::CLayerLock>(document, Below(layers));
        case 2:
            return std::make_unique<UNDO::CLayerVisible>(document, Below(layers));
        default: {
            if (layers < 3) return nullptr;
            const int layer = 1 + Below(layers - 1);
            int replacement = Chance(50) ? -1 : 1 + Below(layers - 1);
            if (replacement == layer) replacement = -1;
            return std::make_unique<UNDO::CLayerDelete>(document, layer, replacement);
        }
        }
    }
    // A line cut's anchor sets with one anchor selected.
    LINE_CUT::CControlPointSetList OneAnchor(const CSharedPointerWContainer& line)
    {
        LINE_CUT::CControlPointSetList sets;
        static_cast<void>(
            dynamic_cast<const CLineCut&>(*line->GetCut()).GetAnchorPointSets(sets, false));
        if (!sets.empty()) {
            LINE_CUT::CControlPointSet& set =
                sets[static_cast<std::size_t>(Below(static_cast<int>(sets.size())))];
            set.SetPointFlags(Below(2), 1U);
        }
        return sets;
    }
    std::unique_ptr<UNDO::CCommand> Lines()
    {
        CCutArray lines;
        for (const CSharedPointerWContainer& cut : OfKind<CLineCut>())
            if (dynamic_cast<const CLineCut&>(*cut->GetCut()).GetSegmentCount() > 0)
                lines.push_back(cut);
        switch (Below(5)) {
        case 0: {
            const CCutArray cuts = Siblings(1 + Below(2));
            if (cuts.empty()) return nullptr;
            return std::make_unique<UNDO::CConvertCutToLinesCommand>(document, cuts);
        }
        case 1: {
            CCutArray open;
            for (const CSharedPointerWContainer& cut : TopLevel())
                if (const auto* line = dynamic_cast<const CLineCut*>(cut->GetCut());
                    line != nullptr && line->IsDefined() && !line->IsClosed())
                    open.push_back(cut);
            if (open.size() < 2) return nullptr;
            return std::make_unique<UNDO::CConnectLineCommand>(document, Some(open, 2));
        }
        case 2: {
            if (lines.empty()) return nullptr;
            const CSharedPointerWContainer line = Pick(lines);
            const int segments = dynamic_cast<const CLineCut&>(*line->GetCut()).GetSegmentCount();
            return std::make_unique<UNDO::CSplitLineCutCommand>(document, line, Below(segments));
        }
        case 3: {
            if (lines.empty()) return nullptr;
            const CSharedPointerWContainer line = Pick(lines);
            LINE_CUT::CControlPointSetList sets = OneAnchor(line);
            return std::make_unique<UNDO::CSplitLineCutCommand>(document, line, sets);
        }
        default: {
            if (lines.empty()) return nullptr;
            const CSharedPointerWContainer line = Pick(lines);
            return std::make_unique<UNDO::CDeleteAnchorPointsCommand>(document, line,
                                                                      OneAnchor(line));
        }
        }
    }
    std::unique_ptr<UNDO::CCommand> Points()
    {
        CCutArray undefined;
        CCutArray editable;
        for (const CSharedPointerWContainer& cut : Leaves()) {
            if (dynamic_cast<CPrimativeCut*>(cut->GetCut()) != nullptr &&
                !cut->GetCut()->IsDefined())
                undefined.push_back(cut);
            editable.push_back(cut);
        }
        if (Chance(50) && !undefined.empty()) {
            const CSharedPointerWContainer shape = Pick(undefined);
            if (Chance(50))
                return std::make_unique<UNDO::CAddControlPointCommand>(document, shape, Point());
            const CDPoint2D corner = Point();
            return std::make_unique<UNDO::CSetTwoDefiningControlPointsCommand>(
                document, shape, corner, corner + CDPoint2D(Odd(Length(0.01, 1)), Length(0.01, 1)));
        }
        if (editable.empty()) return nullptr;
        // An edit as an editor makes it: the command first, then the change on the live cut.
        const CSharedPointerWContainer cut = Pick(editable);
        auto command = std::make_unique<UNDO::CMovePointCommand>(document, cut);
        cut->GetCut()->Translate(CDDelta2D(Length(-1, 1), Length(-1, 1)), true);
        command->SetEditFinished();
        return command;
    }
    std::unique_ptr<UNDO::CCommand> ShapeGeometry()
    {
        switch (Below(3)) {
        case 0: {
            const CCutArray cuts = OfKind<CParallelLineCut>();
            if (cuts.empty()) return nullptr;
            const CSharedPointerWContainer cut = Pick(cuts);
            auto values = UNDO::CUpdatePLGeometryCommand::ValuesOf(
                dynamic_cast<const CParallelLineCut&>(*cut->GetCut()));
            values.Centre = Point();
            values.Width = Size(Length(0.5, 2));
            values.Height = Length(0.5, 2);
            values.Rotation = Length(-4, 7);
            values.Vertical = Chance(50);
            values.Symmetric = Chance(50);
            values.NumberLines = 2 + Below(9);
            values.LeftEndType = static_cast<CParallelLineCut::END_TYPES>(Below(3));
            values.RightEndType = static_cast<CParallelLineCut::END_TYPES>(Below(3));
            values.LeftInvert = Chance(50);
            values.RightInvert = Chance(50);
            return std::make_unique<UNDO::CUpdatePLGeometryCommand>(
                document, cut, values, 1 + Below(UNDO::CUpdatePLGeometryCommand::ALL));
        }
        case 1: {
            const CCutArray cuts = OfKind<CRegularPolygonCut>();
            if (cuts.empty()) return nullptr;
            const CSharedPointerWContainer cut = Pick(cuts);
            auto values = UNDO::CUpdateRPolygonGeometryCommand::ValuesOf(
                dynamic_cast<const CRegularPolygonCut&>(*cut->GetCut()));
            values.Centre = Point();
            values.Radius = Size(Length(0.2, 2));
            values.Sides = Below(40);
            values.CornerRadius = Length(0, 0.3);
            values.Rotation = Length(-4, 7);
            return std::make_unique<UNDO::CUpdateRPolygonGeometryCommand>(
                document, cut, values, 1 + Below(UNDO::CUpdateRPolygonGeometryCommand::ALL));
        }
        default: {
            const CCutArray cuts = OfKind<CRoundedRectangleCut>();
            if (cuts.empty()) return nullptr;
            const CSharedPointerWContainer cut = Pick(cuts);
            auto values = UNDO::CUpdateRRectangleGeometryCommand::ValuesOf(
                dynamic_cast<const CRoundedRectangleCut&>(*cut->GetCut()));
            values.Centre = Point();
            values.Width = Size(Length(0.2, 2));
            values.Height = Length(0.2, 2);
            values.Rounding = Length(0, 0.5);
            values.Rotation = Length(-4, 7);
            return std::make_unique<UNDO::CUpdateRRectangleGeometryCommand>(
                document, cut, values, 1 + Below(UNDO::CUpdateRRectangleGeometryCommand::ALL));
        }
        }
    }
    std::unique_ptr<UNDO::CCommand> Text()
    {
        const CCutArray texts = OfKind<CTextCut>();
        if (texts.empty()) return nullptr;
        const CSharedPointerWContainer cut = Pick(texts);
        switch (Below(12)) {
        case 0:
            return std::make_unique<UNDO::CTextCutTextCommand>(
                document, cut, Pick<std::string>({"", "x", "Hello", "\xC3\xBC"}));
        case 1:
            return std::make_unique<UNDO::CTextCutSizeCommand>(document, cut, Below(9000) - 100);
        case 2:
            return std::make_unique<UNDO::CTextCutSpacingCommand>(document, cut, Odd(0.1));
        case 3:
            return std::make_unique<UNDO::CTextCutCenterPositionCommand>(document, cut, Point());
        case 4:
        case 10:
        case 11: {
            // As the editor makes it: a new layout with the current path, or a new path with the
            // current layout; the path any cut, groups and combinations too.
            const auto& text = dynamic_cast<const CTextCut&>(*cut->GetCut());
            if (Chance(50))
                return std::make_unique<UNDO::CTextCutCurvatureTypeCommand>(
                    document, cut, static_cast<CTextCut::CURVATURE_TYPE>(Below(3)),
                    text.GetPathCut());
            const CSharedPointerWContainer path =
                Chance(10) ? CSharedPointerWContainer() : Pick(AllCuts());
            return std::make_unique<UNDO::CTextCutCurvatureTypeCommand>(
                document, cut, text.GetCurveType(),
                path == cut ? CSharedPointerWContainer() : path);
        }
        case 5:
            return std::make_unique<UNDO::CTextCutPathOffsetCommand>(document, cut, Odd(0.2));
        case 6:
            return std::make_unique<UNDO::CTextCutPathReverseCommand>(document, cut, Chance(50));
        case 7:
            return std::make_unique<UNDO::CTextCutPathShiftCommand>(document, cut, Odd(1.0));
        case 8:
            return std::make_unique<UNDO::CTextCutPathCutPathCommand>(document, cut, Chance(50));
        default:
            return std::make_unique<UNDO::CTextCutFontCommand>(
                document, cut, CTextCut::CFontInfo("DejaVu Sans", Chance(50), Chance(50)),
                static_cast<UNDO::ETextFontChange>(Below(3)));
        }
    }
    // The roads by which a text came to a path that a saved file then lost: a path named while
    // the text lies straight, then the path layout asked for together with another cut (the
    // command changes the layout and keeps the named path); a drill cut or a member of a group
    // or combination as the path; the group then exploded; the text moved before its path.
    std::unique_ptr<UNDO::CCommand> TextPath()
    {
        const CCutArray texts = OfKind<CTextCut>();
        if (texts.empty()) return nullptr;
        const CSharedPointerWContainer cut = Pick(texts);
        const auto& text = dynamic_cast<const CTextCut&>(*cut->GetCut());
        const auto otherThan = [&cut](CCutArray cuts) {
            cuts.erase(std::remove(cuts.begin(), cuts.end(), cut), cuts.end());
            return cuts;
        };
        switch (Below(5)) {
        case 0: {
            const CCutArray others = otherThan(AllCuts());
            if (text.GetCurveType() == CTextCut::CURVATURE_PATH || others.empty())
                return std::make_unique<UNDO::CTextCutCurvatureTypeCommand>(
                    document, cut, static_cast<CTextCut::CURVATURE_TYPE>(Below(2)),
                    text.GetPathCut());
            return std::make_unique<UNDO::CTextCutCurvatureTypeCommand>(
                document, cut, text.GetCurveType(), Pick(others));
        }
        case 1: {
            const CCutArray others = otherThan(AllCuts());
            if (others.empty()) return nullptr;
            return std::make_unique<UNDO::CTextCutCurvatureTypeCommand>(
                document, cut, CTextCut::CURVATURE_PATH, Pick(others));
        }
        case 2: {
            CCutArray candidates = OfKind<CDrillCut>();
            for (const CSharedPointerWContainer& each : AllCuts())
                if (!each->GetCut()->GetParent().IsNull()) candidates.push_back(each);
            candidates = otherThan(candidates);
            if (candidates.empty()) return nullptr;
            return std::make_unique<UNDO::CTextCutCurvatureTypeCommand>(
                document, cut, text.GetCurveType(), Pick(candidates));
        }
        case 3: {
            CCutArray holding;
            for (const CSharedPointerWContainer& group : TopLevel()) {
                if (dynamic_cast<const CGroupCut*>(group->GetCut()) == nullptr) continue;
                CCutArray members;
                group->GetCut()->GetChildren(members, false);
                for (const CSharedPointerWContainer& each : texts) {
                    const CSharedPointerWContainer path =
                        dynamic_cast<const CTextCut&>(*each->GetCut()).GetPathLink();
                    if (std::find(members.begin(), members.end(), path) != members.end())
                        holding.push_back(group);
                }
            }
            if (holding.empty()) return nullptr;
            return std::make_unique<UNDO::CExplodeGroupCommand>(document, Pick(holding));
        }
        default: {
            CCutList order = document.GetCutList();
            const auto at = std::find(order.begin(), order.end(), cut);
            if (at == order.end() || order.size() < 2) return nullptr;
            order.erase(at);
            order.push_front(cut);
            return std::make_unique<UNDO::CReorderCutCommand>(document, order);
        }
        }
    }
    std::unique_ptr<UNDO::CCommand> ToolPath()
    {
        const CCutArray all = AllCuts();
        if (all.empty()) return nullptr;
        const CSharedPointerWContainer cut = Pick(all);
        CCutToolPathConfig config = cut->GetCut()->GetToolPathConfig();
        switch (Below(5)) {
        case 0: {
            config.SetFinishDepth(Odd(Length(0.05, 0.5)));
            config.SetLocationType(Pick<int>({CCutToolPathConfig::LOCATION_ON_LINE,
                                              CCutToolPathConfig::LOCATION_INSIDE,
                                              CCutToolPathConfig::LOCATION_OUTSIDE}));
            config.SetZigZagAngle(Below(360));
            config.SetOffset(Length(0, 0.2));
            return std::make_unique<UNDO::CChangeCutToolPathCommand>(
                document, cut, config,
                UNDO::CChangeCutToolPathCommand::CHANGE_DEPTH |
                    UNDO::CChangeCutToolPathCommand::CHANGE_ZIGZAG_ANGLE |
                    UNDO::CChangeCutToolPathCommand::CHANGE_OFFSET);
        }
        case 1:
        case 2:
            return std::make_unique<UNDO::CChangeCutToolPathTabHoldersCommand>(document, cut,
                                                                               Chance(50));
        case 3: {
            // A tab edit as the tab editor records it: the cut's tabs with one change.
            CToolPathTabHolders tabs = config.GetTabHolders();
            int mask = UNDO::CChangeCutToolPathTabHoldersCommand::CHANGE_OTHER;
            switch (Below(4)) {
            case 0:
                tabs.SetHeight(Odd(Length(0.05, 0.3)));
                mask = UNDO::CChangeCutToolPathTabHoldersCommand::CHANGE_HEIGHT;
                break;
            case 1:
                tabs.SetType(1 - tabs.GetType());
                mask = UNDO::CChangeCutToolPathTabHoldersCommand::CHANGE_TYPE;
                break;
            case 2:
                tabs.AddPosition(0, 0, std::uniform_real_distribution<double>(0, 100)(random));
                mask = UNDO::CChangeCutToolPathTabHoldersCommand::CHANGE_ADD;
                break;
            default:
                tabs = RandomTabs();
                break;
            }
            return std::make_unique<UNDO::CChangeCutToolPathTabHoldersCommand>(document, cut, tabs,
                                                                               mask);
        }
        default: {
            if (dynamic_cast<CGroupCut*>(cut->GetCut()) == nullptr) return nullptr;
            return std::make_unique<UNDO::CChangeGroupCutChildToolPathCommand>(document, cut,
                                                                               config, Chance(50));
        }
        }
    }
    std::unique_ptr<UNDO::CCommand> Order()
    {
        switch (Below(3)) {
        case 0: {
            CCutArray order = TopLevel();
            if (order.size() < 2) return nullptr;
            std::shuffle(order.begin(), order.end(), random);
            return std::make_unique<UNDO::CReorderCutCommand>(document,
                                                              CCutList(order.begin(), order.end()));
        }
        case 1:
            return std::make_unique<UNDO::CRemoveSmallCutsCommand>(document,
                                                                   Odd(Length(0.1, 1) * scale));
        default: {
            std::vector<std::unique_ptr<UNDO::CCommand>> children;
            CCutArray touched;
            for (int i = 0; i < 2; ++i) {
                const CCutArray cuts = Some(TopLevel(), 1);
                if (cuts.empty()) return nullptr;
                children.push_back(std::make_unique<UNDO::CChangeCutColorCommand>(document, cuts,
                                                                                  Below(0xFFFFFF)));
                touched.push_back(cuts.front());
            }
            return std::make_unique<UNDO::CMultipleCommands>(document, std::move(children),
                                                             touched);
        }
        }
    }

    std::vector<CNamedMaker> Makers()
    {
        return {{"create", [this] { return Create(); }},
                {"delete", [this] { return Delete(); }},
                {"attribute", [this] { return Attribute(); }},
                {"transform", [this] { return Transform(); }},
                {"align", [this] { return Align(); }},
                {"structure", [this] { return Structure(); }},
                {"layer", [this] { return Layer(); }},
                {"lines", [this] { return Lines(); }},
                {"points", [this] { return Points(); }},
                {"shape geometry", [this] { return ShapeGeometry(); }},
                {"text", [this] { return Text(); }},
                {"text path", [this] { return TextPath(); }},
                {"tool path", [this] { return ToolPath(); }},
                {"order", [this] { return Order(); }}};
    }

    // A snapshot of the whole document and one of every member at any depth and every text
    // (members copied alone, nested parents among them, and paths that are not selected copied
    // for the texts that follow them) stand apart from the document (TakesASnapshotApart); the
    // selection is left empty, as the steps find it.
    testing::AssertionResult SnapshotsStandApart()
    {
        testing::AssertionResult whole = TakesASnapshotApart(document, false);
        if (!whole) return whole << " (the whole document)";
        for (const CSharedPointerWContainer& cut : AllCuts()) {
            const CBaseCut& each = *cut->GetCut();
            if (!each.GetParent().IsNull() || dynamic_cast<const CTextCut*>(&each) != nullptr)
                document.SelectCut(cut, false, false);
        }
        testing::AssertionResult selected = TakesASnapshotApart(document, true);
        document.ClearSelection(false);
        if (!selected) return selected << " (the members and the texts)";
        return testing::AssertionSuccess();
    }

    // One seed's document and command sequence; the first failure ends it.
    void RunSeed(std::uint32_t seed, const std::vector<CNamedMaker>& makers)
    {
        SCOPED_TRACE(testing::Message() << "seed " << seed);
        random.seed(seed);
        BuildRandomDocument();
        const std::string first = XmlOf(document);
        ASSERT_EQ(SavedAfterReading(first), first);
        int recorded = 0;
        // The document's text between steps: each step leaves the document as it found it or
        // as its redo gave it back, which the step has checked.
        std::string current = first;
        for (int step = 0; step < kSteps; ++step) {
            const CNamedMaker& maker =
                makers[static_cast<std::size_t>(Below(static_cast<int>(makers.size())))];
            SCOPED_TRACE(testing::Message() << "step " << step << ": " << maker.name);
            const std::string before = current;
            std::unique_ptr<UNDO::CCommand> command = maker.make();
            if (command == nullptr) continue;
            const std::string description = command->GetName();
            SCOPED_TRACE(description);
            if (!document.GetCommandManager().DoCommand(std::move(command), Chance(50))) {
                ASSERT_TRUE(SameText(XmlOf(document), before))
                    << "a refused command changed nothing";
                continue;
            }
            ++recorded;
            const std::string after = XmlOf(document);
            ASSERT_TRUE(IdsAreUnique(document));
            ASSERT_TRUE(TextPathLinksAgree(document));
            ASSERT_TRUE(SnapshotsStandApart());
            document.UndoRedo(true, 1);
            ASSERT_TRUE(SameText(XmlOf(document), before)) << "one undo";
            ASSERT_TRUE(TextPathLinksAgree(document)) << "one undo";
            document.UndoRedo(false, 1);
            ASSERT_TRUE(SameText(XmlOf(document), after)) << "one redo";
            ASSERT_TRUE(TextPathLinksAgree(document)) << "one redo";
            ASSERT_TRUE(SameText(SavedAfterReading(after), after)) << "read back and saved again";
            current = after;
        }
        const std::string& last = current;
        const int steps = document.GetCommandManager().GetUndoCount();
        ASSERT_EQ(steps, std::min(recorded, steps));
        document.UndoRedo(true, steps);
        EXPECT_EQ(document.GetCommandManager().GetRedoCount(), steps) << "no undo failed";
        if (steps == recorded) {
            EXPECT_TRUE(SameText(XmlOf(document), first)) << "undo all";
        }
        EXPECT_TRUE(TextPathLinksAgree(document)) << "undo all";
        document.UndoRedo(false, steps);
        EXPECT_TRUE(SameText(XmlOf(document), last)) << "redo all";
        EXPECT_TRUE(TextPathLinksAgree(document)) << "redo all";
    }

    std::mt19937 random;
    double scale = 1.0;
};

TEST_F(CommandProperty, EveryStepUndoesRedoesAndReadsBackExactly)
{
    const int single = EnvironmentNumber("MIRVEX_COMMAND_SEED", -1);
    const std::uint32_t firstSeed = single >= 0 ? static_cast<std::uint32_t>(single) : kFirstSeed;
    const int count = EnvironmentNumber("MIRVEX_COMMAND_SEEDS", single >= 0 ? 1 : kDefaultSeeds);
    const std::vector<CNamedMaker> makers = Makers();
    // Each seed runs on after another seed failed, so that one run shows several failures.
    const testing::TestResult& result =
        *testing::UnitTest::GetInstance()->current_test_info()->result();
    std::vector<std::uint32_t> seeds;
    for (int i = 0; i < count; ++i)
        seeds.push_back(firstSeed + static_cast<std::uint32_t>(i));
    if (single < 0 && std::getenv("MIRVEX_COMMAND_SEEDS") == nullptr)
        for (const std::uint32_t found : kFoundSeeds)
            if (std::find(seeds.begin(), seeds.end(), found) == seeds.end()) seeds.push_back(found);
    int failedSeeds = 0;
    for (const std::uint32_t seed : seeds) {
        if (failedSeeds >= kMaxFailedSeeds) break;
        const int partsBefore = result.total_part_count();
        RunSeed(seed, makers);
        if (result.total_part_count() > partsBefore) ++failedSeeds;
    }
}

}  // namespace
