// The fixture of the whole-cut command tests (moves, turns, reflections, alignments, machining
// settings, point edits and shape geometry): a document holding a cut of every kind those
// commands treat differently (shapes, a line cut, parallel lines, a group, a drill hole), with
// boxes that are easy to check. The tests compare the document's file text (commandfixture.h),
// which shows every stored detail of the cuts at once.
#pragma once

#include "commandfixture.h"
#include "cuts/drillcut.h"
#include "cuts/linecutfixtures.h"
#include "cuts/parallellinecut.h"
#include "cuts/rectanglecut.h"
#include "cuts/regularpolygoncut.h"
#include "cuts/roundedrectanglecut.h"
#include "documentfixture.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>

namespace DOCUMENT_TEST {

// The cut in a container of its own, named and with an id of the active document.
inline CSharedPointerWContainer Adopt(std::unique_ptr<CBaseCut> cut, const std::string& name)
{
    cut->SetName(name);
    cut->AssignNewGUID();
    return CSharedPointerWContainer(std::move(cut));
}

inline CSharedPointerWContainer MakeRectangle(const CDPoint2D& centre, double width, double height,
                                              const std::string& name)
{
    auto rectangle = std::make_unique<CRectangleCut>();
    rectangle->SetCenter(centre);
    rectangle->SetWidth(width);
    rectangle->SetHeight(height);
    return Adopt(std::move(rectangle), name);
}

// Public, so that the tables of cases can make their commands from a fixture reference.
class CMixedCutsTest : public CDocumentTest
{
  public:
    using CDocumentTest::document;

    CMixedCutsTest() { Build(); }

    // Empties the document and adds, in this order (boxes as x range by y range):
    // rectangle [-1, 1] by [-1, 1], machined with holding tabs; line, a closed contour [3, 7] by
    // [2, 3]; group of groupA
    // [-6, -4] by [-5, -3] and groupB [-3, -1] by [-4.5, -3.5]; lines, five horizontal parallel
    // lines [-1, 1] by [4.5, 5.5]; circle [4, 6] by [-6, -4]; a regular hexagon about (-4, 4);
    // a rounded rectangle about (5, 5); a plunged drill hole at (8, 0); then a rectangle and a
    // circle not laid out yet.
    void Build()
    {
        document.ResetContents();
        document.SetPart(MakePart(20.0, 16.0));
        rectangle = MakeRectangle({0, 0}, 2, 2, "rectangle");
        rectangle->GetCut()->GetToolPathConfig().SetUseTabs(true, true);
        line = Adopt(LINE_CUT_TEST::MakePolyline({{3, 2}, {7, 2}, {7, 3}, {3, 3}}, true), "line");
        groupA = MakeRectangle({-5, -4}, 2, 2, "a");
        groupB = MakeRectangle({-2, -4}, 2, 1, "b");
        group = MakeGroup({groupA, groupB}, "group");
        auto parallel = std::make_unique<CParallelLineCut>();
        parallel->SetCenter({0, 5});
        parallel->SetWidth(2);
        parallel->SetHeight(1);
        lines = Adopt(std::move(parallel), "lines");
        circle = MakeCircle(5, -5, 1, "circle");
        auto hexagon = std::make_unique<CRegularPolygonCut>();
        hexagon->SetCenter({-4, 4});
        hexagon->SetRadius(1);
        hexagon->SetSides(6);
        polygon = Adopt(std::move(hexagon), "polygon");
        auto round = std::make_unique<CRoundedRectangleCut>();
        round->SetCenter({5, 5});
        round->SetWidth(2);
        round->SetHeight(1);
        round->SetRounding(0.25);
        rounded = Adopt(std::move(round), "rounded");
        auto hole = std::make_unique<CDrillCut>();
        hole->SetReferencePoint({8, 0}, false);
        drill = Adopt(std::move(hole), "drill");
        newRectangle = Adopt(std::make_unique<CRectangleCut>(), "new rectangle");
        newCircle = Adopt(std::make_unique<CCircleCut>(), "new circle");
        for (const CSharedPointerWContainer& cut : {rectangle, line, group, lines, circle, polygon,
                                                    rounded, drill, newRectangle, newCircle})
            document.AddCut(cut, -1);
        document.SetModifiedFlag(false);
        view.hints.clear();
        view.cutCounts.clear();
    }

    bool Do(std::unique_ptr<UNDO::CCommand> command, bool silent = false)
    {
        return document.GetCommandManager().DoCommand(std::move(command), silent);
    }

    CSharedPointerWContainer rectangle;
    CSharedPointerWContainer line;
    CSharedPointerWContainer groupA;
    CSharedPointerWContainer groupB;
    CSharedPointerWContainer group;
    CSharedPointerWContainer lines;
    CSharedPointerWContainer circle;
    CSharedPointerWContainer polygon;
    CSharedPointerWContainer rounded;
    CSharedPointerWContainer drill;
    CSharedPointerWContainer newRectangle;
    CSharedPointerWContainer newCircle;
};

}  // namespace DOCUMENT_TEST
