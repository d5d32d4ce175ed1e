// The line cut's XML form: the elements written, round trips, and files that are damaged or
// hostile.
#include "core/stringtable.h"
#include "core/xmlmarkup.h"
#include "cuts/linecut.h"
#include "linecutfixtures.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using namespace LINE_CUT_TEST;

using LineCutXml = CLineCutTest;

// Writes the cut inside a "Root" element and answers the document text.
std::string Write(const CLineCut& cut, CResultWMessages& result)
{
    // WriteXML adds its element at the navigator's current level, so the root is entered first and
    // the cut becomes its child. The outcome goes out through result because the return value is
    // the text.
    CXmlMarkup markup;
    EXPECT_TRUE(markup.AddElement("Root"));
    EXPECT_TRUE(markup.EnterElement());
    result = cut.WriteXML(markup);
    return markup.GetDocument();
}

// Reads a cut the way the document reader does: positioned on the "NewCut" element of the
// "Root", whose "Class" it has read.
CResultWMessages Read(CLineCut& cut, const std::string& text)
{
    // Needs a text with two NewCut elements marked "first" and "second", since the checks around
    // ReadXML look for both. The result is handed back unjudged because many callers expect an
    // error.
    CXmlMarkup markup;
    EXPECT_TRUE(markup.SetDocument(text)) << text;
    EXPECT_TRUE(markup.FindElement("Root") && markup.EnterElement());
    EXPECT_TRUE(markup.FindElement("NewCut")) << text;
    const CResultWMessages result = cut.ReadXML(markup);
    // The reader leaves the navigator on the element it was given, so the next cut can follow.
    EXPECT_EQ(markup.GetAttribute("Marker"), "first") << "navigator moved";
    // FindElement goes on from the current position, so this finds the sibling after the cut just
    // read; from a position left inside the first cut it would not be reached.
    EXPECT_TRUE(markup.FindElement("NewCut"));
    EXPECT_EQ(markup.GetAttribute("Marker"), "second") << "the next element is still found";
    return result;
}

// Builds a closed contour with lines, arcs and splines in it. Three segments run from (0, 0)
// through (1, 0) and (2, 1) to (0.1, 0.1); closing then bridges the rest back to (0, 0) with a
// fourth, which the tests below expect to be another CDCubicSpline and not a line.
std::unique_ptr<CLineCut> LineArcSpline()
{
    auto cut = std::make_unique<CLineCut>();
    EXPECT_TRUE(cut->AddSegment(CDLine2D({0, 0}, {1, 0}), false, false));
    EXPECT_TRUE(cut->AddSegment(CDArc2D({1, 0}, {2, 1}, -0.3), false, false));
    EXPECT_TRUE(cut->AddSegment(
        CDCubicSpline({2, 1}, {2, 2}, {1.0 / 3.0, 2}, {0.1, 0.1}, true, false), false, true));
    cut->SetClosed(true);
    return cut;
}

TEST_F(LineCutXml, WritesItsElementsInOrder)
{
    const auto cut = LineArcSpline();
    ASSERT_EQ(cut->GetSegmentCount(), 4);
    CResultWMessages result;
    const std::string text = Write(*cut, result);
    EXPECT_EQ(result.GetState(), CResult::OK);

    CXmlMarkup markup;
    ASSERT_TRUE(markup.SetDocument(text));
    ASSERT_TRUE(markup.FindElement("Root") && markup.EnterElement());
    ASSERT_TRUE(markup.FindElement("NewCut")) << text;
    EXPECT_EQ(markup.GetAttribute("Class"), "CLineCut");
    ASSERT_TRUE(markup.EnterElement());
    ASSERT_TRUE(markup.FindElement("CLineCutData")) << text;
    EXPECT_EQ(markup.GetAttribute("Version"), "1");
    // Closed, then ContourData, then the base element.
    ASSERT_TRUE(markup.FindChildElement("Closed"));
    EXPECT_EQ(markup.GetChildText(), "1");
    ASSERT_TRUE(markup.FindChildElement("ContourData")) << text;
    EXPECT_EQ(markup.GetChildAttribute("Count"), "4");
    EXPECT_TRUE(markup.FindChildElement("CBaseCutData")) << text;

    ASSERT_TRUE(markup.EnterElement());
    // The child found last is CBaseCutData, which stands after ContourData, so the search has to
    // start again at the first child.
    markup.ResetMainPosition();
    ASSERT_TRUE(markup.FindElement("ContourData") && markup.EnterElement());
    const std::vector<std::pair<std::string, std::string>> expected{
        {"CDLine2D", "CDLine2DData"},
        {"CDArc2D", "CDArc2DData"},
        {"CDCubicSpline", "CDCubicSplineData"},
        {"CDCubicSpline", "CDCubicSplineData"}};
    // FindElement moves one Segment further on each pass, so the list checks the order as well as
    // the kinds. The element inside is named after the class with Data appended.
    for (const auto& [className, element] : expected) {
        SCOPED_TRACE(className);
        ASSERT_TRUE(markup.FindElement("Segment"));
        EXPECT_EQ(markup.GetAttribute("Class"), className);
        EXPECT_TRUE(markup.FindChildElement(element));
    }
    EXPECT_FALSE(markup.FindElement());
}

