// The files of every shape cut kind: what the writer produces (golden files in
// tests/data/cuts, one per kind), reading it back, broken files, and files that were not written
// by the program — extreme sizes and positions must neither crash nor hang nor allocate without
// bound in any later use of the cut.
//
// The golden files hold the writer's text byte for byte. After a deliberate change of the file
// layout, refresh them with
//     MIRVEX_UPDATE_GOLDEN=1 build/debug/tests/test_cuts --gtest_filter='ShapeCutFile*'
// and review the difference before committing it.
#include "cuts/linecut.h"
#include "cuts/shapecutkinds.h"
#include "cuts/shapecuttestsupport.h"
#include "geometry/matrix3dslow.h"
#include "support/recordingcanvas.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace {

using namespace shapecuttest;
using namespace shapecutkinds;

template <class TKind>
class ShapeCutFile : public CShapeCutTest
{
  protected:
    using Cut = typename TKind::Cut;

    // The golden file's text, checked against what the writer makes of the kind's defined cut.
    static std::string GoldenFile()
    {
        const std::string written = WriteText(*TKind::MakeDefined());
        const std::string golden = GoldenText(TKind::kGoldenFile, written);
        EXPECT_EQ(written, golden) << "the writer's text differs from " << TKind::kGoldenFile;
        return golden;
    }

    // The golden file with its size element's value replaced by value.
    static std::string WithSize(const std::string& text, const std::string& value)
    {
        const std::string element = TKind::kSizeElement;
        return Replace(text, "<" + element + ">" + TKind::kSizeText + "</" + element + ">",
                       "<" + element + ">" + value + "</" + element + ">");
    }

    // Every use of a cut after it was read: outline, drawing, hit test, representations of
    // every tolerance kind and location, offsets, handles and the conversion.
    static void UseEverywhere(std::unique_ptr<CBaseCut> cut)
    {
        (void)cut->GetAxisAlignedRect();
        CRecordingCanvas canvas;
        (void)cut->Draw(&canvas, CCanvasPen(), CMatrix3DSlow(),
                        CDAxisAlignedRect(-1e308, -1e308, 1e308, 1e308));
        (void)cut->IsHit({0.5, 0.5});
        for (const int location :
             {CCutToolPathConfig::LOCATION_ON_LINE, CCutToolPathConfig::LOCATION_INSIDE,
              CCutToolPathConfig::LOCATION_OUTSIDE}) {
            cut->GetToolPathConfig().SetLocationType(location);
            for (const EToleranceKind kind : kAllToleranceKinds) {
                CCutRepresentationArray out;
                cut->GetRepresentations(out, kind, false, false);
                cut->GetRepresentations(out, kind, true, true);
                for (const auto& representation : out) {
                    if (const auto* polygon =
                            dynamic_cast<const CCutPolygonRep*>(representation.get())) {
                        EXPECT_FALSE(polygon->Polygons.at(0).GetOuter().GetPoints().empty())
                            << "no outline without points is handed out";
                    }
                }
            }
        }
        CCutArray offsets;
        (void)cut->Offset(offsets, 0.5, true);
        (void)cut->Offset(offsets, 0.5, false);
        if (auto* shape = dynamic_cast<CPrimativeCut*>(cut.get());
            shape != nullptr && shape->IsDefined()) {
            std::vector<PRIMATIVE_CUT::CControlPoint> handles;
            shape->GetControlPoints(handles);
            if (!handles.empty()) shape->MoveControlPoint(handles.back(), {1, 1});
        }
        const CSharedPointerWContainer holder(std::move(cut));
        holder->GetCut()->ConvertToLineCuts();
        if constexpr (TKind::kConvertedSegments > 0) {
            EXPECT_NE(dynamic_cast<const CLineCut*>(holder->GetCut()), nullptr);
        }
    }
};

TYPED_TEST_SUITE(ShapeCutFile, ShapeCutKinds, CKindNames);

