// CUserQuestionServices: what the core tells the user and asks them — reported results, errors
// and notices, the questions while a file is read (a material or default tool the libraries no
// longer hold) and the document's questions before work could be lost (save changes, the part,
// cut order and clean dialogs). The application asks through modal dialogs; a worker thread asks
// nobody: it keeps what is reported for its owner and takes every question's safe answer (no,
// cancel, keep). Reached through GetUserQuestionServices (core/applicationservices.h).
#pragma once

#include "core/sharedpointerwcontainer.h"

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

class CBasePart;
class CResultWMessages;

// The user's answer to "Save changes to ...?" before unsaved changes could be lost.
enum class ESaveChangesAnswer
{
    Save,      // save under the current file name (Save As when there is none)
    SaveAs,    // save under a name the user chooses
    DontSave,  // drop the changes
    Cancel,    // keep the document and stop what was asked (also Esc or closing the question)
};

class CUserQuestionServices
{
  public:
    virtual ~CUserQuestionServices() = default;

    // --- telling the user -----------------------------------------------------------------------
    // Shows a result's title, errors and warnings to the user.
    virtual void ReportResult(const CResultWMessages& result) = 0;
    // Shows an error the user can only acknowledge (a title, a main instruction and the
    // explanation), e.g. why a member of a combination cannot be deleted; details, when not
    // empty, are shown on request (which file, and the system's reason).
    virtual void ShowError(const std::string& title, const std::string& instruction,
                           const std::string& content, const std::string& details) = 0;
    // Shows a message the user can only acknowledge, with an information icon.
    virtual void ShowInformation(const std::string& title, const std::string& instruction,
                                 const std::string& content) = 0;
    // Shows a warning the user can only acknowledge, with the check box "Do not show this dialog
    // again." (string 198); true when the user ticked it.
    virtual bool ShowWarningWithOptOut(const std::string& title, const std::string& instruction,
                                       const std::string& content) = 0;
    // Tells the user that the tools of these cuts are no longer in the tool library for the
    // part's material ("Tools Are Invalid"), one name per line, offering to copy the names.
    virtual void ShowInvalidCutTools(const std::vector<std::string>& cutNames) = 0;

    // --- while a file is read -------------------------------------------------------------------
    // Asks the user to choose a replacement for a part's material that the materials library no
    // longer holds ("Material Missing"). True with `material` set to the choice; false, with
    // `material` unchanged, when the user gave no answer.
    virtual bool ChooseMissingMaterial(int& material) = 0;
    // Asks the user to choose a default tool usable with `material` in place of one the tool
    // library no longer offers ("Tool Missing"). True with `toolID` set to the choice; false, with
    // `toolID` unchanged, when the user gave no answer.
    virtual bool ChooseMissingDefaultTool(int material, std::string& toolID) = 0;

    // --- the document's questions ---------------------------------------------------------------
    // Asks whether to save the changes of the document called name ("File Changed").
    virtual ESaveChangesAnswer AskSaveChanges(const std::string& name) = 0;
    // Asks for the file to save a document to (Save As), starting from path; true with path set
    // to the choice, false when the user cancelled.
    virtual bool AskSavePath(std::filesystem::path& path) = 0;
    // Asks the user to set up a part (the part dialog), starting from current (null: a new
    // part); null when the user cancelled.
    virtual std::unique_ptr<CBasePart> AskForPart(const CBasePart* current) = 0;
    // Lets the user arrange the cuts (the cut order dialog); true with order rearranged, false
    // when the user cancelled.
    virtual bool AskCutOrder(CCutList& order) = 0;
    // Asks for the smallest cut area to keep (the clean dialog), starting from area; true with
    // area set to the choice, false when the user cancelled.
    virtual bool AskMinimumCutArea(double& area) = 0;
    // Asks a question answered with Yes or No (information icon, No the default button); true
    // only for Yes, false for No and when the user closed the question.
    virtual bool AskYesNo(const std::string& title, const std::string& instruction,
                          const std::string& content) = 0;
};