TEST_F(LineCutXml, ClosedContourOfEveryKindReadsBack)
{
    const auto cut = LineArcSpline();
    // The ampersand and angle brackets would break the document unless they are escaped on writing
    // and restored on reading.
    cut->SetName("Outline & <Hole>");
    cut->SetColor(0x123456);
    cut->SetLayer(4);
    cut->SetFilled(true);
    CResultWMessages written;
    std::string text = Write(*cut, written);
    ASSERT_EQ(written.GetState(), CResult::OK);
    // A marker on the element and a second cut after it, to check where the reader leaves off.
    text.replace(text.find("<NewCut "), 8, "<NewCut Marker=\"first\" ");
    // The 7 is the length of the closing Root tag. The second cut goes in before it, which makes
    // it a sibling of the first.
    text.replace(text.find("</Root>"), 7, "<NewCut Marker=\"second\"/></Root>");

    CLineCut read;
    const CResultWMessages result = Read(read, text);
    EXPECT_EQ(result.GetState(), CResult::OK) << text;
    EXPECT_FALSE(result.HasMessages());
    EXPECT_TRUE(read.IsClosed());
    EXPECT_TRUE(read.IsFilled());
    EXPECT_EQ(read.GetName(false), "Outline & <Hole>");
    EXPECT_EQ(read.GetColor(), 0x123456);
    EXPECT_EQ(read.GetLayer(), 4);
    // An ASSERT, because the loop below moves the iterator original along with the segments read;
    // with more segments read than written it would run past the end.
    ASSERT_EQ(read.GetSegmentCount(), cut->GetSegmentCount());
    auto original = cut->GetSegments().begin();
    for (const auto& segment : read.GetSegments()) {
        EXPECT_TRUE(segment->IsEqual(**original)) << segment->GetClassName();
        // The smoothness of splines is compared on its own, at indices 0 and 3. The cast to a
        // reference throws std::bad_cast if the saved segment is of another kind.
        if (const auto* spline = dynamic_cast<const CDCubicSpline*>(segment.get())) {
            const auto& saved = dynamic_cast<const CDCubicSpline&>(**original);
            EXPECT_EQ(spline->IsSmoothAt(0), saved.IsSmoothAt(0));
            EXPECT_EQ(spline->IsSmoothAt(3), saved.IsSmoothAt(3));
        }
        ++original;
    }

    // Which segment closing added is not part of the file: opening the read contour keeps all.
    read.SetClosed(false);
    EXPECT_EQ(read.GetSegmentCount(), 4);
}

// A cut without segments is a valid state and not damage: both writing and reading it give OK.
TEST_F(LineCutXml, OpenEmptyCutReadsBack)
{
    CLineCut cut;
    CResultWMessages written;
    std::string text = Write(cut, written);
    ASSERT_EQ(written.GetState(), CResult::OK);
    text.replace(text.find("<NewCut "), 8, "<NewCut Marker=\"first\" ");
    text.replace(text.find("</Root>"), 7, "<NewCut Marker=\"second\"/></Root>");
    CLineCut read;
    EXPECT_EQ(Read(read, text).GetState(), CResult::OK);
    EXPECT_FALSE(read.IsClosed());
    EXPECT_EQ(read.GetSegmentCount(), 0);
}

// ---- damaged and hostile files -----------------------------------------------------------------

