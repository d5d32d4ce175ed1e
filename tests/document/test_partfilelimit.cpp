// The one size limit of the part and design files: a save that would pass it is refused by name
// before anything is written, the old file as it was and nothing staged beside it; a file past it
// is named too large, with its size, where the user reads why it did not open; and the offset of
// a combination with the most holes an offset takes is saved within it and opens again.
#include "commands/offsetcutcommand.h"
#include "cuts/combinedcut.h"
#include "cuts/drillholelimits.h"
#include "document/partfile.h"
#include "mixedcutsfixture.h"
#include "support/patterncuts.h"
#include "support/tempfolder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <vector>

using namespace DOCUMENT_TEST;

namespace {

class PartFileLimit : public CDocumentTest
{
  protected:
    // A sparse file of the given size starting with head.
    std::filesystem::path WriteSparse(const std::string& name, const std::string& head,
                                      std::uintmax_t size) const
    {
        const std::filesystem::path path = folder / name;
        {
            std::ofstream file(path, std::ios::binary);
            file << head;
        }
        std::filesystem::resize_file(path, size);
        return path;
    }

    std::string ReportedErrors() const
    {
        std::string errors;
        for (const CResultWMessages& result : services->reportedResults)
            for (const std::string& error : result.GetErrors())
                errors += error + "\n";
        return errors;
    }

