// Fixtures of the frame shape cut tests (oval, ellipse, parallel lines): services holding a part
// whose default tool is a flat end mill of a chosen diameter, so that new cuts have a tool cut
// width; writing a cut to XML text and reading it back through the factory; a cut in a container
// of its own.
#pragma once

#include "core/dynamic.h"
#include "core/xmlmarkup.h"
#include "cuts/basecut.h"
#include "cuts/cutcontainer.h"
#include "cuts/toolpathconfigsupport.h"
#include "machine/toolgeometry.h"
#include "support/testservices.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

class CFrameCutTest : public testing::Test
{
  protected:
    // An inch part whose default tool "T" is a flat 0.25 inch end mill.
    CFrameCutTest() { UsePart(0, 0.25); }

    // Puts a new part (units 0 inches, 1 millimetres) in the services, its default tool a flat
    // end mill of toolDiameter inches; cuts made afterwards are linked to it.
    void UsePart(int units, double toolDiameter)
    {
        m_services->toolLibrary = CMillToolLibrary();
        m_services->toolLibrary.AddTool(
            MakeTestTool("T", CMillToolGeometry::END_FLAT, toolDiameter));
        m_services->partContainer = MakeTestPartContainer(units, 0, "T");
    }

    CScopedTestServices m_services;
};

// The cut's element as the document writes it, inside a root element.
inline std::string WriteCutText(const CBaseCut& cut)
{
    CXmlMarkup markup;
    EXPECT_TRUE(markup.AddElement("Root") && markup.EnterElement());
    const CResultWMessages written = cut.WriteXML(markup);
    EXPECT_EQ(written.GetState(), CResult::OK);
    return markup.GetDocument();
}

// Reads the first "NewCut" under the root of text as the document does: creates the cut named by
// "Class" and lets it read itself. result receives the reader's answer; null when the class is
// unknown.
inline std::unique_ptr<CBaseCut> ReadCutText(const std::string& text, CResultWMessages& result)
{
    CXmlMarkup markup;
    EXPECT_TRUE(markup.SetDocument(text));
    EXPECT_TRUE(markup.FindElement("Root") && markup.EnterElement());
    EXPECT_TRUE(markup.FindElement("NewCut"));
    auto cut = DYNAMIC::CreateObject<CBaseCut>(markup.GetAttribute("Class"));
    if (cut != nullptr) result = cut->ReadXML(markup);
    return cut;
}

// Reads text into an existing cut (the reader's own behaviour on broken files).
inline CResultWMessages ReadCutTextInto(CBaseCut& cut, const std::string& text)
{
    CXmlMarkup markup;
    EXPECT_TRUE(markup.SetDocument(text));
    EXPECT_TRUE(markup.FindElement("Root") && markup.EnterElement());
    EXPECT_TRUE(markup.FindElement("NewCut"));
    return cut.ReadXML(markup);
}

// text with every occurrence of from replaced by to (from must occur).
inline std::string ReplaceText(std::string text, const std::string& from, const std::string& to)
{
    EXPECT_NE(text.find(from), std::string::npos) << from;
    for (auto at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
        text.replace(at, from.size(), to);
    return text;
}
