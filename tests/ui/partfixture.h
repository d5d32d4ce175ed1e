// The part fixtures the window tests open (tests/data/ui: everykind.MirvexPart with one cut of
// every kind, selection.MirvexPart with circles to pick) and what they read from documents and
// files: the file text a document saves, a cut by name or class, a file's bytes, and the fixture's
// text changed before it is opened.
#pragma once

#include "core/xmlmarkup.h"
#include "cuts/basecut.h"
#include "document/mirvexdoc.h"

#include <QtTest>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <string_view>

inline const std::filesystem::path kFixture =
    std::filesystem::path(MIRVEX_TEST_DATA_DIR) / "ui" / "everykind.MirvexPart";
// Circles of radius 0.5 inch on shown, hidden and locked layers, to be picked.
inline const std::filesystem::path kSelectionPart =
    std::filesystem::path(MIRVEX_TEST_DATA_DIR) / "ui" / "selection.MirvexPart";

// The bytes of a file (empty when it cannot be read).
inline std::string ReadBytes(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Replaces the first from in text by to; a fixture without from fails the test.
inline void Replace(std::string& text, const std::string& from, const std::string& to)
{
    const std::size_t at = text.find(from);
    QVERIFY2(at != std::string::npos, from.c_str());
    text.replace(at, from.size(), to);
}

// The fixture's text turned into a 300 mm by 250 mm part (it is 12 by 10 inches).
inline void ToMillimetres(std::string& fixtureText)
{
    Replace(fixtureText, "<Height>10</Height>", "<Height>250</Height>");
    Replace(fixtureText, "<Width>12</Width>", "<Width>300</Width>");
    Replace(fixtureText, "<Units>0</Units>", "<Units>1</Units>");
}

// The fixture's text, as millimetres when asked.
inline std::string FixtureText(bool millimetres)
{
    std::string text = ReadBytes(kFixture);
    if (millimetres) ToMillimetres(text);
    return text;
}

// The fixture's text naming a material (77) and a default tool (999) the libraries do not hold:
// opening it asks "Material Missing" and "Tool Missing".
inline std::string FixtureTextWithMissingEntries()
{
    std::string text = ReadBytes(kFixture);
    Replace(text, "<Material>1</Material>", "<Material>77</Material>");
    Replace(text, "<DefaultToolID>1</DefaultToolID>", "<DefaultToolID>999</DefaultToolID>");
    return text;
}

// The document's file text, as it would be saved (empty when it cannot be written).
inline std::string FileText(const CMirvexDoc& document)
{
    std::string markup;
    if (document.SaveToXml(markup).Failed()) return {};
    return markup;
}

// The top-level cut of that name (empty: none).
inline CSharedPointerWContainer CutNamed(const CMirvexDoc& document, const std::string& name)
{
    for (const CSharedPointerWContainer& cut : document.GetCutList())
        if (cut->GetCut()->GetName(false) == name) return cut;
    return {};
}

// The first top-level cut of a class (empty: none).
inline CSharedPointerWContainer FirstCut(const CMirvexDoc& document, std::string_view className)
{
    for (const CSharedPointerWContainer& cut : document.GetCutList())
        if (std::string_view(cut->GetCut()->GetClassName()) == className) return cut;
    return {};
}