    CTempFolder folder;
};

// Both writers refuse a text past the limit before they write: the message names the file and
// both sizes, the old file keeps its bytes and nothing else is left in its folder. A text of
// exactly the limit is written, as the readers take a file of exactly the limit.
TEST_F(PartFileLimit, ASavePastTheLimitIsRefusedByNameAndTheOldFileStays)
{
    // About 1.5 MB of text: enough to show its size against a limit of 1 MB.
    CCutArray discs;
    for (int i = 0; i < 1000; ++i) {
        discs.push_back(MakeCircle(i % 40 * 0.2, i / 40 * 0.2, 0.05, "Disc"));
        document.AddCut(discs.back(), -1);
    }
    document.SetModifiedFlag(true);
    std::string text;
    ASSERT_TRUE(document.SaveToXml(text).Succeeded());
    std::string design;
    ASSERT_TRUE(document.ExportCuts(design, discs).Succeeded());
    constexpr std::uintmax_t kMegabyte = 1024 * 1024;
    ASSERT_GT(text.size(), kMegabyte);
    ASSERT_GT(design.size(), kMegabyte);
    ASSERT_LE(text.size(), 2 * kMegabyte);
    ASSERT_LE(design.size(), 2 * kMegabyte);

    const struct
    {
        const char* name;
        const char* file;
        std::size_t bytes;
        // Saves with the limit given; the errors the save gave.
        std::function<std::vector<std::string>(const std::filesystem::path&, std::uintmax_t)> save;
    } cases[] = {
        {"part document", "panel.MirvexPart", text.size(),
         [this](const std::filesystem::path& path, std::uintmax_t limit) {
             services->reportedResults.clear();
             const bool saved = document.OnSaveDocument(path, limit);
             EXPECT_EQ(saved, services->reportedResults.empty());
             EXPECT_EQ(document.IsModified(), !saved);
             std::vector<std::string> errors;
             for (const CResultWMessages& result : services->reportedResults) {
                 EXPECT_EQ(result.GetTitle(), "File Save Problems");
                 errors.insert(errors.end(), result.GetErrors().begin(), result.GetErrors().end());
             }
             return errors;
         }},
        {"exported design", "panel.MirvexDesign", design.size(),
         [&design](const std::filesystem::path& path, std::uintmax_t limit) {
             return PART_FILE::SaveFile(path, design, limit).GetErrors();
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::filesystem::path path = folder.Write(c.file, "the old file");
        const std::vector<std::string> refused = c.save(path, kMegabyte);
        EXPECT_EQ(refused, std::vector<std::string>{
                               "The file " + path.string() +
                               " was not saved: it would be 2 MB, more than the 1 MB a part "
                               "file may hold, and could not be opened again. The file was left "
                               "as it was."});
        EXPECT_EQ(ReadFileText(path), "the old file");
        EXPECT_EQ(folder.ListNames(), c.file) << "nothing staged is left";

        EXPECT_TRUE(c.save(path, c.bytes).empty());
        EXPECT_EQ(std::filesystem::file_size(path), c.bytes);
        std::filesystem::remove(path);
    }
    EXPECT_EQ(document.GetPathName(), folder / "panel.MirvexPart");
}

// A file one byte past the limit is not damaged but too large, and the error box says so with
// its size where the user reads why it did not open.
TEST_F(PartFileLimit, AFilePastTheLimitIsNamedTooLargeWithItsSize)
{
    const std::filesystem::path part =
        WriteSparse("large.MirvexPart", "<?xml version=\"1.0\"?>\n<MirvexPartAndCutsData>",
                    PART_FILE::MAX_FILE_BYTES + 1);
    EXPECT_FALSE(document.OnOpenDocument(part));
    ASSERT_EQ(services->shownErrors.size(), 1U);
    EXPECT_EQ(services->shownErrors.front().title, "File Load Error");
    EXPECT_EQ(services->shownErrors.front().content,
              "The file is too large to be a part file: " + part.string() +
                  " (257 MB, more than the 256 MB a part file may hold)");
    EXPECT_EQ(document.GetPathName(), std::filesystem::path());
}

// Advanced > Offset of a sheet minus as many holes as an offset takes: the copy is made, saved
// within the limit and opened again with the same cuts, to the byte.
TEST_F(PartFileLimit, TheOffsetOfTheLargestCombinationAnOffsetTakesSavesAndOpensAgain)
{
    const int rows = 50;
    const int columns = static_cast<int>(HoleRoadRow(EHoleRoad::Offset).limit) / rows;
    const double spacing = 0.5;
    // Holes of 1/4 in drilled with a tool of 1/8 in.
    services->toolLibrary.AddTool(MakeTestTool("E", CMillToolGeometry::END_FLAT, 0.125));
    const CSharedPointerWContainer grid =
        MakePatternGrid({columns, rows, spacing, 0.25, true, "Grid"});
    ConfigureTestCut(*grid->GetCut(), "Grid", "E", CCutToolPathConfig::LOCATION_ON_LINE, 0.25);
    CSharedPointerWContainer holder(std::unique_ptr<CBaseCut>{});
    CCombinedCut& combination = CCombinedCut::CreateIn(
        holder,
        {MakeRectangle({0, 0}, spacing * (2 * columns + 2), spacing * (2 * rows + 2), "Sheet")},
        {grid}, CBooleanOps::OPERATION_SUBTRACT);
    combination.SetName("Panel");
    combination.AssignNewGUID();
    document.AddCut(holder, -1);
    ASSERT_EQ(CountHolesBuilt(combination, EHoleRoad::Offset),
              HoleRoadRow(EHoleRoad::Offset).limit);

    ASSERT_TRUE(document.GetCommandManager().DoCommand(
        std::make_unique<UNDO::CCreateOffsetCutCommand>(document, CCutArray{holder},
                                                        UNDO::EOffsetSide::Outside, 0.1),
        false))
        << ReportedErrors();
    ASSERT_EQ(document.GetCutList().size(), 2U);
    const std::filesystem::path path = folder / "offset.MirvexPart";
    ASSERT_TRUE(document.OnSaveDocument(path)) << ReportedErrors();
    EXPECT_LE(std::filesystem::file_size(path), PART_FILE::MAX_FILE_BYTES);

    CMirvexDoc reopened;
    ASSERT_TRUE(reopened.OnOpenDocument(path)) << ReportedErrors();
    EXPECT_TRUE(SameText(XmlOf(reopened), XmlOf(document)));
}

}  // namespace
