// The fixture of the document tests: a document bound as the active one (new cuts take its part,
// layer and ids), an inch part, observers that record the hints they receive, and small cut
// makers.
#pragma once

#include "core/result.h"
#include "cuts/circlecut.h"
#include "cuts/groupcut.h"
#include "cuts/parts/simplepart.h"
#include "document/documentobserver.h"
#include "document/documentservices.h"
#include "document/mirvexdoc.h"
#include "geometry/point2d.h"
#include "machine/toolgeometry.h"
#include "support/testservices.h"
#include "support/toolpathconfigsupport.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace DOCUMENT_TEST {

// Records every hint (and how many cuts came with it).
class CRecordingObserver : public CDocumentObserver
{
  public:
    void OnDocumentUpdate(EViewHint hint, const CCutArray* cuts) override
    {
        hints.push_back(HintNumber(hint));
        cutCounts.push_back(cuts == nullptr ? -1 : static_cast<int>(cuts->size()));
    }
    std::vector<int> hints;
    std::vector<int> cutCounts;  // -1: no array
};

// The material and default tool the fixture's parts use; InstallLibraries puts them into the
// test services' libraries, so parts read back without questions.
inline constexpr int kPartMaterial = 1;
inline constexpr const char* kPartTool = "T";

inline void InstallLibraries(CTestServices& services)
{
    CMaterial::CMaterialDescription material;
    material.id = kPartMaterial;
    material.name = "Test stock";
    services.materials.Add(material);
    services.toolLibrary.AddTool(MakeTestTool(kPartTool, CMillToolGeometry::END_FLAT, 0.25));
}

// A configured rectangular part of width x height in the length unit.
inline std::unique_ptr<CRectangularPart> MakePart(double width, double height,
                                                  ELengthUnit units = ELengthUnit::Inches,
                                                  int originType = 4, std::string name = "Panel")
{
    auto part = std::make_unique<CRectangularPart>();
    CRectangularPart::CConfig config;
    config.Width = width;
    config.Height = height;
    // The same part in either unit: 3/4 inch thick, cut 0.1 inch deep by default.
    config.Thickness = CUnits::ConvertLength(0.75, ELengthUnit::Inches, units);
    config.DefaultCutDepth = CUnits::ConvertLength(0.1, ELengthUnit::Inches, units);
    config.Units = units;
    config.Material = kPartMaterial;
    config.DefaultToolID = kPartTool;
    config.XYOriginType = originType;
    config.Name = std::move(name);
    EXPECT_TRUE(part->ApplyConfig(config));
    return part;
}

inline CSharedPointerWContainer MakeCircle(double x, double y, double radius, std::string name = "")
{
    auto circle = std::make_unique<CCircleCut>();
    circle->SetCenter(CDPoint2D(x, y));
    circle->SetRadius(radius);
    circle->SetName(name);
    circle->AssignNewGUID();
    return CSharedPointerWContainer(std::move(circle));
}

inline CSharedPointerWContainer MakeGroup(const CCutArray& members, std::string name = "")
{
    CSharedPointerWContainer group(std::make_unique<CGroupCut>());
    group->GetCut()->SetName(name);
    group->GetCut()->AssignNewGUID();
    EXPECT_TRUE(dynamic_cast<CGroupCut*>(group->GetCut())->AddChildren(members));
    return group;
}

// Every cut of the document: the top-level cuts, each followed by its members at any depth.
inline CCutArray AllCutsOf(const CMirvexDoc& document)
{
    CCutArray all;
    for (const CSharedPointerWContainer& cut : document.GetCutList()) {
        all.push_back(cut);
        cut->GetCut()->GetChildren(all, true);
    }
    return all;
}

// The names of cuts, in list order.
inline std::vector<std::string> NamesOf(const CCutList& cuts)
{
    std::vector<std::string> names;
    for (const CSharedPointerWContainer& cut : cuts)
        names.push_back(cut->GetCut()->GetName(false));
    return names;
}

class CDocumentTest : public testing::Test
{
  protected:
    CDocumentTest() : bound(document)
    {
        InstallLibraries(*services);
        document.SetPart(MakePart(10.0, 8.0));
        document.SetModifiedFlag(false);
        document.AddObserver(&view);
    }

    // Adds a top-level circle on layer and answers it.
    CSharedPointerWContainer AddCircle(double x, int layer = 1, const std::string& name = "")
    {
        CSharedPointerWContainer cut = MakeCircle(x, 0.0, 0.5, name);
        cut->GetCut()->SetLayer(layer);
        document.AddCut(cut, -1);
        return cut;
    }

    CScopedTestServices services;
    CMirvexDoc document;
    CScopedDocumentServices bound;
    CRecordingObserver view;
};

// The whole text of an outcome's results, for failure messages.
inline std::string Describe(const CAResultWMessages& results)
{
    std::string text;
    for (const CResultWMessages& result : results) {
        text += result.GetTitle() + ":";
        for (const std::string& error : result.GetErrors())
            text += " error: " + error;
        for (const std::string& warning : result.GetWarnings())
            text += " warning: " + warning;
        text += '\n';
    }
    return text;
}

// The number of the first tool a program's summary names ("Tool # <n>, ..."), 0 when it names
// none: without a tool changer, the tool the operator puts in before starting, which no change
// in the program names.
inline int FirstToolOfProgram(const std::string& program)
{
    constexpr std::string_view kToolUse = "Tool # ";
    const std::size_t at = program.find(kToolUse);
    return at == std::string::npos ? 0 : std::atoi(program.c_str() + at + kToolUse.size());
}

}  // namespace DOCUMENT_TEST
