// Helpers of the filter tests: a scripted import context, imports of PostScript text and of the
// fixtures in tests/data/filters, and a readable description of imported cuts ("Subtract(Line
// closed filled | Line closed filled)") so tests compare whole structures at once.
#pragma once

#include "cuts/combinedcut.h"
#include "cuts/cutrepresentation.h"
#include "cuts/groupcut.h"
#include "cuts/linecut.h"
#include "filters/aifilter.h"
#include "filters/aiimportgeometry.h"
#include "filters/basefilter.h"
#include "filters/importcontext.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

namespace FILTER_TEST {

inline const std::filesystem::path kFixtures =
    std::filesystem::path(MIRVEX_TEST_DATA_DIR) / "filters";

// The user's answers; no options value means the user cancelled the options dialog.
class CScriptedImportContext : public CImportContext
{
  public:
    [[nodiscard]] ELengthUnit GetTargetUnits() const override { return units; }
    bool AskImportOptions(CImportOptions& asked) override
    {
        ++optionQuestions;
        offered = asked;
        if (!options) return false;
        asked = *options;
        return true;
    }
    bool AskContinueLoading() override
    {
        ++continueQuestions;
        return continueAnswer;
    }

    ELengthUnit units = ELengthUnit::Inches;
    std::optional<CImportOptions> options = CImportOptions{};
    CImportOptions offered{false, false, false, false};
    int optionQuestions = 0;
    bool continueAnswer = false;
    int continueQuestions = 0;
};

// White-as-holes on and the three clean-ups off: the interpretation without clean-up.
inline CImportOptions HolesOnly()
{
    return CImportOptions{true, false, false, false};
}
inline CImportOptions NoOptions()
{
    return CImportOptions{false, false, false, false};
}

struct CImported
{
    EImportCode code = EImportCode::NotMine;
    CCutArray cuts;
    CResultWMessages messages;
};

// Imports a drawing given as text (PostScript points) into a part of the given unit, with the
// options the user chose.
inline CImported ImportText(const std::string& text, const CImportOptions& options = HolesOnly(),
                            ELengthUnit units = ELengthUnit::Inches)
{
    CScriptedImportContext context;
    context.options = options;
    context.units = units;
    CImported imported;
    std::istringstream in(text);
    CAIFilter filter;
    imported.code = filter.ImportStream(in, imported.cuts, imported.messages, context);
    return imported;
}

inline CImported ImportFixture(const std::string& name, const CImportOptions& options = HolesOnly(),
                               ELengthUnit units = ELengthUnit::Inches)
{
    CScriptedImportContext context;
    context.options = options;
    context.units = units;
    CImported imported;
    imported.code =
        CBaseFilter::ImportFile(kFixtures / name, imported.cuts, imported.messages, context);
    return imported;
}

inline std::string Describe(const CBaseCut& cut);

inline std::string Describe(const CCutArray& cuts, const char* separator = ", ")
{
    std::string text;
    for (const CSharedPointerWContainer& cut : cuts) {
        if (!text.empty()) text += separator;
        text += Describe(*cut->GetCut());
    }
    return text;
}

// "Line open", "Line closed", "Line closed filled"; combinations as
// "Subtract(targets | operands)", "Intersection(...)", "Add(...)"; groups as "Group(...)".
inline std::string Describe(const CBaseCut& cut)
{
    if (const auto* line = dynamic_cast<const CLineCut*>(&cut)) {
        std::string text = line->IsClosed() ? "Line closed" : "Line open";
        if (line->IsFilled()) text += " filled";
        return text;
    }
    if (const auto* combination = dynamic_cast<const CCombinedCut*>(&cut)) {
        static const char* const kTypes[] = {"Subtract", "Intersection", "Add"};
        return std::string(kTypes[combination->GetCombineType()]) + "(" +
               Describe(combination->GetTargets()) + " | " + Describe(combination->GetClips()) +
               ")";
    }
    if (dynamic_cast<const CGroupCut*>(&cut) != nullptr) {
        CCutArray members;
        cut.GetChildren(members, false);
        return "Group(" + Describe(members) + ")";
    }
    return cut.GetClassName();
}

// The flattened outlines of a cut (fine tolerance), every polygon's outline and holes.
inline std::vector<std::vector<CDPoint2D>> Outlines(const CBaseCut& cut)
{
    std::vector<CCutPolygonRep> reps;
    cut.GetPolygonRepresentations(reps, EToleranceKind::Fine, false);
    std::vector<std::vector<CDPoint2D>> rings;
    for (const CCutPolygonRep& rep : reps)
        for (const CDPolygonWithHoles& polygon : rep.Polygons)
            for (const CDPointSequence& sequence : polygon.GetSequences())
                rings.emplace_back(sequence.GetPoints().begin(), sequence.GetPoints().end());
    return rings;
}

// What a cut measures, in inches whatever the part's unit: its holes, its area and its box.
struct CCutMeasures
{
    int holes = 0;
    double area = 0.0;  // square inches
    CDAxisAlignedRect box;
};

// The measures of each cut, inch being one inch in the cuts' unit. Curves are flattened at one
// thousandth of an inch, so the measures themselves depend on no unit.
inline std::vector<CCutMeasures> Measure(const CCutArray& cuts, double inch)
{
    const CAIImportGeometry geometry(1e-3 * inch);
    std::vector<CCutMeasures> measures;
    for (const CSharedPointerWContainer& cut : cuts) {
        const CPolygonObjectsArray polygons = geometry.Polygons(*cut->GetCut());
        CCutMeasures measured;
        for (const CDPolygonWithHoles& polygon : polygons)
            measured.holes += polygon.GetHoleCount();
        measured.area = CAIImportGeometry::Area(polygons) / (inch * inch);
        const CDAxisAlignedRect box = geometry.Box(*cut->GetCut());
        measured.box = CDAxisAlignedRect(box.GetEdge(CDAxisAlignedRect::EDGE_LEFT) / inch,
                                         box.GetEdge(CDAxisAlignedRect::EDGE_BOTTOM) / inch,
                                         box.GetEdge(CDAxisAlignedRect::EDGE_RIGHT) / inch,
                                         box.GetEdge(CDAxisAlignedRect::EDGE_TOP) / inch);
        measures.push_back(measured);
    }
    return measures;
}

// Expects the same holes, areas and boxes within tolerance (inches, square inches).
inline void ExpectSameMeasures(const std::vector<CCutMeasures>& actual,
                               const std::vector<CCutMeasures>& expected, double tolerance)
{
    ASSERT_EQ(actual.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) {
        SCOPED_TRACE("cut " + std::to_string(i));
        EXPECT_EQ(actual[i].holes, expected[i].holes);
        EXPECT_NEAR(actual[i].area, expected[i].area, tolerance);
        for (const int edge : {CDAxisAlignedRect::EDGE_LEFT, CDAxisAlignedRect::EDGE_BOTTOM,
                               CDAxisAlignedRect::EDGE_RIGHT, CDAxisAlignedRect::EDGE_TOP})
            EXPECT_NEAR(actual[i].box.GetEdge(edge), expected[i].box.GetEdge(edge), tolerance);
    }
}

}  // namespace FILTER_TEST