std::string Point(double x, double y)
{
    // std::to_string prints six decimals, so 1.0005 is written as 1.000500 and survives, while an
    // offset finer than a millionth would be rounded away.
    return "<CDPoint2DData Version=\"1\"><X>" + std::to_string(x) + "</X><Y>" + std::to_string(y) +
           "</Y></CDPoint2DData>";
}

// The data inside is that of a line whatever className says. That lets a case name a class that is
// unknown, or that is no segment kind, while the rest of the element stays correct.
std::string LineSegment(double x0, double y0, double x1, double y1,
                        const std::string& className = "CDLine2D")
{
    return "<Segment Class=\"" + className + "\"><CDLine2DData Version=\"1\"><Start>" +
           Point(x0, y0) + "</Start><End>" + Point(x1, y1) + "</End></CDLine2DData></Segment>";
}

// An arc whose flattening would take millions of points.
const std::string kHugeArc =
    "<Segment Class=\"CDArc2D\"><CDArc2DData Version=\"1\"><Mag>-5214749999</Mag><Start>" +
    Point(1, 0) + "</Start><End>" + Point(2, 18888888888) + "</End></CDArc2DData></Segment>";

// The name "Read" is the signal the cases below look for: a cut that still has the name "Line" of
// a newly constructed CLineCut was left without its base data.
const std::string kBase = "<CBaseCutData Version=\"1\"><Color>-1</Color><Name>Read</Name>"
                          "<GUID>0</GUID><Layer>2</Layer></CBaseCutData>";

// A document with one line cut whose data element holds body, followed by a second cut.
std::string Document(const std::string& data)
{
    return "<Root><NewCut Marker=\"first\" Class=\"CLineCut\">" + data +
           "</NewCut><NewCut Marker=\"second\"/></Root>";
}

// The parts are joined unchecked in the order the writer uses, so a case can damage or leave out
// one and keep the others intact.
std::string CutData(const std::string& closed, const std::string& contour,
                    const std::string& base = kBase)
{
    return "<CLineCutData Version=\"1\">" + closed + contour + base + "</CLineCutData>";
}

struct CHostileCase
{
    // Becomes the last part of the test's name, so it must be unique in the list and made of
    // letters, digits and underscores; GoogleTest refuses other names.
    std::string name;
    std::string document;
    int state;
    int segments;  // segments kept
    bool closed;
    // A wrong Count or a gap between readable segments is an error too, yet those cases expect
    // "Read". A segment that cannot be read, or a missing Closed or ContourData, leaves the name
    // "Line".
    std::string nameAfter;  // the name after reading (the base is read only without errors)
};

class LineCutXmlRead : public testing::TestWithParam<CHostileCase>
{
  protected:
    CScopedTestServices m_services;
};

// Segments after an unreadable one are not taken: in UnknownSegmentClass two lines are kept, the
// third segment stops the reading, and the sound fourth one is dropped with it.
TEST_P(LineCutXmlRead, NeverKeepsABrokenSegmentOrAClosedEmptyContour)
{
    const CHostileCase& c = GetParam();
    CLineCut cut;
    const CResultWMessages result = Read(cut, c.document);
    EXPECT_EQ(result.GetState(), c.state);
    EXPECT_EQ(cut.GetSegmentCount(), c.segments);
    EXPECT_EQ(cut.IsClosed(), c.closed);
    EXPECT_EQ(cut.GetName(false), c.nameAfter);
    ExpectConnected(cut);
    // Whatever was read is a usable cut.
    static_cast<void>(cut.IsOutlineEmpty());
    // The results are discarded; what counts is that the calls return. In HugeArc only the line is
    // kept, so no arc of that size is left to flatten here.
    static_cast<void>(cut.HitTest({0.5, 0}));
}

// The chain ends at (1, 1) and does not return to its start. Read with a non-zero Closed it still
// counts two segments, whereas SetClosed(true) in LineArcSpline adds one.
const std::string kTwoLines = LineSegment(0, 0, 1, 0) + LineSegment(1, 0, 1, 1);

