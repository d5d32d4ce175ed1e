// Memory running out at any moment of a command's run, of its undo or of its redo: an allocation
// failure swept over every allocation the step makes, once memory coming back after the failing
// allocation and once memory gone for good from it on, on a small document whose view reads the
// document at every hint as the windows' views do. After each failure the program goes on, and
// either the step is not made (the document's file text, the history and the modified flag are
// as they were) or it is made whole and recorded (its undo or redo gives the text it should).
#include "allocationcount.h"
#include "commandfixture.h"
#include "commands/aligncommands.h"
#include "commands/anchorcommands.h"
#include "commands/attributecommands.h"
#include "commands/cutcommands.h"
#include "commands/drillcutcommands.h"
#include "commands/groupcommands.h"
#include "commands/layercommands.h"
#include "commands/linecommands.h"
#include "commands/lineeditcommands.h"
#include "commands/multiplecommands.h"
#include "commands/offsetcutcommand.h"
#include "commands/pointcommands.h"
#include "commands/removesmallcutscommand.h"
#include "commands/reordercutcommand.h"
#include "commands/shapegeometrycommands.h"
#include "commands/textcutcommands.h"
#include "commands/textcutoptionscommand.h"
#include "commands/toolpathcommands.h"
#include "commands/transformcommands.h"
#include "core/xmlmarkup.h"
#include "cuts/circlecut.h"
#include "cuts/drillcut.h"
#include "cuts/linecutcontrolpoints.h"
#include "cuts/rectanglecut.h"
#include "cuts/textcut.h"
#include "filters/importcontext.h"
#include "filters/importcutscommand.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

using namespace DOCUMENT_TEST;

namespace {

// A view of the document as the windows have them: at every hint it reads what it shows from the
// document, and that takes memory. lastFailed tells whether the hint it took last left it midway.
class CReadingView : public CDocumentObserver
{
  public:
    explicit CReadingView(const CMirvexDoc& document) : m_document(document) {}

    // The flag is raised before the first statement that can run out of memory and lowered after
    // the last one. Whichever statement throws, the exception leaves lastFailed true, and a hint
    // taken to its end leaves it false.
    void OnDocumentUpdate(EViewHint hint, const CCutArray* /*cuts*/) override
    {
        lastFailed = true;
        // Recorded ahead of the deliberate throw, so a hint the view failed on still has its place
        // in the list and the hint after it is found at the next index.
        hints.push_back(HintNumber(hint));
        if (throwsOnce) {
            // Cleared before throwing, so the next hint takes the normal path and can show that
            // the view recovers.
            throwsOnce = false;
            throw std::runtime_error("a view that fails once");
        }
        // The names are gathered before they are assigned. If gathering them throws, shown keeps
        // the list of the last complete reading, and comparing it with the document then reveals a
        // step that was missed.
        shown = NamesOf(m_document.GetCutList());
        lastFailed = false;
    }

    std::vector<int> hints;
    std::vector<std::string> shown;
    bool lastFailed = false;
    bool throwsOnce = false;

