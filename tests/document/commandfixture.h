// The fixture of the structural and line command tests: a document holding one cut of every
// kind at the top level (the shape kinds, a drill cut, open and closed line cuts, a group and a
// combination), each with its own id, and helpers to run commands and read the document's file
// text.
#pragma once

#include "../cuts/shapecutkinds.h"
#include "commands/command.h"
#include "core/xmlmarkup.h"
#include "cuts/combinedcut.h"
#include "cuts/drillcut.h"
#include "cuts/linecut.h"
#include "cuts/textcut.h"
#include "documentfixture.h"
#include "geometry/arc2d.h"
#include "geometry/cubicspline.h"
#include "geometry/line2d.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <initializer_list>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

namespace DOCUMENT_TEST {

inline std::string XmlOf(const CMirvexDoc& document)
{
    std::string markup;
    (void)document.SaveToXml(markup);
    return markup;
}

// The file text read back into a new document and saved again: the same text when the file
// holds everything it names. The caller's document stays the active one throughout, as in a
// program that holds more than one document: the new one must read and write itself.
inline std::string SavedAfterReading(const std::string& text)
{
    CMirvexDoc reopened;
    CXmlMarkup markup;
    EXPECT_TRUE(markup.SetDocument(text));
    const CResultWMessages read = reopened.LoadFromXml(markup);
    EXPECT_TRUE(read.Succeeded()) << testing::PrintToString(read.GetErrors());
    return XmlOf(reopened);
}

// Equal texts, or the first line where they part (whole documents are too long to print).
inline testing::AssertionResult SameText(const std::string& actual, const std::string& expected)
{
    if (actual == expected) return testing::AssertionSuccess();
    std::size_t at = 0;
    while (at < actual.size() && at < expected.size() && actual[at] == expected[at])
        ++at;
    const std::size_t lineStart =
        actual.rfind('\n', at) == std::string::npos ? 0 : actual.rfind('\n', at);
    const std::size_t line =
        static_cast<std::size_t>(
            std::count(actual.begin(), actual.begin() + static_cast<std::ptrdiff_t>(at), '\n')) +
        1;
    return testing::AssertionFailure()
           << "line " << line << ": \"" << actual.substr(lineStart, 120) << "\" instead of \""
           << expected.substr(lineStart, 120) << "\"";
}

// Every cut of the document, members at any depth included, has an id of its own (never 0).
inline testing::AssertionResult IdsAreUnique(const CMirvexDoc& document)
{
    std::vector<int> ids;
    for (const CSharedPointerWContainer& cut : AllCutsOf(document)) {
        const int id = cut->GetCut()->GetGUID();
        if (id == 0)
            return testing::AssertionFailure() << cut->GetCut()->GetName(false) << " has id 0";
        if (std::find(ids.begin(), ids.end(), id) != ids.end())
            return testing::AssertionFailure()
                   << cut->GetCut()->GetName(false) << " has the id " << id << " of another cut";
        ids.push_back(id);
    }
    return testing::AssertionSuccess();
}

// Every text of the document (members at any depth included) is listed among the dependents of
// the path it follows, and every cut lists only cuts that follow it: a text and its path agree,
// so a change of the path lays the text again and a change of the text's path finds it listed.
inline testing::AssertionResult TextPathLinksAgree(const CMirvexDoc& document)
{
    for (const CSharedPointerWContainer& cut : AllCutsOf(document)) {
        const std::string name = cut->GetCut()->GetName(false);
        if (const auto* text = dynamic_cast<const CTextCut*>(cut->GetCut())) {
            const CSharedPointerWContainer path = text->GetPathLink();
            if (!path.IsNull() && !path->GetCut()->HasDependent(cut))
                return testing::AssertionFailure()
                       << "the text " << name << " follows " << path->GetCut()->GetName(false)
                       << ", which does not list it";
        }
        for (const CWeakPointerWContainer& entry : cut->GetCut()->GetDependents()) {
            const CSharedPointerWContainer dependent = entry.Lock();
            if (!dependent.IsNull() && !dependent->GetCut()->DependsOn(cut))
                return testing::AssertionFailure()
                       << name << " lists " << dependent->GetCut()->GetName(false)
                       << ", which does not follow it";
        }
    }
    return testing::AssertionSuccess();
}

// A line cut through the points, named, with an id; closed with SetClosed when asked.
inline CSharedPointerWContainer MakeLine(std::initializer_list<CDPoint2D> points, bool closed,
                                         const std::string& name)
{
    auto line = std::make_unique<CLineCut>();
    const std::vector<CDPoint2D> corners(points);
    for (std::size_t i = 1; i < corners.size(); ++i)
        EXPECT_TRUE(line->AddSegment(CDLine2D(corners[i - 1], corners[i]), false, false));
    if (closed) line->SetClosed(true);
    line->SetName(name);
    line->AssignNewGUID();
    return CSharedPointerWContainer(std::move(line));
}

template <class TKind>
CSharedPointerWContainer MakeShape()
{
    std::unique_ptr<CBaseCut> cut = TKind::MakeDefined();
    cut->AssignNewGUID();
    return CSharedPointerWContainer(std::move(cut));
}

class CCommandTest : public CDocumentTest
{
  protected:
    CCommandTest()
    {
        using namespace shapecutkinds;
        shapes = {MakeShape<CCircleKind>(),      MakeShape<CRegularPolygonKind>(),
                  MakeShape<CRectangleKind>(),   MakeShape<CRoundedRectangleKind>(),
                  MakeShape<COvalKind>(),        MakeShape<CEllipseKind>(),
                  MakeShape<CParallelLineKind>()};
        // Holes of a specified diameter: their polygons are the holes themselves.
        auto drill = std::make_unique<CDrillCut>();
        DrillCutData::COptions options = drill->GetOptions();
        options.UseSpecified = true;
        options.Diameter = 0.75;
        drill->SetOptions(options);
        drill->SetReferencePoint({-3, 4}, false);
        drill->SetName("Holes");
        drill->AssignNewGUID();
        shapes.emplace_back(std::move(drill));
        for (const CSharedPointerWContainer& shape : shapes)
            document.AddCut(shape, -1);

        openLine = MakeLine({{0, 0}, {1, 0}, {1, 1}}, false, "open");
        document.AddCut(openLine, -1);
        segment = MakeLine({{3, 1}, {4, 1}}, false, "segment");
        document.AddCut(segment, -1);
        auto closed = std::make_unique<CLineCut>();
        EXPECT_TRUE(closed->AddSegment(CDLine2D({0, 3}, {2, 3}), false, false));
        EXPECT_TRUE(closed->AddSegment(CDArc2D({2, 3}, {2, 5}, 0.5), false, false));
        EXPECT_TRUE(
            closed->AddSegment(CDCubicSpline({2, 5}, {1, 6}, {0, 6}, {-1, 5}), false, false));
        closed->SetClosed(true);
        closed->SetName("closed");
        closed->SetColor(0x00FF00);
        closed->AssignNewGUID();
        closedLine = CSharedPointerWContainer(std::move(closed));
        document.AddCut(closedLine, -1);

        big = MakeCircle(0, 0, 2, "big");
        small = MakeCircle(0.5, 0, 0.5, "small");
        document.AddCut(big, -1);
        document.AddCut(small, -1);

        m1 = MakeCircle(6, 6, 1, "m1");
        m2 = MakeCircle(8, 6, 1, "m2");
        m3 = MakeCircle(10, 6, 1, "m3");
        group = MakeGroup({m1, m2, m3}, "g");
        document.AddCut(group, -1);

        target = MakeCircle(-5, -5, 2, "target");
        hole = MakeCircle(-5, -5, 1, "hole");
        CCombinedCut::CreateIn(combination, {target}, {hole}, CBooleanOps::OPERATION_SUBTRACT);
        combination->GetCut()->AssignNewGUID();
        document.AddCut(combination, -1);
        document.SetModifiedFlag(false);
    }

    bool Do(std::unique_ptr<UNDO::CCommand> command)
    {
        return document.GetCommandManager().DoCommand(std::move(command), false);
    }
    CCutArray TopLevel() const
    {
        return CCutArray(document.GetCutList().begin(), document.GetCutList().end());
    }
    CSharedPointerWContainer At(int index) const
    {
        return *std::next(document.GetCutList().begin(), index);
    }

    CCutArray shapes;
    CSharedPointerWContainer openLine;
    CSharedPointerWContainer segment;
    CSharedPointerWContainer closedLine;
    CSharedPointerWContainer big;
    CSharedPointerWContainer small;
    CSharedPointerWContainer m1;
    CSharedPointerWContainer m2;
    CSharedPointerWContainer m3;
    CSharedPointerWContainer group;
    CSharedPointerWContainer target;
    CSharedPointerWContainer hole;
    CSharedPointerWContainer combination;
};

}  // namespace DOCUMENT_TEST
