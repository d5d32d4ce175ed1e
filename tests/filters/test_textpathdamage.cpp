// A text laid along a path whose path the data does not give (an id no cut has, the text's own
// id, no id at all) is named in the problems of the read that found it, on both roads cuts come
// in by: a part opened, and the same cuts pasted from the clipboard. The text keeps every other
// setting, is laid horizontally, and the part is saved so only when the user saves it; every
// other value of the file comes back as it was read.
#include "../document/commandfixture.h"
#include "core/xmlmarkup.h"
#include "cuts/textcut.h"
#include "filters/importcutscommand.h"
#include "importsupport.h"
#include "support/tempfolder.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace {

using namespace DOCUMENT_TEST;
using FILTER_TEST::CScriptedImportContext;
using FILTER_TEST::kFixtures;

// The damaged parts: a rectangular part with a text "k9" (id 2) laid along a path, and the
// circle (id 15) it followed before its path id was changed.
struct CDamage
{
    const char* file;
    // The one problem the read must name, in the words of the text's window.
    const char* message;
};
const CDamage kDamages[] = {
    {"text-path-unknown-id.MirvexPart",
     "Path of the text k9: no cut has the id 999, so the text is laid Horizontal"},
    {"text-path-own-id.MirvexPart",
     "Path of the text k9: the cut with the id 2 leads back to the text itself, so the text is "
     "laid Horizontal"},
    {"text-path-no-id.MirvexPart",
     "Path of the text k9: no cut has the id 0, so the text is laid Horizontal"},
};

// Every warning reported to the user, in order.
std::vector<std::string> ReportedWarnings(const CTestServices& services)
{
    std::vector<std::string> warnings;
    for (const CResultWMessages& result : services.reportedResults)
        warnings.insert(warnings.end(), result.GetWarnings().begin(), result.GetWarnings().end());
    return warnings;
}

// The text with the content of every <field> element replaced by value.
std::string WithFields(std::string text, const std::string& field, const std::string& value)
{
    const std::string open = "<" + field + ">";
    const std::string close = "</" + field + ">";
    for (std::size_t at = text.find(open); at != std::string::npos; at = text.find(open, at)) {
        const std::size_t end = text.find(close, at);
        text.replace(at + open.size(), end - at - open.size(), value);
        at = end;
    }
    return text;
}

// The cuts of the part file as the clipboard carries them: an exported design of the same cuts.
std::string AsClipboardText(const std::string& part)
{
    const std::size_t first = part.find("\t<NewCut");
    const std::size_t end = part.rfind("</MirvexPartAndCutsData>");
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
           "<MirvexExportedCutData Version=\"0.1.0.0\">\n" +
           part.substr(first, end - first) + "</MirvexExportedCutData>\n";
}

// The one text among the cuts.
const CTextCut* TextAmong(const CMirvexDoc& document)
{
    const CTextCut* found = nullptr;
    for (const CSharedPointerWContainer& cut : AllCutsOf(document))
        if (const auto* text = dynamic_cast<const CTextCut*>(cut->GetCut())) found = text;
    return found;
}

// The text as the file gave it, but for its path: none.
void ExpectSettingsOfTheFile(const CTextCut& text)
{
    EXPECT_EQ(text.GetName(false), "k9");
    EXPECT_EQ(text.GetText(), "Q&A");
    EXPECT_EQ(text.GetFontInfo(), CTextCut::CFontInfo("DejaVu Sans", false, true));
    EXPECT_EQ(text.GetSizing(), 8);
    EXPECT_EQ(text.GetSpacing(), 0.5);
    EXPECT_EQ(text.GetRotation(), 0.25);
    EXPECT_EQ(text.GetPathOffset(), 0.5);
    EXPECT_TRUE(text.GetPathReverse());
    EXPECT_EQ(text.GetPathStartShift(), 1.25);
    EXPECT_EQ(text.GetCurveType(), CTextCut::CURVATURE_PATH);
    EXPECT_TRUE(text.GetPathLink().IsNull()) << "the text follows no cut";
}

// The tool the damaged parts' cuts name.
void AddTheirTool(CTestServices& services)
{
    services.toolLibrary.AddTool(MakeTestTool("1", CMillToolGeometry::END_FLAT, 0.125));
}

TEST(TextPathDamage, APartOpenedNamesTheTextAndTheIdAndKeepsEveryOtherValue)
{
    for (const CDamage& damage : kDamages) {
        SCOPED_TRACE(damage.file);
        CScopedTestServices services;
        InstallLibraries(*services);
        AddTheirTool(*services);
        CMirvexDoc opened;
        const CScopedDocumentServices active(opened);
        ASSERT_TRUE(opened.OnOpenDocument(kFixtures / damage.file));

        EXPECT_EQ(ReportedWarnings(*services), std::vector<std::string>{damage.message});
        EXPECT_FALSE(opened.IsModified()) << "nothing is saved over unless the user saves";
        const CTextCut* text = TextAmong(opened);
        ASSERT_NE(text, nullptr);
        ExpectSettingsOfTheFile(*text);
        EXPECT_TRUE(TextPathLinksAgree(opened));

        // Saved, the text is a horizontal one without a path; nothing else differs.
        std::string expected = ReadFileText(kFixtures / damage.file);
        for (const char* field :
             {"PathGUID", "PathOffset", "PathReverse", "PathStartShift", "CurveType"})
            expected = WithFields(expected, field, "0");
        EXPECT_TRUE(SameText(XmlOf(opened), expected));
    }
}

class TextPathDamagePaste : public CDocumentTest
{
  protected:
    TextPathDamagePaste() { AddTheirTool(*services); }
};

TEST_F(TextPathDamagePaste, PastedCutsNameTheTextAndTheIdAndKeepEveryOtherValue)
{
    for (const CDamage& damage : kDamages) {
        SCOPED_TRACE(damage.file);
        services->reportedResults.clear();
        UNDO::CCommandManager& history = document.GetCommandManager();
        CXmlMarkup clipboard;
        ASSERT_TRUE(clipboard.SetDocument(AsClipboardText(ReadFileText(kFixtures / damage.file))));
        CScriptedImportContext context;
        ASSERT_TRUE(history.DoCommand(std::make_unique<UNDO::CImportCutsCommand>(
                                          document, CSharedPointerWContainer(), clipboard, context),
                                      false));

        EXPECT_EQ(ReportedWarnings(*services), std::vector<std::string>{damage.message});
        const CTextCut* text = TextAmong(document);
        ASSERT_NE(text, nullptr);
        ExpectSettingsOfTheFile(*text);
        EXPECT_TRUE(TextPathLinksAgree(document));
        history.Undo(false);
    }
}

}  // namespace
