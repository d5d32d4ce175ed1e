// Opening a part file as the user does (CMirvexDoc::OnOpenDocument): what a damaged part makes
// the program say, and the questions for a material or default tool the libraries no longer hold
// - asked once, after the file was read, while the open document is still the one the user had.
#include "core/applicationservices.h"
#include "core/xmlmarkup.h"
#include "documentfixture.h"
#include "support/tempfolder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

using namespace DOCUMENT_TEST;

namespace {

// A material id no library of the tests holds.
constexpr int kLostMaterial = 55;

// The text with the content of its first <field> element replaced by value.
std::string WithField(std::string text, const std::string& field, const std::string& value)
{
    const std::string open = "<" + field + ">";
    const std::size_t begin = text.find(open);
    EXPECT_NE(begin, std::string::npos) << field;
    if (begin == std::string::npos) return text;
    const std::size_t end = text.find("</" + field + ">", begin);
    text.replace(begin + open.size(), end - begin - open.size(), value);
    return text;
}

// Every error and warning of the results, one a line.
std::string MessagesOf(const std::vector<CResultWMessages>& results)
{
    std::string text;
    for (const CResultWMessages& result : results) {
        for (const std::string& error : result.GetErrors())
            text += error + "\n";
        for (const std::string& warning : result.GetWarnings())
            text += warning + "\n";
    }
    return text;
}

class PartOpening : public CDocumentTest
{
  protected:
    PartOpening()
    {
        // The open document: a 10 x 8 part and a circle, unchanged since it was saved.
        AddCircle(1.0, 1, "open");
        document.SetModifiedFlag(false);
        services->missingMaterialAnswer = kPartMaterial;
    }

    // The text of a saved part of 6 x 4 with two circles, its material one the libraries no
    // longer hold.
    static std::string SavedPartText()
    {
        CMirvexDoc saved;
        const CScopedDocumentServices active(saved);
        saved.SetPart(MakePart(6.0, 4.0, ELengthUnit::Inches, 4, "Saved"));
        saved.AddCut(MakeCircle(0.0, 0.0, 0.5, "first"), -1);
        saved.AddCut(MakeCircle(2.0, 0.0, 0.5, "second"), -1);
        std::string text;
        EXPECT_TRUE(saved.SaveToXml(text).Succeeded());
        return WithField(text, "Material", std::to_string(kLostMaterial));
    }

    std::filesystem::path Write(const std::string& text) const
    {
        return folder.Write("opened.MirvexPart", text);
    }

    // The open document is still the one the fixture made.
    void ExpectUntouched() const
    {
        EXPECT_EQ(document.GetPart()->GetWidth(), 10.0);
        EXPECT_EQ(NamesOf(document.GetCutList()), std::vector<std::string>{"open"});
        EXPECT_TRUE(document.GetPathName().empty());
    }