  private:
    const CMirvexDoc& m_document;
};

// The answers of an import that asks nothing.
class CQuietImport final : public CImportContext
{
  public:
    [[nodiscard]] ELengthUnit GetTargetUnits() const override { return ELengthUnit::Inches; }
    bool AskImportOptions(CImportOptions& /*options*/) override { return true; }
    bool AskContinueLoading() override { return false; }
};

// The document every trial starts from: two overlapping circles (one with holding tabs), a
// rectangle, a tiny circle that Clean removes, a group of two circles and a group of one, a circle
// minus a hole and a disc minus a bore, two open lines and a closed one, a grid of drill holes, a
// text along a line of its own, a circle on a second cut layer, a rectangle not laid out yet and a
// circle of which only the centre is given, with a view attached.
struct CSweepDocument
{
    // The document's services are bound before the body runs, because cuts take their ids from the
    // active document as they are built. The view is constructed here but attached only at the end
    // of the body.
    CSweepDocument() : bound(document), view(document)
    {
        InstallLibraries(*services);
        document.SetPart(MakePart(20.0, 16.0));
        // A new document has layers 0 and 1, so this one gets index 2. The cut on the second cut
        // layer and the rows that change or delete layer 2 depend on it.
        document.GetLayers().push_back(CLayer(2));
        a = MakeCircle(0, 0, 1, "a");
        b = MakeCircle(1, 0, 1, "b");
        // Machined with holding tabs, whose settings a command changes.
        b->GetCut()->GetToolPathConfig().SetUseTabs(true, false);
        rectangle = CSharedPointerWContainer(std::make_unique<CRectangleCut>());
        // A borrowed pointer: the container owns the rectangle. The cast cannot give null, since
        // the container was filled with a CRectangleCut on the line above.
        auto* shape = dynamic_cast<CRectangleCut*>(rectangle->GetCut());
        shape->SetCenter({-4, 3});
        shape->SetWidth(2);
        shape->SetHeight(1);
        shape->SetName("rectangle");
        // A cut built by hand has to be given its id explicitly, whereas MakeCircle returns a cut
        // that already has one.
        shape->AssignNewGUID();
        speck = MakeCircle(4, 4, 0.01, "speck");
        speck->GetCut()->SetFilled(true);
        m1 = MakeCircle(-5, -4, 0.5, "m1");
        m2 = MakeCircle(-3, -4, 0.5, "m2");
        // The members are kept as handles of their own but are not in the list passed to AddCut
        // below. Adding the group registers them with it, and adding them again would stop the
        // program.
        group = MakeGroup({m1, m2}, "group");
        pair = MakeGroup({MakeCircle(-5, -6, 0.5, "p1")}, "pair");
        target = MakeCircle(5, -4, 1, "target");
        hole = MakeCircle(5, -4, 0.5, "hole");
        // CreateIn fills a container that already exists and answers the combined cut, which
        // allows the name to be set in the same statement. The id is assigned afterwards through
        // the container.
        CCombinedCut::CreateIn(combination, {target}, {hole}, CBooleanOps::OPERATION_SUBTRACT)
            .SetName("ring");
        combination->GetCut()->AssignNewGUID();
        CCombinedCut::CreateIn(washer, {MakeCircle(8, 2, 1, "disc")},
                               {MakeCircle(8, 2, 0.25, "bore")}, CBooleanOps::OPERATION_SUBTRACT)
            .SetName("washer");
        washer->GetCut()->AssignNewGUID();
        // Two segments that end at (1, 4). The second line starts at (1.5, 4), so there is a gap
        // of 0.5 between them for the Connect row, and the point with index 1 is the middle anchor
        // used by MiddleAnchor.
        first = MakeLine({{0, 3}, {1, 3}, {1, 4}}, false, "first");
        second = MakeLine({{1.5, 4}, {3, 4}}, false, "second");
        closed = MakeLine({{-8, 5}, {-6, 5}, {-6, 7}}, true, "closed");
        baseline = MakeLine({{-8, -7}, {-2, -7}}, false, "baseline");
        MakeDrill();
        onLayerTwo = MakeCircle(8, -6, 0.5, "on layer 2");
        onLayerTwo->GetCut()->SetLayer(2);
        blank = CSharedPointerWContainer(std::make_unique<CRectangleCut>());
        blank->GetCut()->SetName("blank");
        blank->GetCut()->AssignNewGUID();
        // A circle whose centre was clicked: the next point gives its radius.
        auto centred = std::make_unique<CCircleCut>();
        EXPECT_TRUE(centred->AddDefiningPoint({-8, 0}));
        centred->SetName("dot");
        centred->AssignNewGUID();
        dot = CSharedPointerWContainer(std::move(centred));
        for (const CSharedPointerWContainer& cut :
             {a, b, rectangle, speck, group, pair, combination, washer, first, second, closed,
              baseline, drill, onLayerTwo, blank, dot})
            document.AddCut(cut, -1);
        // The text needs the baseline as its path, so it is made after the loop above has put the
        // baseline into the document.
        MakeText();
        // Attached after all the cuts are in, so the hint list starts with the full hint sent
        // next, which makes the view read the finished document once. The modified flag is cleared
        // last, so a command starts from an unmodified document.
        document.AddObserver(&view);
        document.UpdateAllViews(EViewHint::Full, nullptr);
        document.SetModifiedFlag(false);
    }
    // The view is declared after the document and is therefore destroyed before it. Taking it off
    // the observers here, before any member goes, keeps the document from holding a pointer to a
    // view that no longer exists.
    ~CSweepDocument() { document.RemoveObserver(&view); }
    // The view and the bound services refer to the document inside this object, so a copy would
    // have members that refer to another object's document.
    CSweepDocument(const CSweepDocument&) = delete;
    CSweepDocument& operator=(const CSweepDocument&) = delete;

    // A two by two grid of holes of a given size.
    void MakeDrill()
    {
        auto holes = std::make_unique<CDrillCut>();
        // Starting from the cut's own options keeps the values not set here, among them the row
        // and column counts that make the grid two by two.
        DrillCutData::COptions options = holes->GetOptions();
        options.LayoutStyle = EDrillLayoutStyle::Grid;
        options.UseSpecified = true;
        options.Diameter = 0.3;
        holes->SetOptions(options);
        holes->SetReferencePoint({6, 5}, false);
        holes->SetName("holes");
        holes->AssignNewGUID();
        drill = CSharedPointerWContainer(std::move(holes));
    }
    // A text laid along the baseline.
    void MakeText()
    {
        auto made = std::make_unique<CTextCut>();
        made->SetText("Sign");
        made->SetFontInfo(CTextCut::CFontInfo("DejaVu Sans", false, false));
        made->SetName("sign");
        made->AssignNewGUID();
        made->SetCurveType(CTextCut::CURVATURE_PATH);
        sign = CSharedPointerWContainer(std::move(made));
        document.AddCut(sign, -1);
        // The pointer made is empty once the container has taken the text over, so the cut is
        // reached through the container. The reference cast would throw if the cut were of another
        // type.
        EXPECT_TRUE(dynamic_cast<CTextCut&>(*sign->GetCut()).SetPathCut(baseline));
    }
    // The cut's configuration with change made to it.
    [[nodiscard]] static CCutToolPathConfig
    ConfigOf(const CSharedPointerWContainer& cut,
             const std::function<void(CCutToolPathConfig&)>& change)
    {
        // Works on a copy, so the cut keeps its settings until a command carries the changed
        // configuration into it. The allocations made here belong to building the command and are
        // not part of the sweep.
        CCutToolPathConfig config = cut->GetCut()->GetToolPathConfig();
        change(config);
        return config;
    }
    // The anchor sets of the first line with its middle anchor selected.
    [[nodiscard]] LINE_CUT::CControlPointSetList MiddleAnchor() const
    {
        LINE_CUT::CControlPointSetList sets;
        EXPECT_TRUE(
            dynamic_cast<const CLineCut&>(*first->GetCut()).GetAnchorPointSets(sets, false));
        // Index 1 is the point (1, 3) between (0, 3) and (1, 4). Calling front needs at least one
        // set in the list, which the expectation above checks only indirectly through the answer.
        sets.front().SetPointFlags(1, 1U);
        return sets;
    }
    // Selects cuts on layer 1 and a member, which locking or hiding the layer drops.
    void SelectOnFirstLayer()
    {
        // Both flags are false, so the selection is made without a hint to the view. The hints
        // recorded later then come from the command and not from preparing it.
        for (const CSharedPointerWContainer& cut : {a, group, m1, combination})
            document.SelectCut(cut, false, false);
    }