// Gap cases count the joining lines. GapBetweenSegments has two lines, one ending at (1, 0) and
// the next starting at (1, 1): a third is put between them, hence 3. GapBeforeABrokenSegment keeps
// (0, 0) to (1, 0) and (2, 0) to (3, 0) with one line between, also 3, and drops the broken last
// one. In JointWithinTheMergeTolerance the ends differ by 0.0005, which is no gap: the result is
// OK with 2 segments. The lambda at the end turns the name field into the test's name.
INSTANTIATE_TEST_SUITE_P(
    Files, LineCutXmlRead,
    testing::Values(
        CHostileCase{"Complete",
                     Document(CutData("<Closed>0</Closed>",
                                      "<ContourData Count=\"2\">" + kTwoLines + "</ContourData>")),
                     CResult::OK, 2, false, "Read"},
        // A count that differs from the segments present is an error; the count sizes nothing
        // and every segment present is kept.
        CHostileCase{"CountTooLarge",
                     Document(CutData("<Closed>0</Closed>", "<ContourData Count=\"2147483647\">" +
                                                                kTwoLines + "</ContourData>")),
                     CResult::Error, 2, false, "Read"},
        CHostileCase{"CountTooSmall",
                     Document(CutData("<Closed>0</Closed>",
                                      "<ContourData Count=\"1\">" + kTwoLines + "</ContourData>")),
                     CResult::Error, 2, false, "Read"},
        CHostileCase{"NegativeCount",
                     Document(CutData("<Closed>0</Closed>",
                                      "<ContourData Count=\"-1\">" + kTwoLines + "</ContourData>")),
                     CResult::Error, 2, false, "Read"},
        CHostileCase{"CountThatIsNoNumber",
                     Document(CutData("<Closed>0</Closed>", "<ContourData Count=\"abc\">" +
                                                                kTwoLines + "</ContourData>")),
                     CResult::Error, 2, false, "Read"},
        CHostileCase{
            "MissingCount",
            Document(CutData("<Closed>0</Closed>", "<ContourData>" + kTwoLines + "</ContourData>")),
            CResult::Error, 2, false, "Read"},
        CHostileCase{"ClosedWithoutSegmentsIsOpen",
                     Document(CutData("<Closed>1</Closed>", "<ContourData Count=\"0\"/>")),
                     CResult::OK, 0, false, "Read"},
        CHostileCase{"ClosedWithoutTheAnnouncedSegments",
                     Document(CutData("<Closed>1</Closed>", "<ContourData Count=\"3\"/>")),
                     CResult::Error, 0, false, "Read"},
        // A gap in the chain is an error; the segments on both sides are kept, joined by a line.
        CHostileCase{"GapBetweenSegments",
                     Document(CutData("<Closed>1</Closed>",
                                      "<ContourData Count=\"2\">" + LineSegment(0, 0, 1, 0) +
                                          LineSegment(1, 1, 0, 0) + "</ContourData>")),
                     CResult::Error, 3, true, "Read"},
        CHostileCase{"GapBeforeABrokenSegment",
                     Document(CutData("<Closed>0</Closed>",
                                      "<ContourData Count=\"3\">" + LineSegment(0, 0, 1, 0) +
                                          LineSegment(2, 0, 3, 0) + LineSegment(3, 0, 4, 0, "") +
                                          "</ContourData>")),
                     CResult::Error, 3, false, "Line"},
        // Ends this close are one point: the later segment starts where the earlier one ends.
        CHostileCase{"JointWithinTheMergeTolerance",
                     Document(CutData("<Closed>0</Closed>",
                                      "<ContourData Count=\"2\">" + LineSegment(0, 0, 1, 0) +
                                          LineSegment(1.0005, 0, 1, 1) + "</ContourData>")),
                     CResult::OK, 2, false, "Read"},
        CHostileCase{"ClosedAsAnyNonZeroNumber",
                     Document(CutData("<Closed>-4</Closed>",
                                      "<ContourData Count=\"2\">" + kTwoLines + "</ContourData>")),
                     CResult::OK, 2, true, "Read"},
        CHostileCase{
            "UnknownSegmentClass",
            Document(CutData("<Closed>1</Closed>", "<ContourData Count=\"3\">" + kTwoLines +
                                                       LineSegment(1, 1, 0, 0, "CDSpiral") +
                                                       LineSegment(0, 0, 5, 5) + "</ContourData>")),
            CResult::Error, 2, true, "Line"},
        CHostileCase{"EmptySegmentClass",
                     Document(CutData("<Closed>0</Closed>", "<ContourData Count=\"2\">" +
                                                                LineSegment(0, 0, 1, 0, "") +
                                                                "</ContourData>")),
                     CResult::Error, 0, false, "Line"},
        CHostileCase{"SegmentClassOfAnotherKind",
                     Document(CutData("<Closed>0</Closed>",
                                      "<ContourData Count=\"1\">" +
                                          LineSegment(0, 0, 1, 0, "CLineCut") + "</ContourData>")),
                     CResult::Error, 0, false, "Line"},
        CHostileCase{"PathThatIsNoSegmentKind",
                     Document(CutData("<Closed>0</Closed>",
                                      "<ContourData Count=\"1\">" +
                                          LineSegment(0, 0, 1, 0, "CDPath2D") + "</ContourData>")),
                     CResult::Error, 0, false, "Line"},
        CHostileCase{
            "SegmentWithoutItsElement",
            Document(CutData("<Closed>0</Closed>", "<ContourData>" + LineSegment(0, 0, 1, 0) +
                                                       "<Segment Class=\"CDArc2D\"></Segment>" +
                                                       LineSegment(1, 0, 2, 0) + "</ContourData>")),
            CResult::Error, 1, false, "Line"},
        CHostileCase{"SegmentWithAnUnreadablePoint",
                     Document(CutData(
                         "<Closed>0</Closed>",
                         "<ContourData>" + LineSegment(0, 0, 1, 0) +
                             "<Segment Class=\"CDLine2D\"><CDLine2DData><Start>" + Point(1, 0) +
                             "</Start><End><CDPoint2DData><X>nan</X><Y>1e999</Y></CDPoint2DData>"
                             "</End></CDLine2DData></Segment></ContourData>")),
                     CResult::Error, 1, false, "Line"},
        CHostileCase{"HugeArc",
                     Document(CutData("<Closed>1</Closed>", "<ContourData Count=\"2\">" +
                                                                LineSegment(0, 1, 1, 0) + kHugeArc +
                                                                "</ContourData>")),
                     CResult::Error, 1, true, "Line"},
        CHostileCase{"MissingClosed",
                     Document(CutData("", "<ContourData>" + kTwoLines + "</ContourData>")),
                     CResult::Error, 0, false, "Line"},
        CHostileCase{"MissingContour", Document(CutData("<Closed>1</Closed>", "")), CResult::Error,
                     0, false, "Line"},
        CHostileCase{"MissingData", Document("<Other/>"), CResult::Error, 0, false, "Line"},
        CHostileCase{
            "MissingBase",
            Document(CutData("<Closed>0</Closed>",
                             "<ContourData Count=\"2\">" + kTwoLines + "</ContourData>", "")),
            CResult::Error, 2, false, "Line"}),
    [](const testing::TestParamInfo<CHostileCase>& testCase) { return testCase.param.name; });