    CTempFolder folder;
};

// A sound file is read a cut at a time, or parsed whole when that reading gives no answer: for a
// document type declaration, which it does not take apart, or for a file that changed while it
// was read (a question asked inside the reading would see that happen). Either way the user is
// asked once, after the read, and the answer is the material the part opens with.
TEST_F(PartOpening, MissingMaterialIsAskedOnceAndTheAnswerKept)
{
    enum class EChange
    {
        None,
        DocumentType,
        GrowsWhileAsked
    };
    for (const EChange change : {EChange::None, EChange::DocumentType, EChange::GrowsWhileAsked}) {
        SCOPED_TRACE(static_cast<int>(change));
        services->missingMaterialQuestions = 0;
        std::string text = SavedPartText();
        if (change == EChange::DocumentType) {
            const std::string declaration = "?>";
            text.insert(text.find(declaration) + declaration.size(),
                        "\n<!DOCTYPE MirvexPartAndCutsData>");
        }
        if (change == EChange::GrowsWhileAsked) {
            // Longer than the reading's first piece of text, which holds the part.
            text.insert(text.rfind("</"), "<!--" + std::string(std::size_t{1} << 19, '-') + "-->");
        }
        const std::filesystem::path path = Write(text);
        // Another program adds a line to the file while the question is open.
        services->whileAsking = [&] {
            if (change == EChange::GrowsWhileAsked) std::ofstream(path, std::ios::app) << "\n";
        };

        ASSERT_TRUE(document.OnOpenDocument(path)) << MessagesOf(services->reportedResults);
        EXPECT_EQ(services->missingMaterialQuestions, 1);
        EXPECT_EQ(services->missingToolQuestions, 0);  // the tool serves the chosen material
        EXPECT_EQ(document.GetPart()->GetMaterial(), kPartMaterial);
        EXPECT_EQ(document.GetPart()->GetWidth(), 6.0);
        EXPECT_EQ(NamesOf(document.GetCutList()), (std::vector<std::string>{"first", "second"}));
        EXPECT_TRUE(services->reportedResults.empty()) << MessagesOf(services->reportedResults);
    }
}

// A file that does not open asks nothing, though its part's material is lost: its problem is all
// the user hears of it. The cut-at-a-time reading meets the problem after the part, and the whole
// parse reads the file again or refuses it.
TEST_F(PartOpening, FileThatDoesNotOpenAsksNothing)
{
    // The second cut of a kind this program does not know.
    std::string unknownKind = SavedPartText();
    const std::string circle = "<NewCut Class=\"CCircleCut\"";
    const std::size_t second = unknownKind.find(circle, unknownKind.find(circle) + 1);
    ASSERT_NE(second, std::string::npos);
    unknownKind.replace(second, circle.size(), "<NewCut Class=\"CFutureCut\"");
    EXPECT_FALSE(document.OnOpenDocument(Write(unknownKind)));
    EXPECT_NE(MessagesOf(services->reportedResults).find("CFutureCut"), std::string::npos)
        << MessagesOf(services->reportedResults);

    // The second cut's name in another encoding than UTF-8.
    std::string latin1 = SavedPartText();
    const std::size_t name = latin1.find("<Name>second</Name>");
    ASSERT_NE(name, std::string::npos);
    latin1.replace(name, 19, std::string("<Name>s") + '\xE9' + "cond</Name>");
    EXPECT_FALSE(document.OnOpenDocument(Write(latin1)));
    EXPECT_EQ(services->shownErrors.size(), 1U);

    EXPECT_EQ(services->missingMaterialQuestions, 0);
    EXPECT_EQ(services->missingToolQuestions, 0);
    ExpectUntouched();
}

// A part or cut value the reader cannot take is named in the file's problems, which come before
// any question: a size or depth the part or cut cannot have is replaced with a warning and the
// file opens; a value that is no number, or a unit code that is none of the program's, keeps the
// file from opening, and nothing is asked of a file that does not open. The part's material is
// lost in every case, so a question asked too early, or asked at all, would show.
TEST_F(PartOpening, DamagedPartValuesAreNamedBeforeAnythingIsAsked)
{
    const struct
    {
        const char* field;
        const char* value;
        const char* named;
        bool opens;
    } cases[] = {
        {"Width", "abc", "CSimplePartAbstractData Width: \"abc\" is not a number.", false},
        {"Height", "", "CSimplePartAbstractData Height: \"\" is not a number.", false},
        {"Units", "99", "The part file holds an unknown value for \"Units\".", false},
        {"Units", "mm", "CBasePartData Units: \"mm\" is not a number.", false},
        {"PocketType", "zigzag", "CCutToolPathConfigData PocketType: \"zigzag\" cannot be read",
         false},
        {"ZigZagAngle", "nan", "CCutToolPathConfigData ZigZagAngle: \"nan\" cannot be read", false},
        // Opened last: the open document changes.
        {"Width", "-12", "Width of the part: -12 read, 0.1 used", true},
        {"Thickness", "0", "Thickness of the part: 0 read, 0.05 used", true},
        {"DefaultCutDepth", "-1", "Default cut depth of the part: -1 read, 0 used", true},
        {"StartDepth", "1e300", "CCutToolPathConfigData StartDepth: 1e+300 read, 1000000 used",
         true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.field) + " " + c.value);
        ResetTestServices();
        InstallLibraries(*services);
        services->missingMaterialAnswer = kPartMaterial;
        // What the user meets, in order: the file's problems, or a question.
        std::vector<std::string> met;
        services->onMessage = [this, &met] {
            met.push_back("problems:\n" + MessagesOf({services->reportedResults.back()}));
        };
        services->whileAsking = [&met] { met.emplace_back("question"); };

        const bool opened =
            document.OnOpenDocument(Write(WithField(SavedPartText(), c.field, c.value)));
        EXPECT_EQ(opened, c.opens);
        ASSERT_FALSE(met.empty());
        EXPECT_NE(met.front().find(c.named), std::string::npos) << met.front();
        if (c.opens) {
            EXPECT_EQ(met, (std::vector<std::string>{met.front(), "question"}));
            EXPECT_EQ(document.GetPart()->GetMaterial(), kPartMaterial);
        } else {
            EXPECT_EQ(met.size(), 1U) << "a file that does not open asks nothing";
            ExpectUntouched();
        }
    }
}

// What runs while a question is open (a repaint, a timer) finds the document the user has open,
// as it was: never the one being read.
TEST_F(PartOpening, QuestionsSeeTheOpenDocumentAsItWas)
{
    services->missingToolAnswer = kPartTool;
    services->missingMaterialAnswer = std::nullopt;  // the tool is then asked for too
    std::vector<std::string> seen;
    services->whileAsking = [this, &seen] {
        const CActiveDocumentServices& active = GetActiveDocumentServices();
        const std::shared_ptr<CBasePartContainer> container = active.GetPartContainer();
        seen.push_back(container == document.GetPartContainer() &&
                               container->GetPart() != nullptr &&
                               container->GetPart()->GetWidth() == 10.0 &&
                               NamesOf(document.GetCutList()) == std::vector<std::string>{"open"}
                           ? "open document"
                           : "another document");
    };
    services->toolLibrary = CMillToolLibrary();  // no tool serves the lost material
    ASSERT_TRUE(document.OnOpenDocument(Write(SavedPartText())))
        << MessagesOf(services->reportedResults);
    EXPECT_EQ(seen, (std::vector<std::string>{"open document", "open document"}));
    EXPECT_EQ(document.GetPart()->GetWidth(), 6.0);
}

// The reader's services serve its own thread for the read alone. A read under services a thread
// installed for itself (as a worker installs its snapshot) leaves the services installed for the
// program as they were: nothing outside the read, on another thread or on this one after its
// own scope, is answered from the document read or from services gone with a scope.
TEST_F(PartOpening, ReadingLeavesTheProgramsServicesAsTheyWere)
{
    const CApplicationServices* const before = &GetApplicationServices();
    {
        const CScopedThreadServices own(TestApplicationServices());
        CXmlMarkup markup;
        ASSERT_TRUE(markup.SetDocument(SavedPartText()));
        CMirvexDoc read;
        EXPECT_TRUE(read.LoadFromXml(markup).Succeeded());
        EXPECT_EQ(&GetActiveDocumentServices(), &TestApplicationServices().document);
    }
    EXPECT_EQ(&GetApplicationServices(), before);
}

}  // namespace