    // What the clipboard holds after the rectangle was copied.
    [[nodiscard]] std::unique_ptr<UNDO::CCommand> Paste(const CSharedPointerWContainer& into)
    {
        // The rectangle is exported to text and parsed again while the command is being built,
        // outside the swept part. An empty container as the target means a plain paste, and a
        // group or a combination receives the cut as a member.
        std::string text;
        EXPECT_TRUE(document.ExportCuts(text, {rectangle}).Succeeded());
        CXmlMarkup clipboard;
        EXPECT_TRUE(clipboard.SetDocument(text));
        CQuietImport import;
        return std::make_unique<UNDO::CImportCutsCommand>(document, into, clipboard, import);
    }

    // The order of these members matters: they are constructed from top to bottom and destroyed in
    // reverse. The services outlive the document, and the document outlives the bound services,
    // the view and the cut handles that follow it.
    CScopedTestServices services;
    CMirvexDoc document;
    CScopedDocumentServices bound;
    CReadingView view;
    CSharedPointerWContainer a, b, rectangle, speck, m1, m2, group, pair, target, hole, first;
    CSharedPointerWContainer second, closed, baseline, drill, sign, onLayerTwo, blank, dot;
    // Holds a container without a cut from the start, unlike the handles above that are
    // default-made, because CreateIn needs a container to fill.
    CSharedPointerWContainer combination{std::unique_ptr<CBaseCut>{}};
    CSharedPointerWContainer washer{std::unique_ptr<CBaseCut>{}};
};

using CMakeCommand = std::function<std::unique_ptr<UNDO::CCommand>(CSweepDocument&)>;

// One command of the sweep. A command refers to one document and its cuts and is used up when the
// history takes it, so the row holds a function that builds a new one for each fresh
// CSweepDocument.
struct CCommandRow
{
    const char* name;
    CMakeCommand make;
};

const std::vector<CCommandRow>& Commands()
{
    using namespace UNDO;
    // Built once, at the first call. Both tests make that call before any allocation counter is in
    // force, so the memory the table takes is neither counted nor made to fail. A new command
    // needs just a new row here to be covered by both tests.
    static const std::vector<CCommandRow> rows = {
        {"Group",
         [](CSweepDocument& d) {
             return std::make_unique<CGroupCutsCommand>(d.document, CCutArray{d.a, d.b});
         }},
        {"Explode",
         [](CSweepDocument& d) {
             return std::make_unique<CExplodeGroupCommand>(d.document, d.group);
         }},
        {"Combine",
         [](CSweepDocument& d) {
             // The circles of radius 1 around x = 0 and x = 1 share the strip from 0 to 1, so
             // their union is one outline and not two separate ones.
             return std::make_unique<CCombineCutsCommand>(
                 d.document, CCutArray{d.a}, CCutArray{d.b}, CBooleanOps::OPERATION_ADD);
         }},
        {"Uncombine",
         [](CSweepDocument& d) {
             return std::make_unique<CUnCombineCutCommand>(d.document, d.combination);
         }},
        {"Delete",
         [](CSweepDocument& d) {
             // The two cuts are not neighbours: the document's list begins a, b, rectangle. The
             // undo has to bring them back to places 0 and 2, with b between them.
             return std::make_unique<CDeleteCutCommand>(d.document, CCutArray{d.a, d.rectangle});
         }},
        {"Delete a member",
         [](CSweepDocument& d) {
             return std::make_unique<CDeleteCutCommand>(d.document, CCutArray{d.m1});
         }},
        {"Paste", [](CSweepDocument& d) { return d.Paste({}); }},
        {"Paste Into", [](CSweepDocument& d) { return d.Paste(d.group); }},
        {"Paste Into a combination", [](CSweepDocument& d) { return d.Paste(d.combination); }},
        {"Align",
         [](CSweepDocument& d) {
             // The left edges all differ: -1 for the circle, -5 for the rectangle and -5.5 for the
             // group. Wherever the common edge ends up, at least two of the cuts have to move, so
             // a failure can come between two moves.
             return std::make_unique<CAlignCutsCommand>(
                 d.document, CCutArray{d.a, d.rectangle, d.group}, EAlignment::Left);
         }},
        {"Offset",
         [](CSweepDocument& d) {
             // Two sources, so that memory can run out when one copy has been made and the other
             // has not.
             return std::make_unique<CCreateOffsetCutCommand>(
                 d.document, CCutArray{d.a, d.rectangle}, EOffsetSide::Outside, 0.25);
         }},
        {"Convert",
         [](CSweepDocument& d) {
             return std::make_unique<CConvertCutToLinesCommand>(d.document,
                                                                CCutArray{d.a, d.group});
         }},
        {"Move",
         [](CSweepDocument& d) {
             return std::make_unique<CTranslateCutCommand>(
                 d.document, CCutArray{d.a, d.group, d.combination}, CDDelta2D(1, 2));
         }},
        {"Size",
         [](CSweepDocument& d) {
             // The two factors differ, and a circle scaled that way is no longer a circle, so this
             // reaches further than a change of radius would.
             return std::make_unique<CResizeCutCommand>(
                 d.document, CCutArray{d.a, d.group, d.combination}, 2, 0.5, CDPoint2D(0, 0));
         }},
        {"Rotate",
         [](CSweepDocument& d) {
             return std::make_unique<CRotateCutCommand>(d.document, CCutArray{d.b, d.group}, 0.5,
                                                        CDPoint2D(1, 1));
         }},
        {"Flip",
         [](CSweepDocument& d) {
             return std::make_unique<CReflectCutsCommand>(
                 d.document, CCutArray{d.rectangle, d.group}, EReflection::FlipHorizontal,
                 CDPoint2D(0, 0));
         }},
        {"Mirror",
         [](CSweepDocument& d) {
             return std::make_unique<CReflectCutsCommand>(
                 d.document, CCutArray{d.a, d.group}, EReflection::MirrorVertical, CDPoint2D(8, 0));
         }},
        {"Connect",
         [](CSweepDocument& d) {
             return std::make_unique<CConnectLineCommand>(d.document, CCutArray{d.first, d.second});
         }},
        {"Split",
         [](CSweepDocument& d) {
             return std::make_unique<CSplitLineCutCommand>(d.document, d.first, 0);
         }},
        {"Change Group",
         [](CSweepDocument& d) {
             return std::make_unique<CChangeParentCommand>(d.document, d.group,
                                                           CCutArray{d.a, d.rectangle});
         }},
        {"Change Group to the top",
         [](CSweepDocument& d) {
             // An empty parent stands for the top level. The cut leaves its group, where m1 stays
             // behind, and becomes a cut of the document's own list.
             return std::make_unique<CChangeParentCommand>(d.document, CSharedPointerWContainer(),
                                                           CCutArray{d.m2});
         }},
        // From one parent to another: when the new parent cannot take the cut, it goes back to
        // the parent it left, which keeps its room.
        {"Change Group from a group into a combination",
         [](CSweepDocument& d) {
             return std::make_unique<CChangeParentCommand>(d.document, d.combination,
                                                           CCutArray{d.m1});
         }},
        {"Change Group from a combination into a group",
         [](CSweepDocument& d) {
             // Takes the hole out of the ring, which leaves the target as the combination's one
             // remaining member.
             return std::make_unique<CChangeParentCommand>(d.document, d.group, CCutArray{d.hole});
         }},
        {"Change Group from a group into a group",
         [](CSweepDocument& d) {
             // Both members move, so the group they leave is empty and the undo has to fill it
             // again from nothing.
             return std::make_unique<CChangeParentCommand>(d.document, d.pair,
                                                           CCutArray{d.m1, d.m2});
         }},
        {"Change Group from a combination into a combination",
         [](CSweepDocument& d) {
             return std::make_unique<CChangeParentCommand>(d.document, d.washer, CCutArray{d.hole});
         }},
        {"Clean",
         [](CSweepDocument& d) {
             return std::make_unique<CRemoveSmallCutsCommand>(d.document, 0.01);
         }},
        {"Create",
         [](CSweepDocument& d) {
             // The circle is made, and has its id, before the run starts. A run that fails must
             // therefore leave a cut that exists but is not in the document.
             return std::make_unique<CCreateCutCommand>(d.document, MakeCircle(7, 0, 1, "new"));
         }},
        {"Align on the part",
         [](CSweepDocument& d) {
             return std::make_unique<CAlignCutsOnPartCommand>(
                 d.document, CCutArray{d.rectangle, d.group}, ECentring::Both);
         }},
        // The commands that change one cut's values in place, and layers.
        {"Filled of a circle",
         [](CSweepDocument& d) {
             return std::make_unique<CChangeCutFilledCommand>(d.document, d.a, true);
         }},
        {"Filled of a group",
         [](CSweepDocument& d) {
             return std::make_unique<CChangeCutFilledCommand>(d.document, d.group, true);
         }},
        {"Colour",
         [](CSweepDocument& d) {
             return std::make_unique<CChangeCutColorCommand>(d.document, CCutArray{d.a, d.group},
                                                             0x2040A0);
         }},
        {"Layer",
         [](CSweepDocument& d) {
             return std::make_unique<CChangeCutLayerCommand>(d.document, CCutArray{d.b}, 2);
         }},
        {"Rename",
         [](CSweepDocument& d) {
             // A std::string keeps a short text inside itself and takes memory for a long one. The
             // length of this name makes storing it an allocation that can fail.
             return std::make_unique<CRenameCutCommand>(
                 d.document, d.a, "a name longer than a short string holds in place");
         }},
        {"ToolPath offset",
         [](CSweepDocument& d) {
             return std::make_unique<CChangeCutToolPathCommand>(
                 d.document, d.a,
                 CSweepDocument::ConfigOf(d.a, [](CCutToolPathConfig& c) { c.SetOffset(0.1); }),
                 CChangeCutToolPathCommand::CHANGE_OFFSET);
         }},
        {"ToolPath depth of the holes",
         [](CSweepDocument& d) {
             return std::make_unique<CChangeCutToolPathCommand>(
                 d.document, d.drill,
                 CSweepDocument::ConfigOf(d.drill,
                                          [](CCutToolPathConfig& c) {
                                              c.SetOverrideDefault(true);
                                              c.SetFinishDepth(0.3);
                                          }),
                 CChangeCutToolPathCommand::CHANGE_DEPTH);
         }},
        {"ToolPath filled",
         [](CSweepDocument& d) {
             return std::make_unique<CChangeCutToolPathCommand>(
                 d.document, d.rectangle,
                 CSweepDocument::ConfigOf(d.rectangle,
                                          [](CCutToolPathConfig& c) { c.SetFilled(true); }),
                 CChangeCutToolPathCommand::CHANGE_FILLED);
         }},
        {"Use Tabs",
         [](CSweepDocument& d) {
             return std::make_unique<CChangeCutToolPathTabHoldersCommand>(d.document, d.rectangle,
                                                                          true);
         }},
        {"Tab height",
         [](CSweepDocument& d) {
             // Starts from the settings the cut has and changes the height alone. This circle is
             // the one that was given holding tabs when the document was built.
             CToolPathTabHolders holders = d.b->GetCut()->GetToolPathConfig().GetTabHolders();
             holders.SetHeight(0.3);
             return std::make_unique<CChangeCutToolPathTabHoldersCommand>(
                 d.document, d.b, holders, CChangeCutToolPathTabHoldersCommand::CHANGE_HEIGHT);
         }},
        {"Member tools",
         [](CSweepDocument& d) {
             return std::make_unique<CChangeGroupCutChildToolPathCommand>(
                 d.document, d.group,
                 CSweepDocument::ConfigOf(d.group, [](CCutToolPathConfig& c) { c.SetOffset(0.2); }),
                 true);
         }},
        {"Drill position",
         [](CSweepDocument& d) {
             return std::make_unique<CDrillCutPositionCommand>(d.document, d.drill,
                                                               CDPoint2D(5, 4));
         }},
        {"Drill options",
         [](CSweepDocument& d) {
             // A copy of the options is changed, not the cut. Going from two columns to three
             // takes the two-row grid from 4 holes to 6, and the diameter goes from 0.3 to 0.4.
             DrillCutData::COptions options =
                 dynamic_cast<const CDrillCut&>(*d.drill->GetCut()).GetOptions();
             options.Grid.SetColumnCount(3);
             options.Diameter = 0.4;
             return std::make_unique<CDrillCutOptionsCommand>(
                 d.document, d.drill,
                 CSweepDocument::ConfigOf(d.drill,
                                          [](CCutToolPathConfig& c) { c.SetOffset(0.05); }),
                 options);
         }},
        {"Reorder",
         [](CSweepDocument& d) {
             // A reversed copy of the document's list. It has to be a permutation of the same
             // cuts, because the document refuses an order that contains a foreign cut.
             CCutList order = d.document.GetCutList();
             order.reverse();
             return std::make_unique<CReorderCutCommand>(d.document, std::move(order));
         }},
        {"Layer lock",
         [](CSweepDocument& d) {
             // The selection is made while the command is built, so that the run has selected cuts
             // to drop, a group and one of its own members among them.
             d.SelectOnFirstLayer();
             return std::make_unique<CLayerLock>(d.document, 1);
         }},
        {"Layer visibility",
         [](CSweepDocument& d) {
             d.SelectOnFirstLayer();
             return std::make_unique<CLayerVisible>(d.document, 1);
         }},
        {"New layer",
         [](CSweepDocument& d) {
             // The document has layers 0 to 2 at this point, so 3 is the next number.
             return std::make_unique<CNewLayerCommand>(d.document, CLayer(3));
         }},
        {"Delete a layer with its cuts",
         [](CSweepDocument& d) { return std::make_unique<CLayerDelete>(d.document, 2, -1); }},
        {"Delete a layer moving its cuts",
         [](CSweepDocument& d) { return std::make_unique<CLayerDelete>(d.document, 2, 1); }},
        // Texts.
        {"Text",
         [](CSweepDocument& d) {
             return std::make_unique<CTextCutTextCommand>(
                 d.document, d.sign, "A sign longer than a short string holds in place");
         }},
        {"Text font",
         [](CSweepDocument& d) {
             return std::make_unique<CTextCutFontCommand>(
                 d.document, d.sign,
                 CTextCut::CFontInfo("A face whose name a short string cannot hold", true, false),
                 ETextFontChange::Face);
         }},
        {"Text position",
         [](CSweepDocument& d) {
             return std::make_unique<CTextCutCenterPositionCommand>(d.document, d.sign,
                                                                    CDPoint2D(-5, 6));
         }},
        {"Text layout",
         [](CSweepDocument& d) {
             return std::make_unique<CTextCutCurvatureTypeCommand>(
                 d.document, d.sign, CTextCut::CURVATURE_HORIZONTAL, d.baseline);
         }},
        {"Text path",
         [](CSweepDocument& d) {
             // The text already runs along the baseline, so this row changes which line it follows
             // and not the kind of layout.
             return std::make_unique<CTextCutCurvatureTypeCommand>(
                 d.document, d.sign, CTextCut::CURVATURE_PATH, d.closed);
         }},
        {"Text path not cut",
         [](CSweepDocument& d) {
             return std::make_unique<CTextCutPathCutPathCommand>(d.document, d.sign, false);
         }},
        {"Text size",
         [](CSweepDocument& d) {
             return std::make_unique<CTextCutSizeCommand>(d.document, d.sign, 48);
         }},
        {"Text options",
         [](CSweepDocument& d) {
             // Changes many values of the text in one step, with a text and a face name that both
             // need memory. A failure between two of them must not leave some values new and the
             // others old.
             CTextCutOptions options;
             options.Center = CDPoint2D(-4, 6);
             options.Rotation = 0.5;
             options.Font =
                 CTextCut::CFontInfo("A face whose name a short string cannot hold", false, true);
             options.Text = "A sign longer than a short string holds in place";
             options.Size = 36;
             options.Layout = CTextCut::CURVATURE_HORIZONTAL;
             return std::make_unique<CTextCutDialogOptionsCommand>(d.document, d.sign,
                                                                   std::move(options));
         }},
        // Line and point edits.
        {"Add line segment",
         [](CSweepDocument& d) {
             // The new segment starts at (3, 4), where the second line ends, so it continues the
             // line.
             return std::make_unique<CAddLineSegmentCommand>(d.document, d.second,
                                                             CLineCut::SEGMENT_SMOOTH_SPLINE,
                                                             CDPoint2D(3, 4), CDPoint2D(4, 5));
         }},
        {"New anchor point",
         [](CSweepDocument& d) {
             // The point (2, 4) lies on the segment from (1.5, 4) to (3, 4), so it divides an
             // existing segment.
             return std::make_unique<CAddAnchorPointCommand>(d.document, d.second, CDPoint2D(2, 4));
         }},
        {"Remove line segment",
         [](CSweepDocument& d) {
             return std::make_unique<CRemoveLastLineSegmentCommand>(d.document, d.first);
         }},
        {"Close a line",
         [](CSweepDocument& d) {
             return std::make_unique<CChangeLineClosedCommand>(d.document, d.first, true);
         }},
        {"Fill a line",
         [](CSweepDocument& d) {
             return std::make_unique<CChangeLineFilledCommand>(d.document, d.closed, true);
         }},
        {"Remove control points",
         [](CSweepDocument& d) {
             return std::make_unique<CDeleteAnchorPointsCommand>(d.document, d.first,
                                                                 d.MiddleAnchor());
         }},
        {"Move point",
         [](CSweepDocument& d) {
             // The order matters: the command is built while the rectangle is still at its old
             // place, then the cut is moved directly as a drag would do, and then the command is
             // told that the edit is over. The edit therefore happens before the run itself.
             auto command = std::make_unique<CMovePointCommand>(d.document, d.rectangle);
             dynamic_cast<CRectangleCut&>(*d.rectangle->GetCut()).SetCenter({-4, 4});
             command->SetEditFinished();
             return command;
         }},
        {"Layout",
         [](CSweepDocument& d) {
             return std::make_unique<CSetTwoDefiningControlPointsCommand>(
                 d.document, d.blank, CDPoint2D(7, -2), CDPoint2D(9, -1));
         }},
        {"Add point",
         [](CSweepDocument& d) {
             // The circle's centre is (-8, 0), so this point completes it with a radius of 1.
             return std::make_unique<CAddControlPointCommand>(d.document, d.dot, CDPoint2D(-7, 0));
         }},
        // Shape geometry.
        {"Circle geometry",
         [](CSweepDocument& d) {
             return std::make_unique<CUpdateCircleGeometryCommand>(
                 d.document, d.b, CUpdateCircleGeometryCommand::CValues{CDPoint2D(2, 1), 0.75},
                 CUpdateCircleGeometryCommand::ALL);
         }},
        {"Rectangle geometry",
         [](CSweepDocument& d) {
             return std::make_unique<CUpdateRectangleGeometryCommand>(
                 d.document, d.rectangle,
                 CUpdateRectangleGeometryCommand::CValues{CDPoint2D(-4, 3), 3, 1.5, 0.25},
                 CUpdateRectangleGeometryCommand::ALL);
         }},
        // Several commands as one step: each child's run can be put back without memory, as
        // the bundle needs when one runs out; the drill position, which checks its change on
        // every run, comes first, so that it is never run again to put it back.
        {"Several changes at once",
         [](CSweepDocument& d) {
             // Filled with push_back, since the commands are held by unique_ptr and cannot be
             // copied out of an initializer list.
             std::vector<std::unique_ptr<CCommand>> children;
             children.push_back(
                 std::make_unique<CDrillCutPositionCommand>(d.document, d.drill, CDPoint2D(5, 4)));
             children.push_back(
                 std::make_unique<CChangeCutColorCommand>(d.document, CCutArray{d.a}, 0x102030));
             children.push_back(std::make_unique<CChangeCutFilledCommand>(d.document, d.b, true));
             children.push_back(std::make_unique<CChangeCutToolPathCommand>(
                 d.document, d.rectangle,
                 CSweepDocument::ConfigOf(d.rectangle,
                                          [](CCutToolPathConfig& c) { c.SetOffset(0.1); }),
                 CChangeCutToolPathCommand::CHANGE_OFFSET));
             children.push_back(std::make_unique<CTranslateCutCommand>(
                 d.document, CCutArray{d.group}, CDDelta2D(1, 0)));
             return std::make_unique<CMultipleCommands>(d.document, std::move(children),
                                                        CCutArray{d.a, d.b, d.rectangle, d.group});
         }},
    };
    return rows;
}

// The step of the history the failure is swept over.
enum class EStep
{
    Do,
    Undo,
    Redo,
};

const char* NameOf(EStep step)
{
    return step == EStep::Do ? "do" : step == EStep::Undo ? "undo" : "redo";
}

// Where the trial stands before its step, and how it came there.
struct CStart
{
    std::string text;
    int undoCount = 0;
    int redoCount = 0;
};

// Everything the document holds is registered, and nothing else: no cut was lost to the
// registry or left in it.
testing::AssertionResult RegistryAgrees(const CMirvexDoc& document)
{
    // The loop shows that every held cut is registered, and the comparison of the counts then
    // shows that nothing else is. A cut taken out of the list but left in the registry would pass
    // the loop and be caught by the count, as one registered more than held.
    const CCutArray all = AllCutsOf(document);
    for (const CSharedPointerWContainer& cut : all)
        if (!document.IsCutInDocument(cut))
            return testing::AssertionFailure()
                   << cut->GetCut()->GetName(false) << " is held but not registered";
    if (document.GetRegisteredCutCount() != static_cast<int>(all.size()))
        return testing::AssertionFailure() << document.GetRegisteredCutCount()
                                           << " cuts registered for " << all.size() << " held";
    return testing::AssertionSuccess();
}

// Shared steps of the sweep. Reference finds the right texts for a command, AllocationsOf counts
// what a step allocates, and Trial repeats that step with one of those allocations failing. Each
// builds its own CSweepDocument, so nothing a failure leaves behind can reach the next trial.
class OutOfMemorySweep : public testing::Test
{
  protected:
    // The texts of the document before the command and after it, without any failure.
    struct CTexts
    {
        std::string before;
        std::string after;
    };

