// Fixtures of the tests that need a part and tools (cuts, documents): a minimal part to link
// configurations to, tools with chosen geometry and settings, and the services' part and library
// set for one test. The bodies live in toolpathconfigsupport.cpp, compiled once into the test
// support library, so the many test files including this header stay light to compile.
#pragma once

#include "machine/toolconfig.h"

#include <memory>
#include <string>

class CBaseCut;
class CBasePartContainer;
class CXmlMarkup;

// A container holding the smallest real part: the settings of CBasePart with these values, no
// outline of its own.
[[nodiscard]] std::shared_ptr<CBasePartContainer>
MakeTestPartContainer(ELengthUnit units, int material = 0, std::string defaultToolID = {},
                      double defaultCutDepth = 0.1);

// Puts a new part with these settings into the same container, as the document does when the
// user sets up the part anew.
void ReplaceTestPart(CBasePartContainer& container, ELengthUnit units, int material,
                     std::string defaultToolID, double defaultCutDepth = 0.1);

// A tool with an ID, end type and main diameter, in inches (inches per minute) or millimetres
// (millimetres per minute).
[[nodiscard]] CMillToolConfiguration MakeTestTool(const std::string& id, int endType,
                                                  double diameter, bool metric = false);

// Names the cut, gives it a new GUID and tool-path settings of its own: the library tool, where
// it cuts (a CCutToolPathConfig LOCATION_ value) and from the top down to depth.
void ConfigureTestCut(CBaseCut& cut, const std::string& name, const std::string& tool, int location,
                      double depth);

// The text of a markup document (for failure messages).
[[nodiscard]] std::string DocumentText(const CXmlMarkup& markup);
