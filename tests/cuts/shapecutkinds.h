// The shape cut kinds as the typed tests of the shared shape-cut behaviour see them: for each kind
// its names and numbers, the cut of its golden file (tests/data/cuts/<kind>.xml) and what the
// shared scenarios expect of it where the kinds differ. ShapeCutKinds lists them all.
#pragma once

#include "cuts/circlecut.h"
#include "cuts/ellipsecut.h"
#include "cuts/ovalcut.h"
#include "cuts/parallellinecut.h"
#include "cuts/rectanglecut.h"
#include "cuts/regularpolygoncut.h"
#include "cuts/roundedrectanglecut.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace shapecutkinds {

using CReplacements = std::vector<std::pair<std::string, std::string>>;

// What every kind gives; a kind repeats only what differs.
struct CKindDefaults
{
    // Nothing here is virtual: a kind changes a value by declaring the same name again, which
    // hides this one. A test therefore has to ask the concrete kind, as in TKind::kCanBeFilled;
    // asked through CKindDefaults it would get the shared value.
    static constexpr bool kCanBeFilled = true;
    // Whether a centre near the kind's sentinel means no centre (the oval holds its own flag).
    static constexpr bool kSentinelIsUndefined = true;
    // Whether the geometry is a rotated frame (CFrameCut).
    static constexpr bool kIsFrame = true;
    // Whether clearing the layout leaves the rotation as it is.
    static constexpr bool kClearKeepsRotation = false;
    // Draw calls of the preview of a defined cut.
    static constexpr std::size_t kPreviewCalls = 1;
    // The clicks of a click-by-click definition, first and second.
    static CDPoint2D FirstClick() { return {1, 1}; }
    // Four to the right of the first click and two above it, so a frame kind gets a width of 4 and
    // a height of 2, and a round kind a radius of sqrt(16 + 4) = sqrt(20).
    static CDPoint2D SecondClick() { return {5, 3}; }
    // The box of a layout too small to define the cut (from the origin).
    static CDPoint2D SmallBoxCorner() { return {0.03, 0.03}; }
};

// A frame kind after the clicks (1, 1), (5, 3): the box of the two, its upper-right corner
// taken back first.
struct CFrameKind : CKindDefaults
{
    // For these clicks the upper-right corner of the box is the second click itself. Clicks in
    // another order of corners would need another point here.
    static CDPoint2D SecondClickTakenBack() { return {5, 3}; }
    // The parameter is the common frame class, so the Cut of every kind derived from here has to
    // be a CFrameCut.
    static void ExpectClicked(const CFrameCut& cut)
    {
        // The middle of the clicks: (1 + 5) / 2 = 3 and (1 + 3) / 2 = 2. These numbers and the
        // sizes below are exact in binary, which is why plain equality is enough.
        EXPECT_EQ(cut.GetCenter(), CDPoint2D(3, 2));
        EXPECT_EQ(cut.GetWidth(), 4.0);
        EXPECT_EQ(cut.GetHeight(), 2.0);
    }
};

// A round kind after the clicks (1, 1), (5, 3): centred on the first, through the second; the
// point taken back lies on the x axis through the centre.
struct CRoundKind : CKindDefaults
{
    static constexpr bool kIsFrame = false;
    // About (5.472, 1). It keeps the distance of the second click from the centre but not its
    // direction, so it differs from SecondClick().
    static CDPoint2D SecondClickTakenBack() { return {1.0 + std::sqrt(20.0), 1}; }
    // A template, so that it accepts each round cut class by its GetCenter and GetRadius alone.
    template <class TCut>
    static void ExpectClicked(const TCut& cut)
    {
        EXPECT_EQ(cut.GetCenter(), CDPoint2D(1, 1));
        // The radius comes from a square root that is not exact in binary, so a few units in the
        // last place are allowed, unlike for the centre.
        EXPECT_DOUBLE_EQ(cut.GetRadius(), std::sqrt(20.0));
    }
};