    static CTexts Reference(const CCommandRow& row)
    {
        CSweepDocument d;
        // Read before the command is built, because building one may already edit a cut, as the
        // Move point row does. This is the text that undoing the command has to give back.
        CTexts texts{XmlOf(d.document), {}};
        EXPECT_TRUE(d.document.GetCommandManager().DoCommand(row.make(d), false));
        texts.after = XmlOf(d.document);
        // With equal texts the comparisons in Trial could not tell a step that was made from one
        // that was not, so a row without an effect is reported here.
        EXPECT_FALSE(texts.after == texts.before) << row.name << " changes the document";
        return texts;
    }

    // Brings a fresh document to where step starts: the command done for undo, done and undone
    // for redo. Answers the command for do.
    static std::unique_ptr<UNDO::CCommand> Prepare(CSweepDocument& d, const CCommandRow& row,
                                                   EStep step)
    {
        std::unique_ptr<UNDO::CCommand> command = row.make(d);
        // The caller gets the command unrun. For the other two steps the history owns it, and the
        // answer is null because Run has no use for a command there.
        if (step == EStep::Do) return command;
        UNDO::CCommandManager& history = d.document.GetCommandManager();
        EXPECT_TRUE(history.DoCommand(std::move(command), false));
        if (step == EStep::Redo) history.Undo(false);
        return nullptr;
    }

