// The part document and the exported design are written a cut at a time, never as one tree. Their
// bytes must be the bytes the same writers give when the whole document is built as one tree: for
// every file the tests and the fuzz corpus hold that reads, for seeded random documents of every
// cut kind in both units, and for a document without a part (whose save fails).
#include "core/xmlmarkup.h"
#include "cuts/basecut.h"
#include "cuts/parts/basepart.h"
#include "document/partfile.h"
#include "documentfixture.h"
#include "randomdocument.h"
#include "support/tempfolder.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

using namespace DOCUMENT_TEST;

namespace {

const std::filesystem::path kDataFolder = std::filesystem::path(MIRVEX_TEST_DATA_DIR);

// Writes a file's root with the program's version and enters it.
void OpenRoot(CXmlMarkup& markup, const char* root)
{
    ASSERT_TRUE(markup.AddXMLDeclaration());
    ASSERT_TRUE(markup.AddElement(root) &&
                markup.SetAttribute(XML_NAME::VERSION, PART_FILE::ProgramFileVersion()) &&
                markup.EnterElement());
}

// The part document written into one tree, element after element.
std::string PartAsOneTree(const CMirvexDoc& document)
{
    CXmlMarkup markup;
    OpenRoot(markup, PART_FILE::PART_ROOT);
    EXPECT_TRUE(
        markup.AddElement(PART_FILE::LAYERS) &&
        markup.SetAttribute(PART_FILE::COUNT, static_cast<int>(document.GetLayers().size())) &&
        markup.EnterElement());
    for (const CLayer& layer : document.GetLayers())
        EXPECT_TRUE(layer.WriteXML(markup).Succeeded());
    EXPECT_TRUE(markup.LeaveElement());
    if (!document.IsPartUndefined()) {
        EXPECT_TRUE(document.GetPart()->WriteXML(markup).Succeeded());
        for (const CSharedPointerWContainer& cut : document.GetCutList())
            EXPECT_TRUE(cut->GetCut()->WriteXML(markup).Succeeded());
    }
    EXPECT_TRUE(markup.LeaveElement());
    return markup.GetDocument();
}

std::string DesignAsOneTree(const CCutArray& cuts)
{
    CXmlMarkup markup;
    OpenRoot(markup, PART_FILE::DESIGN_ROOT);
    for (const CSharedPointerWContainer& cut : cuts)
        EXPECT_TRUE(cut->GetCut()->WriteXML(markup).Succeeded());
    EXPECT_TRUE(markup.LeaveElement());
    return markup.GetDocument();
}

CCutArray TopLevelCuts(const CMirvexDoc& document)
{
    return {document.GetCutList().begin(), document.GetCutList().end()};
}

// Saves and exports document (bound as the active one) and compares both with one tree.
void ExpectWrittenAsOneTree(const CMirvexDoc& document)
{
    std::string saved;
    ASSERT_TRUE(document.SaveToXml(saved).Succeeded());
    EXPECT_EQ(saved, PartAsOneTree(document));
    if (document.GetCutList().empty()) return;
    std::string exported;
    ASSERT_TRUE(document.ExportCuts(exported, TopLevelCuts(document)).Succeeded());
    EXPECT_EQ(exported, DesignAsOneTree(TopLevelCuts(document)));
}

TEST(PartFileWriter, EveryReadableFileOfTheTestsSavesAsOneTreeWould)
{
    const std::vector<std::filesystem::path> folders = {
        kDataFolder / "document", kDataFolder / "ui",
        kDataFolder / ".." / ".." / "fuzz" / "corpus" / "partfile"};
    int read = 0;
    for (const std::filesystem::path& folder : folders) {
        for (const auto& entry : std::filesystem::directory_iterator(folder)) {
            if (entry.path().extension() != PART_FILE::PART_EXTENSION) continue;
            SCOPED_TRACE(entry.path().string());
            CScopedTestServices services;
            InstallLibraries(*services);
            CMirvexDoc document;
            const CScopedDocumentServices bound(document);
            CXmlMarkup markup;
            if (PART_FILE::LoadFile(entry.path(), markup).Failed() ||
                document.LoadFromXml(markup).Failed())
                continue;
            ExpectWrittenAsOneTree(document);
            ++read;
        }
    }
    EXPECT_GE(read, 8) << "the files are where the test expects them";
}

TEST(PartFileWriter, RandomDocumentsOfEveryKindSaveAsOneTreeWould)
{
    for (std::uint32_t seed = 1; seed <= 60; ++seed) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        CScopedTestServices services;
        InstallLibraries(*services);
        CMirvexDoc document;
        const CScopedDocumentServices bound(document);
        static_cast<void>(MakeRandomDocument(seed, document, *services));
        ASSERT_FALSE(document.GetCutList().empty());
        ExpectWrittenAsOneTree(document);
    }
}

TEST(PartFileWriter, ADocumentWithoutAPartWritesItsLayersAndFails)
{
    CScopedTestServices services;
    CMirvexDoc partless;
    const CScopedDocumentServices partlessBound(partless);
    std::string text;
    EXPECT_TRUE(partless.SaveToXml(text).Failed());
    EXPECT_EQ(text, PartAsOneTree(partless));
    EXPECT_NE(text.find(PART_FILE::LAYERS), std::string::npos);
}

}  // namespace
