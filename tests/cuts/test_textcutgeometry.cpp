// What the system takes from a text cut's geometry: outline, representations, offsets and the
// conversion into line cuts — in a quadratic and a cubic font alike.
#include "cuts/combinedcut.h"
#include "cuts/groupcut.h"
#include "cuts/linecut.h"
#include "geometry/booleanops.h"
#include "geometry/polygonwithholes.h"
#include "textcutfixtures.h"
#include "toolpath/allocationcount.h"

#include <gtest/gtest.h>

#include <memory>
#include <new>
#include <string>

namespace {

using namespace TEXT_CUT_TEST;
using namespace shapecuttest;

using TextGeometry = CTextCutTest;

// Tests that loop over this array put the face into their trace, so a failure shows which of the
// two outline formats it came from.
const char* const kFaces[] = {kQuadraticFace, kCubicFace};

// The one polygon representation a text gives.
std::shared_ptr<const CCutPolygonRep> OnlyRepresentation(const CCutRepresentationArray& out)
{
    // The size is tested twice on purpose: EXPECT_EQ records a failure but goes on, so the plain
    // test below is what keeps front() off an empty array. Callers get null for a wrong count and
    // also for a representation of another class.
    EXPECT_EQ(out.size(), 1U);
    if (out.size() != 1) return nullptr;
    return std::dynamic_pointer_cast<const CCutPolygonRep>(out.front());
}

TEST_F(TextGeometry, LettersWithHolesGiveOutlinesAndHoles)
{
    // The counts are sums over the letters: "OB8" has 3 primitives and 1 + 2 + 2 = 5 holes. "iL"
    // has 3 primitives because the dot of the i is an outline of its own, which makes 2 + 1.
    struct CCase
    {
        const char* text;
        int primitives;
        int holes;
    } const cases[] = {{"O", 1, 1}, {"B", 1, 2}, {"8", 1, 2}, {"OB8", 3, 5}, {"iL", 3, 0}};
    for (const char* face : kFaces) {
        for (const CCase& c : cases) {
            SCOPED_TRACE(std::string(face) + " " + c.text);
            const CSharedPointerWContainer cut = MakeText(c.text, face);
            const CDOutline& outline = cut->GetCut()->GetOutline();
            EXPECT_EQ(outline.GetPrimitiveCount(), c.primitives);
            EXPECT_EQ(outline.GetHoleCount(), c.holes);
            // The middle of the O is in a hole, its ring is not.
            if (std::string(c.text) == "O") {
                // The centre of the bounding rectangle stands in for the middle of the letter,
                // which works for an O because its ring runs round that point.
                const CDPoint2D middle =
                    outline.GetAxisAlignedRect(ELengthUnit::Inches).GetCenter();
                EXPECT_FALSE(cut->GetCut()->IsHit(middle));
            }
        }
    }
}

TEST_F(TextGeometry, FilledLettersAreUnitedUnfilledContoursStaySeparate)
{
    for (const char* face : kFaces) {
        SCOPED_TRACE(face);
        const CSharedPointerWContainer cut = MakeText("O", face);
        CCutRepresentationArray filled;
        // The third argument is false here, so the text's own filled state decides the form. The
        // forced call further down passes true.
        cut->GetCut()->GetRepresentations(filled, EToleranceKind::Coarse, false, false);
        const auto united = OnlyRepresentation(filled);
        ASSERT_NE(united, nullptr);
        ASSERT_EQ(united->Polygons.size(), 1U);
        EXPECT_EQ(united->Polygons[0].GetHoleCount(), 1);
        EXPECT_TRUE(united->Polygons[0].IsFilled());

        // The same cut is switched rather than a new one made, so both later calls start from an
        // unfilled text and the forced one has to win against that state.
        cut->GetCut()->SetFilled(false);
        CCutRepresentationArray unfilled;
        cut->GetCut()->GetRepresentations(unfilled, EToleranceKind::Coarse, false, false);
        const auto rings = OnlyRepresentation(unfilled);
        ASSERT_NE(rings, nullptr);
        ASSERT_EQ(rings->Polygons.size(), 2U);
        for (const CDPolygonWithHoles& ring : rings->Polygons) {
            EXPECT_EQ(ring.GetHoleCount(), 0);
            EXPECT_FALSE(ring.IsFilled());
            // In the glyph the inner contour of an O runs clockwise, as holes do. Given as a ring
            // of its own it is expected to run counter-clockwise like the outer one.
            EXPECT_EQ(ring.GetOutlineWinding(), CDPolygonWithHoles::WINDING_COUNTER_CLOCKWISE);
        }
        // Asked for filled polygons, an unfilled text gives them all the same.
        CCutRepresentationArray forced;
        cut->GetCut()->GetRepresentations(forced, EToleranceKind::Coarse, true, false);
        EXPECT_EQ(OnlyRepresentation(forced)->Polygons[0].GetHoleCount(), 1);
    }
}

// A letter's contours are united by the clipper: memory running out inside it is thrown, never a
// text that goes on without the letter.
TEST_F(TextGeometry, MemoryRunningOutWhileLettersAreUnitedIsThrown)
{
    const CSharedPointerWContainer cut = MakeText("O8");
    // Each call fills an array of its own, so nothing from a run that failed half way can reach
    // the next one.
    const auto represent = [&] {
        CCutRepresentationArray out;
        cut->GetCut()->GetRepresentations(out, EToleranceKind::Machine, false, false);
        return out;
    };
    std::size_t peak = 0;
    {
        // An undisturbed run gives the peak that sizes the steps below. The block ends the count
        // before the runs that are made to fail begin.
        const CAllocationCount count;
        static_cast<void>(represent());
        peak = count.GetPeak();
    }
    struct COutcome
    {
        bool outOfMemory = false;
        CCutRepresentationArray representations;
    };
    // Adding 1 keeps the step above zero when the peak is under 300. A peak of 30000 gives a step
    // of 101, so 600 steps come to about twice the peak.
    const std::size_t shortages = RunOutAtEveryStep(
        peak / 300 + 1, 600,
        [&] {
            COutcome outcome;
            // bad_alloc alone is turned into an outcome; another kind of exception would leave the
            // lambda and not pass for a handled shortage.
            try {
                outcome.representations = represent();
            } catch (const std::bad_alloc&) {
                outcome.outOfMemory = true;
            }
            return outcome;
        },
        [](const COutcome& outcome, bool failed) {
            // A shortage that did not surface as an exception fails here, even if the text
            // returned looks plausible. There is no representation to look at after a throw, hence
            // the early return.
            if (failed) {
                EXPECT_TRUE(outcome.outOfMemory);
                return;
            }
            const auto letters = OnlyRepresentation(outcome.representations);
            ASSERT_NE(letters, nullptr);
            ASSERT_EQ(letters->Polygons.size(), 2U);
            // Adding the holes of both letters, 1 for the O and 2 for the 8, makes the check
            // independent of the order of the polygons.
            EXPECT_EQ(letters->Polygons[0].GetHoleCount() + letters->Polygons[1].GetHoleCount(), 3);
        });
    // The lower bound proves that memory did run out somewhere, without which the test would show
    // nothing. The upper bound proves that the shortages ended before the limit of 600 steps.
    EXPECT_GT(shortages, 0U);
    EXPECT_LT(shortages, 600U);
}

TEST_F(TextGeometry, OverlappingLettersAreNotUnited)
{
    const CSharedPointerWContainer cut = MakeText("OO");
    // Spacing is added to the pen's advance, so a negative value pulls the second O back over the
    // first.
    TextOf(cut).SetSpacing(-0.6);
    CCutRepresentationArray out;
    cut->GetCut()->GetRepresentations(out, EToleranceKind::Coarse, false, false);
    const auto representation = OnlyRepresentation(out);
    ASSERT_NE(representation, nullptr);
    // Contours are united within a letter but not across letters, so two polygons remain although
    // they overlap.
    ASSERT_EQ(representation->Polygons.size(), 2U);
    CPolygonObjectsArray common;
    // A common area that is not empty proves that the letters really overlap. Without it the count
    // of two would also hold for letters standing apart.
    ASSERT_TRUE(CBooleanOps().Execute(CBooleanOps::OPERATION_INTERSECTION,
                                      {representation->Polygons[0]}, {representation->Polygons[1]},
                                      common, true));
    EXPECT_FALSE(common.empty());
}

TEST_F(TextGeometry, OffsetsAreLineCutsOrTheirCombination)
{
    for (const char* face : kFaces) {
        SCOPED_TRACE(face);
        // A single contour comes out as a plain line cut, so the last three values for "I" are not
        // looked at. For "O" the outer contour is the target and the hole the clip that is
        // subtracted; "II" has two targets to add and no clip.
        struct CCase
        {
            const char* text;
            bool inward;
            const char* kind;  // the class of the one result
            int type;          // a combination's type
            std::size_t targets;
            std::size_t clips;
        } const cases[] = {
            {"I", false, CLineCut::CLASS_NAME, 0, 0, 0},
            {"O", false, CCombinedCut::CLASS_NAME, CBooleanOps::OPERATION_SUBTRACT, 1, 1},
            {"II", false, CCombinedCut::CLASS_NAME, CBooleanOps::OPERATION_ADD, 2, 0},
        };
        for (const CCase& c : cases) {
            SCOPED_TRACE(c.text);
            const CSharedPointerWContainer cut = MakeText(c.text, face);
            cut->GetCut()->SetName("Sign");
            CCutArray out;
            ASSERT_TRUE(cut->GetCut()->Offset(out, 0.05, c.inward));
            ASSERT_EQ(out.size(), 1U);
            EXPECT_STREQ(out[0]->GetCut()->GetClassName(), c.kind);
            // The result takes the text's name plus a suffix, while the pieces inside a
            // combination, checked below, are named after their own kind and not after "Sign".
            EXPECT_EQ(out[0]->GetCut()->GetName(false), "Sign-Offset");
            EXPECT_EQ(out[0]->GetCut()->GetLayer(), TestServices().currentLayer);
            // The cast gives null for the line cut of "I", which skips the checks that make sense
            // for a combination alone.
            if (const auto* combination = dynamic_cast<const CCombinedCut*>(out[0]->GetCut())) {
                EXPECT_EQ(combination->GetCombineType(), c.type);
                EXPECT_EQ(combination->GetTargets().size(), c.targets);
                EXPECT_EQ(combination->GetClips().size(), c.clips);
                for (const CSharedPointerWContainer& piece : combination->GetTargets())
                    EXPECT_EQ(piece->GetCut()->GetName(false), "Line-Offset");
            }
        }
    }
    CCutArray none;
    // Blanks have no contour to offset: the call reports false and leaves the array as it was.
    EXPECT_FALSE(MakeText("   ")->GetCut()->Offset(none, 0.05, false));
    EXPECT_TRUE(none.empty());
}

TEST_F(TextGeometry, ConversionGivesLineCutsGroupedByLetter)
{
    // A letter with one contour becomes a bare line and a letter with several becomes a group, so
    // "IO" holds a line and a group. A text of one letter gets no extra level: the group of "O"
    // holds its two lines directly. Blanks end as a line cut without segments.
    struct CCase
    {
        const char* text;
        const char* kind;
        const char* name;
        std::vector<std::string> members;  // the names of the top group's members
    } const cases[] = {
        {"I", CLineCut::CLASS_NAME, "Line-Sign", {}},
        {"O", CGroupCut::CLASS_NAME, "Group-Sign", {"Line", "Line"}},
        {"OB", CGroupCut::CLASS_NAME, "Group-Sign", {"Group", "Group"}},
        {"IO", CGroupCut::CLASS_NAME, "Group-Sign", {"Line", "Group"}},
        {"  ", CLineCut::CLASS_NAME, "Line-Sign", {}},
    };
    for (const CCase& c : cases) {
        SCOPED_TRACE(c.text);
        const CSharedPointerWContainer cut = MakeText(c.text);
        cut->GetCut()->SetName("Sign");
        // The conversion exchanges the cut inside the wrapper, so GetCut() has to be asked again
        // afterwards; a reference to the text taken earlier would no longer name the wrapper's
        // cut.
        cut->GetCut()->ConvertToLineCuts();
        EXPECT_STREQ(cut->GetCut()->GetClassName(), c.kind);
        EXPECT_EQ(cut->GetCut()->GetName(false), c.name);
        if (const auto* line = dynamic_cast<const CLineCut*>(cut->GetCut())) {
            // Two cases end as a line cut: "I", whose contour is closed, and the blanks, whose
            // line is open and empty.
            const bool closed = std::string(c.text) == "I";
            EXPECT_EQ(line->IsClosed(), closed);
            EXPECT_EQ(line->GetSegmentCount() > 0, closed);
            if (closed) {
                EXPECT_FALSE(line->IsFilled());
            }
            continue;
        }
        std::vector<std::string> members;
        for (const CSharedPointerWContainer& member : CutAs<CGroupCut>(cut).GetMemberList()) {
            members.push_back(member->GetCut()->GetName(false));
            // The wrapper outlives the exchange of its cut, so the members' parent is the very
            // wrapper that held the text.
            EXPECT_EQ(member->GetCut()->GetParent(), cut);
        }
        EXPECT_EQ(members, c.members);
    }
}

}  // namespace