// The golden radius 0.75 recurs in kSizeText, MakeDefined and ExtremeReplacements, and
// kVanishingInward is chosen from it. A change to one needs the others and the golden file changed
// with it.
struct CCircleKind : CRoundKind
{
    using Cut = CCircleCut;
    static constexpr const char* kGoldenFile = "circlecut.xml";
    static constexpr const char* kDefaultName = "Circle";
    static constexpr int kHelpTopic = 362;
    static constexpr double kSentinel = CCircleCut::SENTINEL;
    static constexpr const char* kShapeElement = "Circle";
    static constexpr const char* kPrimitiveTag = "CDCircleData";
    static constexpr int kConvertedSegments = 4;
    // The size the file tests break, as the golden file holds it.
    static constexpr const char* kSizeElement = "Radius";
    // Compared as text, so it has to be spelled the way the file spells the number.
    static constexpr const char* kSizeText = "0.75";
    // Has to read the same quantity that kSizeElement names, or the file tests would break one
    // size and check another.
    static double SizeOf(const Cut& cut) { return cut.GetRadius(); }
    // An inward offset of the golden cut that leaves nothing.
    static constexpr double kVanishingInward = 0.745;
    // Narrow in x only, 0.01 by 5: one side that is too short has to be enough to leave the circle
    // undefined, however long the other is.
    static CDPoint2D SmallBoxCorner() { return {0.01, 5}; }

    // Returns a new cut that the caller owns. Its numbers are exact in binary, so writing and
    // reading them brings in no rounding.
    static std::unique_ptr<Cut> MakeDefined()
    {
        auto circle = std::make_unique<Cut>();
        circle->SetCenter({1.25, -2.5});
        circle->SetRadius(0.75);
        circle->SetName("Hole");
        circle->SetFilled(true);
        return circle;
    }
    // Pairs of a piece of the golden text and the text that takes its place; the first has to
    // match letter for letter. The size also becomes the centre's x with a minus put before it, so
    // it must come without a sign: 1e300 gives a radius of 1e300 and an x of -1e300.
    static CReplacements ExtremeReplacements(const std::string& size)
    {
        return {{"<Radius>0.75</Radius>", "<Radius>" + size + "</Radius>"},
                {"<X>1.25</X>", "<X>-" + size + "</X>"}};
    }
};

// The number of sides affects several values here: kConvertedSegments and kVanishingInward both
// fit the seven sides set in MakeDefined and have to be worked out again if that changes.
struct CRegularPolygonKind : CRoundKind
{
    using Cut = CRegularPolygonCut;
    static constexpr const char* kGoldenFile = "regularpolygoncut.xml";
    static constexpr const char* kDefaultName = "Polygon";
    static constexpr int kHelpTopic = 376;
    static constexpr double kSentinel = CRegularPolygonCut::SENTINEL;
    static constexpr const char* kShapeElement = "Polygon";
    static constexpr const char* kPrimitiveTag = "CDRegularPolygonData";
    // Seven sides and seven rounded corners make 14.
    static constexpr int kConvertedSegments = 14;
    static constexpr const char* kSizeElement = "Radius";
    static constexpr const char* kSizeText = "1.5";
    static double SizeOf(const Cut& cut) { return cut.GetRadius(); }
    // Just under 1.5 * cos(pi / 7), about 1.351, which is the distance from the centre to a side
    // when the corners lie at 1.5. The sides meet before an offset as large as the radius.
    static constexpr double kVanishingInward = 1.35;

    static std::unique_ptr<Cut> MakeDefined()
    {
        auto polygon = std::make_unique<Cut>();
        polygon->SetSides(7);
        polygon->SetCenter({0.5, -1});
        polygon->SetRadius(1.5);
        polygon->SetCornerRadius(0.25);
        polygon->SetRotation(0.125);
        polygon->SetName("Star");
        return polygon;
    }
    // Besides the size, the corner radius shrinks to 0.001 and the sides rise to 50, so a huge
    // polygon meets tiny corners and many sides at once.
    static CReplacements ExtremeReplacements(const std::string& size)
    {
        return {{"<Radius>1.5</Radius>", "<Radius>" + size + "</Radius>"},
                {"<CornerRadius>0.25</CornerRadius>", "<CornerRadius>1e-3</CornerRadius>"},
                {"<Sides>7</Sides>", "<Sides>50</Sides>"}};
    }
};

struct CRectangleKind : CFrameKind
{
    using Cut = CRectangleCut;
    static constexpr const char* kGoldenFile = "rectanglecut.xml";
    static constexpr const char* kDefaultName = "Rectangle";
    static constexpr int kHelpTopic = 375;
    static constexpr double kSentinel = CRectangleCut::SENTINEL;
    static constexpr const char* kShapeElement = "Rectangle";
    static constexpr const char* kPrimitiveTag = "CDRectData";
    static constexpr int kConvertedSegments = 4;
    static constexpr const char* kSizeElement = "Width";
    static constexpr const char* kSizeText = "3.25";
    static double SizeOf(const Cut& cut) { return cut.GetWidth(); }
    // Half of the height 0.5, the shorter side: moved inward by 0.25, the two long sides fall on
    // each other.
    static constexpr double kVanishingInward = 0.25;

