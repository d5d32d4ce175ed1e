// Shape cuts read from files that were not written by the program: extreme sizes and positions
// must neither crash nor hang nor allocate without bound in any later use of the cut.
#include "cuts/circlecut.h"
#include "cuts/linecut.h"
#include "cuts/rectanglecut.h"
#include "cuts/regularpolygoncut.h"
#include "cuts/roundedrectanglecut.h"
#include "cuts/shapecuttestsupport.h"
#include "geometry/matrix3dslow.h"
#include "geometry/transforms.h"
#include "support/recordingcanvas.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace {

using namespace shapecuttest;

class ShapeCutFiles : public CShapeCutTest
{
  protected:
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
            for (int kind = 0; kind < 3; ++kind) {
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
        EXPECT_NE(dynamic_cast<const CLineCut*>(holder->GetCut()), nullptr);
    }

    // Writes cut, replaces texts in the file and reads it back; the reading must succeed (a
    // warning at most) so that the values are in the cut, unless they are refused (an error):
    // the cut holds what was read then.
    void ReadAndUse(const CBaseCut& cut,
                    const std::vector<std::pair<std::string, std::string>>& replacements,
                    bool refused)
    {
        std::string text = WriteText(cut);
        for (const auto& [from, to] : replacements)
            text = Replace(text, from, to);
        CResultWMessages result;
        auto read = ReadText(text, result);
        ASSERT_NE(read, nullptr);
        EXPECT_EQ(result.Succeeded(), !refused) << text;
        UseEverywhere(std::move(read));
    }
};

TEST_F(ShapeCutFiles, ExtremeSizesAndPositionsDoNoHarm)
{
    // Sizes beyond the limit of files are refused as they are read.
    const std::pair<const char*, bool> sizes[] = {{"1e300", true},
                                                  {"1.7976931348623157e308", true},
                                                  {"1e6", false},
                                                  {"1e-300", false},
                                                  {"0", false}};
    for (const auto& [size, refused] : sizes) {
        SCOPED_TRACE(size);
        const std::string big = size;
        {
            CCircleCut circle;
            circle.SetTwoDefiningPoints({0, 0}, {1.5, 1.5});
            ReadAndUse(circle,
                       {{"<Radius>0.75</Radius>", "<Radius>" + big + "</Radius>"},
                        {"<X>0.75</X>", "<X>-" + big + "</X>"}},
                       refused);
        }
        {
            CRectangleCut rectangle;
            rectangle.SetTwoDefiningPoints({0, 0}, {2, 1});
            rectangle.SetRotation(0.5);
            ReadAndUse(rectangle,
                       {{"<Width>2</Width>", "<Width>" + big + "</Width>"},
                        {"<Rotation>0.5</Rotation>", "<Rotation>1e300</Rotation>"}},
                       refused);
        }
        {
            CRoundedRectangleCut rounded;
            rounded.SetTwoDefiningPoints({0, 0}, {2, 1});
            rounded.SetRounding(0.25);
            ReadAndUse(rounded,
                       {{"<Height>1</Height>", "<Height>" + big + "</Height>"},
                        {"<Rounding>0.25</Rounding>", "<Rounding>" + big + "</Rounding>"}},
                       refused);
        }
        {
            CRegularPolygonCut polygon;
            polygon.SetSides(50);
            polygon.SetTwoDefiningPoints({0, 0}, {2, 2});
            polygon.SetCornerRadius(0.5);
            ReadAndUse(polygon,
                       {{"<Radius>1</Radius>", "<Radius>" + big + "</Radius>"},
                        {"<CornerRadius>0.5</CornerRadius>", "<CornerRadius>1e-3</CornerRadius>"}},
                       refused);
        }
    }
}

}  // namespace