    // Runs step; answers whether it was made.
    static bool Run(CSweepDocument& d, EStep step, std::unique_ptr<UNDO::CCommand> command)
    {
        UNDO::CCommandManager& history = d.document.GetCommandManager();
        // The answers for undo and redo are read from the history and not from a return value: an
        // undo that was made takes the count from 1 to 0, and a redo takes it from 0 to 1. A step
        // that failed leaves the count where it was.
        const int undo = history.GetUndoCount();
        switch (step) {
        case EStep::Do:
            return history.DoCommand(std::move(command), false);
        case EStep::Undo:
            history.Undo(false);
            return history.GetUndoCount() < undo;
        case EStep::Redo:
            history.Redo(false);
            return history.GetUndoCount() > undo;
        }
        return false;
    }

    // How many allocations step makes when none fails.
    static std::size_t AllocationsOf(const CCommandRow& row, EStep step)
    {
        CSweepDocument d;
        std::unique_ptr<UNDO::CCommand> command = Prepare(d, row, step);
        // A default CFailingAllocation makes nothing fail, so the object just counts. It is
        // created after Prepare, which leaves building the document and the command out of the
        // number.
        const CAllocationFailure counting{CFailingAllocation{}};
        EXPECT_TRUE(Run(d, step, std::move(command)));
        return counting.GetAllocations();
    }