    static std::unique_ptr<Cut> MakeDefined()
    {
        auto rectangle = std::make_unique<Cut>();
        rectangle->SetCenter({1.5, -2});
        rectangle->SetWidth(3.25);
        rectangle->SetHeight(0.5);
        rectangle->SetRotation(0.75);
        rectangle->SetName("Lid");
        rectangle->SetFilled(true);
        return rectangle;
    }
    // Only the width grows while the height stays 0.5, giving an extremely long strip. The
    // rotation of 1e300 is finite, but neighbouring doubles there lie far more than a full turn
    // apart.
    static CReplacements ExtremeReplacements(const std::string& size)
    {
        return {{"<Width>3.25</Width>", "<Width>" + size + "</Width>"},
                {"<Rotation>0.75</Rotation>", "<Rotation>1e300</Rotation>"}};
    }
};

struct CRoundedRectangleKind : CFrameKind
{
    using Cut = CRoundedRectangleCut;
    static constexpr const char* kGoldenFile = "roundedrectanglecut.xml";
    static constexpr const char* kDefaultName = "Round Rectangle";
    static constexpr int kHelpTopic = 379;
    static constexpr double kSentinel = CRoundedRectangleCut::SENTINEL;
    static constexpr const char* kShapeElement = "Rectangle";
    // The shape element has the same name as that of the plain rectangle; this inner tag is what
    // tells the two apart.
    static constexpr const char* kPrimitiveTag = "CDRectRoundedData";
    static constexpr bool kClearKeepsRotation = true;
    // Four sides and four rounded corners. The rounding of 0.625 is less than half of either side,
    // so straight pieces remain between the corners.
    static constexpr int kConvertedSegments = 8;
    static constexpr const char* kSizeElement = "Height";
    static constexpr const char* kSizeText = "2";
    static double SizeOf(const Cut& cut) { return cut.GetHeight(); }
    // Slightly less than 1, half of the height 2.
    static constexpr double kVanishingInward = 0.99;

    static std::unique_ptr<Cut> MakeDefined()
    {
        auto rounded = std::make_unique<Cut>();
        rounded->SetCenter({-0.5, 0.25});
        rounded->SetWidth(3.0);
        rounded->SetHeight(2.0);
        rounded->SetRounding(0.625);
        rounded->SetRotation(-0.5);
        rounded->SetName("Tray");
        return rounded;
    }
    // Height and rounding get the same size while the width stays 3, so a large size asks for a
    // rounding far beyond half the width and also beyond half the height.
    static CReplacements ExtremeReplacements(const std::string& size)
    {
        return {{"<Height>2</Height>", "<Height>" + size + "</Height>"},
                {"<Rounding>0.625</Rounding>", "<Rounding>" + size + "</Rounding>"}};
    }
};

struct COvalKind : CFrameKind
{
    using Cut = COvalCut;
    static constexpr const char* kGoldenFile = "ovalcut.xml";
    static constexpr const char* kDefaultName = "Oval";
    static constexpr int kHelpTopic = 371;
    // The cut classes name this constant differently; the shared tests read it under one name.
    static constexpr double kSentinel = COvalCut::UNDEFINED_CENTRE;
    static constexpr bool kSentinelIsUndefined = false;
    static constexpr const char* kShapeElement = "Oval";
    static constexpr const char* kPrimitiveTag = "CDOvalData";
    static constexpr int kConvertedSegments = 6;
    static constexpr const char* kSizeElement = "Width";
    static constexpr const char* kSizeText = "4";
    static double SizeOf(const Cut& cut) { return cut.GetWidth(); }
    // Slightly less than 1, half of the height 2, the shorter measure.
    static constexpr double kVanishingInward = 0.999;
    // A box 600 times smaller per side than the shared one of 0.03.
    static CDPoint2D SmallBoxCorner() { return {0.00005, 0.00005}; }

    static std::unique_ptr<Cut> MakeDefined()
    {
        auto oval = std::make_unique<Cut>();
        oval->SetCenter({1.25, -3.5});
        oval->SetWidth(4.0);
        oval->SetHeight(2.0);
        oval->SetRotation(0.25);
        oval->SetName("Slot");
        oval->SetFilled(true);
        return oval;
    }
    static CReplacements ExtremeReplacements(const std::string& size)
    {
        return {{"<Width>4</Width>", "<Width>" + size + "</Width>"},
                {"<Rotation>0.25</Rotation>", "<Rotation>1e300</Rotation>"}};
    }
};

