// Fixtures of the tool-path configuration tests: a minimal part to link configurations to, tools
// with chosen geometry and settings, and the services' part and library set for one test.
#pragma once

#include "core/xmlmarkup.h"
#include "cuts/parts/basepart.h"
#include "geometry/polygonwithholes.h"
#include "machine/toolconfig.h"
#include "support/testservices.h"

#include <memory>
#include <string>

// The smallest real part: the settings of CBasePart, no outline of its own.
class CTestPart final : public CBasePart
{
  public:
    CTestPart(int units, int material, std::string defaultToolID, double defaultCutDepth)
    {
        SetConfig(CConfig(defaultCutDepth, 2, 0, units, material, std::move(defaultToolID),
                          CDPoint2D(), false, "Test part"));
    }
    [[nodiscard]] std::unique_ptr<CBasePart> Clone() const override
    {
        CConfig config(0.0, 0, 0, 0, 0, {}, CDPoint2D(), false, {});
        GetConfig(config);
        return std::make_unique<CTestPart>(config.Units, config.Material, config.DefaultToolID,
                                           config.DefaultCutDepth);
    }
    void GetOutlinePolygons(CPolygonObjectsArray& out, int /*quality*/) const override
    {
        out.clear();
    }
};

inline std::shared_ptr<CBasePartContainer> MakeTestPartContainer(int units, int material = 0,
                                                                 std::string defaultToolID = {},
                                                                 double defaultCutDepth = 0.1)
{
    return std::make_shared<CBasePartContainer>(
        std::make_unique<CTestPart>(units, material, std::move(defaultToolID), defaultCutDepth));
}

// Puts a new part with these settings into the same container, as the document does when the
// user sets up the part anew.
inline void ReplaceTestPart(CBasePartContainer& container, int units, int material,
                            std::string defaultToolID, double defaultCutDepth = 0.1)
{
    container.SetPart(
        std::make_unique<CTestPart>(units, material, std::move(defaultToolID), defaultCutDepth));
}

// A tool with an ID, end type and main diameter, in inches (rate unit 0) or millimetres (2).
inline CMillToolConfiguration MakeTestTool(const std::string& id, int endType, double diameter,
                                           bool metric = false)
{
    CMillToolConfiguration tool;
    tool.SetUnits(metric ? 2 : 0);
    tool.GetGeneralInfo().SetToolID(id);
    tool.GetGeneralInfo().SetDescription("Tool " + id);
    tool.GetGeneralInfo().SetToolNumber("T" + id);
    tool.GetGeometry().SetEndType(endType);
    tool.GetGeometry().SetMainDiameter(diameter);
    return tool;
}

// The text of a markup document (for failure messages).
inline std::string DocumentText(const CXmlMarkup& markup)
{
    return markup.GetDocument();
}