TYPED_TEST(ShapeCutFile, WritesTheGoldenFileAndReadsItBack)
{
    using Kind = TypeParam;
    const std::string text = this->GoldenFile();
    ExpectShapeLayout(text, Kind::Cut::CLASS_NAME, Kind::kShapeElement, Kind::kPrimitiveTag);

    CResultWMessages result;
    const auto read = ReadText(text, result);
    EXPECT_EQ(result.GetState(), CResult::OK);
    ASSERT_NE(dynamic_cast<const typename Kind::Cut*>(read.get()), nullptr);
    EXPECT_TRUE(read->IsDefined());
    EXPECT_FALSE(read->IsOutlineEmpty());
    EXPECT_EQ(WriteText(*read), text) << "every value read back as written";
}

TYPED_TEST(ShapeCutFile, BrokenFilesAreRefusedOrMendedWithoutHarm)
{
    using Kind = TypeParam;
    const std::string text = this->GoldenFile();
    const std::string name = Kind::MakeDefined()->GetName(false);
    const std::string shape = Kind::kShapeElement;
    {
        SCOPED_TRACE("no shape element: an error, and the base part is not read");
        CResultWMessages result;
        const auto read = ReadText(
            Replace(Replace(text, "<" + shape + ">", "<Lost>"), "</" + shape + ">", "</Lost>"),
            result);
        ASSERT_NE(read, nullptr);
        EXPECT_EQ(result.GetState(), CResult::Error);
        EXPECT_TRUE(result.GetErrors().empty()) << "the reader adds no text of its own";
        EXPECT_EQ(read->GetName(false), Kind::kDefaultName);
        EXPECT_FALSE(read->IsDefined());
    }
    {
        SCOPED_TRACE("no data element");
        const std::string data = std::string(Kind::Cut::CLASS_NAME) + "Data";
        CResultWMessages result;
        const auto read = ReadText(Replace(Replace(text, "<" + data + " Version=\"1\">", "<Other>"),
                                           "</" + data + ">", "</Other>"),
                                   result);
        ASSERT_NE(read, nullptr);
        EXPECT_EQ(result.GetState(), CResult::Error);
        EXPECT_FALSE(read->IsDefined());
        EXPECT_EQ(read->GetName(false), Kind::kDefaultName);
    }
    {
        SCOPED_TRACE("a negative size becomes 0 with a warning");
        CResultWMessages result;
        const auto read = ReadText(this->WithSize(text, "-3"), result);
        ASSERT_NE(read, nullptr);
        EXPECT_EQ(result.GetState(), CResult::Warning);
        EXPECT_EQ(result.GetWarnings().size(), 1U);
        EXPECT_EQ(Kind::SizeOf(dynamic_cast<const typename Kind::Cut&>(*read)), 0.0);
        EXPECT_EQ(read->GetName(false), name) << "the base part is read";
        EXPECT_EQ(WriteText(*read), this->WithSize(text, "0")) << "everything else is kept";
    }
    {
        SCOPED_TRACE("a size that is not a number is not taken");
        CResultWMessages result;
        const auto read = ReadText(this->WithSize(text, "nan"), result);
        ASSERT_NE(read, nullptr);
        EXPECT_EQ(result.GetState(), CResult::Error);
        EXPECT_EQ(Kind::SizeOf(dynamic_cast<const typename Kind::Cut&>(*read)), 0.0);
    }
}

TYPED_TEST(ShapeCutFile, ExtremeSizesAndPositionsDoNoHarm)
{
    using Kind = TypeParam;
    const std::string text = this->GoldenFile();
    // Sizes beyond the limit of files are refused as they are read (an error; the cut holds what
    // was read then); the others must read (a warning at most) so that the values are in the cut.
    const std::pair<const char*, bool> sizes[] = {{"1e300", true},
                                                  {"1.7976931348623157e308", true},
                                                  {"1e6", false},
                                                  {"1e-300", false},
                                                  {"0", false}};
    for (const auto& [size, refused] : sizes) {
        SCOPED_TRACE(size);
        std::string changed = text;
        for (const auto& [from, to] : Kind::ExtremeReplacements(size))
            changed = Replace(changed, from, to);
        CResultWMessages result;
        auto read = ReadText(changed, result);
        ASSERT_NE(read, nullptr);
        EXPECT_EQ(result.Succeeded(), !refused) << changed;
        this->UseEverywhere(std::move(read));
    }
}

}  // namespace
