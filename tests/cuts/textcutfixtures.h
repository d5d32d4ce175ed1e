// Fixtures of the text cut tests: the two installed test faces (one of quadratic outlines with a
// kerning table, one of cubic outlines without), text cuts made in them, a document stand-in that
// registers path cuts and maps ids, and measures of contours.
#pragma once

#include "cuts/cutlookup.h"
#include "cuts/textcut.h"
#include "geometry/point2darray.h"
#include "shapecuttestsupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace TEXT_CUT_TEST {

// Installed by scripts/install-deps (fonts-dejavu-core and fonts-freefont-otf).
inline constexpr const char* kQuadraticFace = "DejaVu Sans";
inline constexpr const char* kCubicFace = "FreeSans";

// Maps ids as the document does while it reads; the registered cuts are the test services'.
class CFakeLookup final : public CCutLookup
{
  public:
    [[nodiscard]] bool IsCutInDocument(const CSharedPointerWContainer& cut) const override
    {
        return TestServices().IsCutRegistered(cut);
    }
    [[nodiscard]] CSharedPointerWContainer FindCutById(std::uint32_t id) const override
    {
        const auto found = ids.find(id);
        return found == ids.end() ? CSharedPointerWContainer() : found->second;
    }

    std::map<std::uint32_t, CSharedPointerWContainer> ids;
};

// Makes exactly these cuts the active document's registered ones.
inline void SetRegistered(std::initializer_list<CSharedPointerWContainer> cuts)
{
    TestServices().registered.clear();
    TestServices().Register(cuts);
}

// A text cut in a container.
inline CSharedPointerWContainer MakeText(const std::string& text,
                                         const std::string& face = kQuadraticFace, int sizing = 72)
{
    auto cut = std::make_unique<CTextCut>();
    cut->SetText(text);
    cut->SetFontInfo(CTextCut::CFontInfo(face, false, false));
    cut->SetSizing(sizing);
    return CSharedPointerWContainer(std::move(cut));
}

inline CTextCut& TextOf(const CSharedPointerWContainer& cut)
{
    auto* text = dynamic_cast<CTextCut*>(cut->GetCut());
    EXPECT_NE(text, nullptr);
    return *text;
}

// The points of a contour flattened (coarse, inches).
CDPoint2DArray ContourPoints(const CTextCut::CContour& contour);
// The shoelace area: positive counter-clockwise.
double SignedArea(const CDPoint2DArray& points);

// The text cut test fixture: an inch part with a quarter-inch flat end mill.
class CTextCutTest : public CShapeCutTest
{};

}  // namespace TEXT_CUT_TEST