struct CEllipseKind : CFrameKind
{
    using Cut = CEllipseCut;
    static constexpr const char* kGoldenFile = "ellipsecut.xml";
    static constexpr const char* kDefaultName = "Ellipse";
    static constexpr int kHelpTopic = 363;
    static constexpr double kSentinel = CEllipseCut::UNDEFINED_CENTRE;
    static constexpr const char* kShapeElement = "Ellipse";
    static constexpr const char* kPrimitiveTag = "CDEllipseData";
    static constexpr int kConvertedSegments = 4;
    static constexpr const char* kSizeElement = "Height";
    static constexpr const char* kSizeText = "2";
    static double SizeOf(const Cut& cut) { return cut.GetHeight(); }
    // Exactly half of the height 2, the short half axis.
    static constexpr double kVanishingInward = 1.0;

    static std::unique_ptr<Cut> MakeDefined()
    {
        auto ellipse = std::make_unique<Cut>();
        ellipse->SetCenter({-1.5, 2.25});
        ellipse->SetWidth(4.0);
        ellipse->SetHeight(2.0);
        ellipse->SetRotation(0.25);
        ellipse->SetName("Egg");
        return ellipse;
    }
    static CReplacements ExtremeReplacements(const std::string& size)
    {
        return {{"<Height>2</Height>", "<Height>" + size + "</Height>"},
                {"<Rotation>0.25</Rotation>", "<Rotation>1e300</Rotation>"}};
    }
};

// A frame kind by its clicks and box, but the exception in several shared scenarios: it cannot be
// filled, does not convert into one line cut and has no offset that makes it vanish.
struct CParallelLineKind : CFrameKind
{
    using Cut = CParallelLineCut;
    static constexpr const char* kGoldenFile = "parallellinecut.xml";
    static constexpr const char* kDefaultName = "Parallel Lines";
    static constexpr int kHelpTopic = 373;
    static constexpr bool kCanBeFilled = false;
    static constexpr double kSentinel = CParallelLineCut::UNDEFINED_CENTRE;
    static constexpr const char* kShapeElement = "Rectangle";
    // Element and tag are both the same as for the plain rectangle, so only the class name in the
    // file separates the two kinds.
    static constexpr const char* kPrimitiveTag = "CDRectData";
    // Converted into a group of line cuts, not one line cut (test_parallellinecut.cpp).
    static constexpr int kConvertedSegments = 0;
    static constexpr const char* kSizeElement = "Width";
    static constexpr const char* kSizeText = "4";
    static double SizeOf(const Cut& cut) { return cut.GetWidth(); }
    // Offsets move the lines; none vanishes.
    static constexpr double kVanishingInward = 0.0;
    // One draw call per line.
    static constexpr std::size_t kPreviewCalls = 5;

    // The two ends get different types and adjustments, 33 and 77, so a mix-up of left and right
    // on writing or reading shows in the result.
    static std::unique_ptr<Cut> MakeDefined()
    {
        auto lines = std::make_unique<Cut>();
        lines->SetCenter({1, -2});
        lines->SetWidth(4.0);
        lines->SetHeight(2.0);
        lines->SetRotation(0.25);
        lines->SetSymmetric(false);
        lines->SetNumberLines(8);
        lines->SetVertical(true);
        lines->SetLeftEndType(CParallelLineCut::END_CURVE);
        lines->SetLeftAdjustment(33);
        lines->SetRightEndType(CParallelLineCut::END_ARROW);
        lines->SetRightAdjustment(77);
        lines->SetRightInvert(true);
        lines->SetName("Grid");
        return lines;
    }
    static CReplacements ExtremeReplacements(const std::string& size)
    {
        return {{"<Width>4</Width>", "<Width>" + size + "</Width>"},
                {"<Rotation>0.25</Rotation>", "<Rotation>1e300</Rotation>"}};
    }
};

using ShapeCutKinds =
    testing::Types<CCircleKind, CRegularPolygonKind, CRectangleKind, CRoundedRectangleKind,
                   COvalKind, CEllipseKind, CParallelLineKind>;

// Test names after the kind's class.
struct CKindNames
{
    // GoogleTest calls this once per type in ShapeCutKinds and adds the result to the suite name.
    // The names must differ from each other and, without the index to separate them, rely on the
    // class names being distinct.
    template <class TKind>
    static std::string GetName(int /*index*/)
    {
        return TKind::Cut::CLASS_NAME;
    }
};

}  // namespace shapecutkinds
