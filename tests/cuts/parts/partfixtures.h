// Shared setup of the part tests: a materials library (Oak 3, Foam 7), a tool library ("T1" for
// any material, "T2" for foam only) and helpers to write a part into a document and read it back
// the way the document reader does.
#pragma once

#include "core/dynamic.h"
#include "core/xmlmarkup.h"
#include "cuts/parts/simplepart.h"
#include "machine/toollibrary.h"
#include "support/testservices.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace PART_TEST {

inline constexpr int kOak = 3;
inline constexpr int kFoam = 7;

class CPartTest : public testing::Test
{
  protected:
    CPartTest()
    {
        m_services->materials.Add({"Oak", kOak, true, {}});
        m_services->materials.Add({"Foam", kFoam, true, {}});

        CMillToolConfiguration anyMaterial;
        anyMaterial.GetGeneralInfo().SetToolID("T1");
        anyMaterial.GetGeneralInfo().SetDescription("Quarter inch flat");
        anyMaterial.SetAllSame(true);
        m_services->toolLibrary.AddTool(anyMaterial);

        CMillToolConfiguration foamOnly;
        foamOnly.GetGeneralInfo().SetToolID("T2");
        foamOnly.GetGeneralInfo().SetDescription("Foam cutter");
        foamOnly.SetAllSame(false);
        CMillToolConfigurationGeneric foam;
        foam.SetMaterial(kFoam);
        foamOnly.AddConfiguration(foam);
        m_services->toolLibrary.AddTool(foamOnly);
    }

    CScopedTestServices m_services;
};

// A record of the kind with the program defaults, in oak with tool "T1".
template <class TConfig>
TConfig OakConfig()
{
    TConfig config;
    config.Material = kOak;
    config.DefaultToolID = "T1";
    return config;
}

// The part written inside a "Doc" element, as document text.
inline std::string WriteDocument(const CBasePart& part, CResultWMessages* result = nullptr)
{
    CXmlMarkup xml;
    EXPECT_TRUE(xml.AddElement("Doc"));
    EXPECT_TRUE(xml.EnterElement());
    const CResultWMessages written = part.WriteXML(xml);
    if (result != nullptr) *result = written;
    EXPECT_TRUE(xml.LeaveElement());
    return xml.GetDocument();
}

// Reads the part of a document the way the document does: enters "NewPart", creates the kind
// its "Class" names and lets it read itself. Null when the kind is unknown.
inline std::unique_ptr<CBasePart> ReadDocument(const std::string& text, CResultWMessages& result)
{
    CXmlMarkup xml;
    EXPECT_TRUE(xml.SetDocument(text));
    EXPECT_TRUE(xml.FindElement("Doc"));
    if (!xml.FindChildElement("NewPart") || !xml.EnterElement()) return nullptr;
    std::unique_ptr<CBasePart> part = DYNAMIC::CreateObject<CBasePart>(xml.GetAttribute("Class"));
    if (part != nullptr) result = part->ReadXML(xml);
    return part;
}

}  // namespace PART_TEST