// A closed contour whose arc was deleted from the file: the count no longer matches and the
// chain has a gap. The reader says so and never keeps a closed contour with a gap: the segments
// on both sides stay as saved and a straight line joins them.
TEST_F(LineCutXml, ContourWithADeletedSegmentIsAnErrorWithoutAGap)
{
    // SetClosed adds the fourth segment, from (0.1, 3.3) back to (0, 0). With the arc cut out of
    // the text, Count still says 4 for three segments and the stretch from (4.25, 0) to (4.25, 3)
    // is open.
    CLineCut cut;
    cut.SetName("Bracket");
    ASSERT_TRUE(cut.AddSegment(CDLine2D({0, 0}, {4.25, 0}), false, false));
    ASSERT_TRUE(cut.AddSegment(CDArc2D({4.25, 0}, {4.25, 3}, 0.75), false, false));
    ASSERT_TRUE(cut.AddSegment(CDCubicSpline({4.25, 3}, {3, 3.5}, {1, 3.5}, {0.1, 3.3}, true, true),
                               false, false));
    cut.SetClosed(true);
    ASSERT_EQ(cut.GetSegmentCount(), 4);
    CResultWMessages written;
    std::string text = Write(cut, written);
    ASSERT_EQ(written.GetState(), CResult::OK);

    const std::size_t arc = text.find("<Segment Class=\"CDArc2D\"");
    ASSERT_NE(arc, std::string::npos) << text;
    // Searched from the arc's start, since the first closing tag in the text belongs to the line
    // before it.
    const std::size_t arcEnd = text.find("</Segment>", arc);
    ASSERT_NE(arcEnd, std::string::npos);
    // The length includes the arc's closing tag, so the document stays well formed. The checks
    // above must come first: erase throws when the position is std::string::npos.
    text.erase(arc, arcEnd + std::string("</Segment>").size() - arc);
    text.replace(text.find("<NewCut "), 8, "<NewCut Marker=\"first\" ");
    text.replace(text.find("</Root>"), 7, "<NewCut Marker=\"second\"/></Root>");

    CLineCut read;
    const CResultWMessages result = Read(read, text);
    EXPECT_EQ(result.GetState(), CResult::Error) << text;
    // The whole list is compared, so the order of the messages is fixed too. Segments are numbered
    // from 1 as they stand in the file: the spline, third before the deletion, is now segment 2.
    EXPECT_EQ(result.GetErrors(),
              (std::vector<std::string>{
                  GetResourceString(482) + ": CLineCutData",
                  "CLineCutData ContourData: segment 2 does not start where segment 1 ends."}));
    EXPECT_TRUE(read.IsClosed());
    EXPECT_EQ(read.GetName(false), "Bracket") << "the rest of the cut is still read";
    ExpectConnected(read);
    // Four records from three segments in the file: the second is the straight line in the arc's
    // place, and the splines keep the end points they were saved with.
    ExpectRecords(read, {{'L', {0, 0}, {4.25, 0}},
                         {'L', {4.25, 0}, {4.25, 3}},
                         {'S', {4.25, 3}, {0.1, 3.3}},
                         {'S', {0.1, 3.3}, {0, 0}}});
}

