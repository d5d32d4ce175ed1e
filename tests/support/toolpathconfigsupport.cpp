#include "support/toolpathconfigsupport.h"

#include "core/xmlmarkup.h"
#include "cuts/basecut.h"
#include "cuts/parts/basepart.h"
#include "geometry/polygonwithholes.h"

#include <utility>

namespace {

// The smallest real part: the settings of CBasePart, no outline of its own.
class CTestPart final : public CBasePart
{
  public:
    CTestPart(ELengthUnit units, int material, std::string defaultToolID, double defaultCutDepth)
    {
        SetConfig(CConfig(defaultCutDepth, 2, 0, units, material, std::move(defaultToolID),
                          CDPoint2D(), false, "Test part"));
    }
    [[nodiscard]] std::unique_ptr<CBasePart> Clone() const override
    {
        // Placeholder values for GetConfig to overwrite. Only units, material, tool ID and cut
        // depth go on to the copy; the constructor sets the rest to the same constants again.
        CConfig config(0.0, 0, 0, ELengthUnit::Inches, 0, {}, CDPoint2D(), false, {});
        GetConfig(config);
        return std::make_unique<CTestPart>(config.Units, config.Material, config.DefaultToolID,
                                           config.DefaultCutDepth);
    }
    void GetOutlinePolygons(CPolygonObjectsArray& out, EToleranceKind /*quality*/) const override
    {
        // Clearing drops whatever the caller's array held, so a reused array also ends up empty.
        out.clear();
    }
};

}  // namespace

std::shared_ptr<CBasePartContainer> MakeTestPartContainer(ELengthUnit units, int material,
                                                          std::string defaultToolID,
                                                          double defaultCutDepth)
{
    return std::make_shared<CBasePartContainer>(
        std::make_unique<CTestPart>(units, material, std::move(defaultToolID), defaultCutDepth));
}

void ReplaceTestPart(CBasePartContainer& container, ELengthUnit units, int material,
                     std::string defaultToolID, double defaultCutDepth)
{
    // The container object stays the same, so holders of a shared pointer to it need no relinking.
    container.SetPart(
        std::make_unique<CTestPart>(units, material, std::move(defaultToolID), defaultCutDepth));
}

CMillToolConfiguration MakeTestTool(const std::string& id, int endType, double diameter,
                                    bool metric)
{
    CMillToolConfiguration tool;
    tool.SetUnits(metric ? ERateUnit::MillimetresPerMinute : ERateUnit::InchesPerMinute);
    tool.GetGeneralInfo().SetToolID(id);
    // With id "5" the description becomes "Tool 5" and the tool number "T5".
    tool.GetGeneralInfo().SetDescription("Tool " + id);
    tool.GetGeneralInfo().SetToolNumber("T" + id);
    tool.GetGeometry().SetEndType(endType);
    tool.GetGeometry().SetMainDiameter(diameter);
    return tool;
}

std::string DocumentText(const CXmlMarkup& markup)
{
    return markup.GetDocument();
}

void ConfigureTestCut(CBaseCut& cut, const std::string& name, const std::string& tool, int location,
                      double depth)
{
    cut.SetName(name);
    cut.AssignNewGUID();
    // Bound by reference, so the setters below act on the configuration the cut returns, not on a
    // local copy.
    CCutToolPathConfig& config = cut.GetToolPathConfig();
    config.SetLibraryToolToUse(tool);
    config.SetOverrideDefault(true);
    config.SetLocationType(location);
    config.SetStartDepth(0.0);
    config.SetFinishDepth(depth);
}