    // One trial: step with allocation failing as failing says.
    static void Trial(const CCommandRow& row, EStep step, const CTexts& texts,
                      CFailingAllocation failing)
    {
        CSweepDocument d;
        std::unique_ptr<UNDO::CCommand> command = Prepare(d, row, step);
        const UNDO::CCommandManager& history = d.document.GetCommandManager();
        // Doing or undoing the command in Prepare has marked the document modified. Clearing the
        // flag now means that finding it set after the trial can be put down to the step itself.
        d.document.SetModifiedFlag(false);
        // The text is taken after Prepare and not from Reference, because building a command may
        // already have changed the document. A step that is not made has to return to exactly this
        // state.
        const CStart start{XmlOf(d.document), history.GetUndoCount(), history.GetRedoCount()};
        d.services->shownErrors.clear();
        bool made = false;
        bool failed = false;
        {
            // The failure lasts for this block only. The checks that follow write the document's
            // text and compare strings, which takes memory they would not get if it were still
            // gone. Both results are therefore declared outside the block and filled before it
            // ends.
            const CAllocationFailure failure(failing);
            made = Run(d, step, std::move(command));
            failed = failure.HasFailed();
        }
        // A run that ended by an exception must have closed its bracket too, or the document would
        // hold back its hints from then on. A fatal failure leaves only this function, so the
        // calling loop checks for it.
        ASSERT_FALSE(d.document.IsChanging());
        EXPECT_TRUE(RegistryAgrees(d.document));
        const std::string now = XmlOf(d.document);
        if (!made) {
            // Without this, a command that simply refused to run would pass as one that was
            // stopped by the failure.
            EXPECT_TRUE(failed) << "only memory running out keeps the step from being made";
            EXPECT_TRUE(SameText(now, start.text)) << "a step not made changed the document";
            EXPECT_EQ(history.GetUndoCount(), start.undoCount);
            EXPECT_EQ(history.GetRedoCount(), start.redoCount);
            EXPECT_FALSE(d.document.IsModified());
            // Told unless even the message found no memory.
            if (failing.after == EMemoryAfterFailure::ComesBack) {
                EXPECT_EQ(d.services->shownErrors.size(), 1U);
            }
        } else {
            // A step can be made although an allocation failed, for instance when the failure hit
            // the view as it read the document. Doing and redoing must end at the text after the
            // command, undoing at the text before it.
            const bool forward = step != EStep::Undo;
            EXPECT_TRUE(SameText(now, forward ? texts.after : texts.before));
            EXPECT_EQ(history.GetUndoCount(), start.undoCount + (forward ? 1 : -1));
            // The history holds this one command. After an undo it waits on the redo list, and
            // after a do or a redo that list is empty.
            EXPECT_EQ(history.GetRedoCount(), step == EStep::Undo ? 1 : 0);
            EXPECT_TRUE(d.document.IsModified());
            EXPECT_TRUE(d.services->shownErrors.empty()) << "a step made is not told as failed";
            // The step recorded goes back.
            UNDO::CCommandManager& steps = d.document.GetCommandManager();
            // Runs with memory available again. It shows that what the history recorded is
            // complete enough to reverse the step, which the counts alone would not show.
            if (forward)
                steps.Undo(false);
            else
                steps.Redo(false);
            EXPECT_TRUE(SameText(XmlOf(d.document), forward ? texts.before : texts.after));
        }
        // A view that missed the step, or was left midway by the failure, is brought up to date
        // in full at the next hint.
        const bool owed = d.view.lastFailed || d.view.shown != NamesOf(d.document.GetCutList());
        // A selection hint is sent on purpose: it says nothing about the cut list, so if a full
        // hint arrives in its place, it comes from what the document still owed this view.
        d.document.UpdateAllViews(EViewHint::Selection, nullptr);
        if (owed) {
            EXPECT_EQ(d.view.hints.back(), HintNumber(EViewHint::Full));
        }
        // Holds whether or not a refresh was owed: a view that had missed nothing must not have
        // lost its list either.
        EXPECT_EQ(d.view.shown, NamesOf(d.document.GetCutList()));
    }
};

TEST_F(OutOfMemorySweep, EveryAllocationOfEveryStepOfEveryCommand)
{
    for (const CCommandRow& row : Commands()) {
        // Made once for each command and used for all its trials, as the expected texts do not
        // depend on which allocation fails.
        const CTexts texts = Reference(row);
        for (const EStep step : {EStep::Do, EStep::Undo, EStep::Redo}) {
            const std::size_t allocations = AllocationsOf(row, step);
            // With a count of zero the loop below would not run at all, and the step would pass
            // without a single trial.
            ASSERT_GT(allocations, 0U);
            // Allocations are numbered from 1 up to and including the count. A step with 40
            // allocations gives 80 trials, one for each number with memory coming back and one
            // with memory gone.
            for (std::size_t number = 1; number <= allocations; ++number)
                for (const EMemoryAfterFailure after :
                     {EMemoryAfterFailure::ComesBack, EMemoryAfterFailure::Gone}) {
                    SCOPED_TRACE(testing::Message()
                                 << row.name << ", " << NameOf(step) << ", allocation " << number
                                 << " of " << allocations
                                 << (after == EMemoryAfterFailure::Gone ? ", memory gone"
                                                                        : ", memory back"));
                    Trial(row, step, texts, {number, after});
                    // An ASSERT in Trial returns from Trial alone. Stopping here keeps one broken
                    // state from being reported again for every allocation still to come.
                    if (HasFatalFailure()) return;
                }
        }
    }
}

// A view that throws once while it takes a command's hint ends neither the command nor the
// program: the step is made and recorded, nobody is told it failed, and the view is brought up
// to date in full at once.
TEST_F(OutOfMemorySweep, AViewThatThrowsOnceIsBroughtUpToDateInFull)
{
    for (const CCommandRow& row : Commands()) {
        SCOPED_TRACE(row.name);
        CSweepDocument d;
        std::unique_ptr<UNDO::CCommand> command = row.make(d);
        // Armed once the command has been built, and the hints recorded so far are dropped. The
        // first entry in the list is then the hint the view fails on.
        d.view.throwsOnce = true;
        d.view.hints.clear();
        EXPECT_TRUE(d.document.GetCommandManager().DoCommand(std::move(command), false));
        EXPECT_EQ(d.document.GetCommandManager().GetUndoCount(), 1);
        EXPECT_TRUE(d.services->shownErrors.empty());
        // The hint after the one it failed on (a command may send more after it).
        ASSERT_GE(d.view.hints.size(), 2U);
        // The entry at index 0 is the hint that threw, since the view records a hint before it
        // throws. The next one has to be a full refresh, as the view cannot know which part of the
        // change it missed.
        EXPECT_EQ(d.view.hints[1], HintNumber(EViewHint::Full));
        EXPECT_EQ(d.view.shown, NamesOf(d.document.GetCutList()));
    }
}

}  // namespace