// A contour damaged at every segment is joined in full, but only the first gaps are named: the
// rest are counted, so the user's list of messages stays readable.
TEST_F(LineCutXml, ManyGapsAreJoinedAndCountedBeyondTheNamedOnes)
{
    // Line i runs from x = 2i to 2i + 1, so the first two cover 0 to 1 and 2 to 3 with a gap of 1
    // between them. 25 lines leave 24 gaps. Count matches the segments present, which keeps the
    // count error out of the message list.
    constexpr int kSegments = 25;
    std::string contour = "<ContourData Count=\"" + std::to_string(kSegments) + "\">";
    for (int i = 0; i < kSegments; ++i)
        contour += LineSegment(2 * i, 0, 2 * i + 1, 0);
    contour += "</ContourData>";
    CLineCut cut;
    const CResultWMessages result = Read(cut, Document(CutData("<Closed>0</Closed>", contour)));
    EXPECT_EQ(result.GetState(), CResult::Error);
    const std::vector<std::string>& errors = result.GetErrors();
    // One message for each named gap and one for the rest. The texts below are fixed for a limit
    // of 10, which leaves 24 - 10 = 14 gaps to count, so another MAX_NAMED_GAPS needs other texts
    // here.
    ASSERT_EQ(errors.size(), std::size_t{CLineCut::MAX_NAMED_GAPS} + 1);
    EXPECT_EQ(errors.front(),
              "CLineCutData ContourData: segment 2 does not start where segment 1 ends.");
    EXPECT_EQ(errors[CLineCut::MAX_NAMED_GAPS - 1],
              "CLineCutData ContourData: segment 11 does not start where segment 10 ends.");
    EXPECT_EQ(errors.back(),
              "CLineCutData ContourData: 14 more segments do not start where the segment before "
              "ends.");
    EXPECT_EQ(cut.GetSegmentCount(), 2 * kSegments - 1) << "a line in every gap";
    ExpectConnected(cut);
}

// Each line starts where the one before ends, so a long contour gives neither a gap nor an error.
TEST_F(LineCutXml, ManySegmentsAreReadOneByOne)
{
    std::string contour = "<ContourData Count=\"2000\">";
    for (int i = 0; i < 2000; ++i)
        contour += LineSegment(i, 0, i + 1, 0);
    contour += "</ContourData>";
    CLineCut cut;
    EXPECT_EQ(Read(cut, Document(CutData("<Closed>0</Closed>", contour))).GetState(), CResult::OK);
    EXPECT_EQ(cut.GetSegmentCount(), 2000);
}

}  // namespace
