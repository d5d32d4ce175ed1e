// What the core needs of the running application: curve tolerances, the machine's curve
// approximation, cut ids, the active document's part, length unit and current layer, the tool and
// materials libraries, reports to the user, the questions the core must ask the user while it
// reads a file, and the document's questions before work could be lost (save changes, the part,
// cut order and clean dialogs), and the user's remembered choices. The user interface installs its
// implementation at start-up; tests install a fixture. Worker threads never call the installed
// services: they install services of their own (CScopedThreadServices) that answer from snapshots
// taken when they start.
//
// The remembered choices (the last holding-tab size and type, the notices not to be shown again)
// live in the application's settings behind these services, never in process-wide state, so that
// every thread reads a consistent copy and every test starts from known choices.
#pragma once

#include "core/sharedpointerwcontainer.h"
#include "core/units.h"

#include <filesystem>
#include <list>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class CBasePart;
class CBasePartContainer;
class CMaterial;
class CMillMachineConfiguration;
class CMillToolLibrary;
class CResultWMessages;

// How finely curves are flattened into straight pieces: the kinds of GetTolerance.
enum class EToleranceKind : int
{
    Coarse = 0,   // 0.05 inch
    Fine = 1,     // 0.01 inch
    Machine = 2,  // the machine configuration's curve approximation
};

// The ordered list of cuts of the cut framework (cuts/cutcontainer.h declares the same alias).
using CCutList = std::list<CSharedPointerWContainer>;

// The user's answer to "Save changes to ...?" before unsaved changes could be lost.
enum class ESaveChangesAnswer
{
    Save,      // save under the current file name (Save As when there is none)
    SaveAs,    // save under a name the user chooses
    DontSave,  // drop the changes
    Cancel,    // keep the document and stop what was asked (also Esc or closing the question)
};

// The holding-tab size and type the user chose last, offered again by every new set of tabs.
// Each size keeps the length unit it was given in, so a later part in another unit gets the same
// length.
struct CRememberedTabDefaults
{
    double height = 0.0;
    ELengthUnit heightUnits = ELengthUnit::Inches;
    double length = 0.0;
    ELengthUnit lengthUnits = ELengthUnit::Inches;
    int type = 0;

    [[nodiscard]] bool operator==(const CRememberedTabDefaults&) const = default;
};

// The notices shown with the check box "Do not show this dialog again." (string 198).
enum class EOptOutNotice
{
    DrillConversion,       // a drill cut becomes line cuts
    DrillOffsetTooSmall,   // the offset of a drill cut's holes is below the tool
    DrillOffsetSpecified,  // a drill cut's holes are offset by the specified size
    ToolPathOffset,        // a cut changes between filled and unfilled with an unfitting side
};

class CApplicationServices
{
  public:
    virtual ~CApplicationServices() = default;

    // The flattening tolerance of a tolerance kind in the length unit `units`: Coarse is 0.05 inch,
    // Fine 0.01 inch, Machine the machine configuration's curve approximation converted from the
    // machine's own unit; a kind outside the enumeration gives the Coarse value. A machine value
    // below 0.0001 counts as 0.0001 and a non-finite one as the machine default 0.01, so flattening
    // never divides by zero or loops without bound.
    [[nodiscard]] double GetTolerance(EToleranceKind kind, ELengthUnit units) const;

    // The machine configuration's curve approximation length, in the unit
    // GetCurveApproximationUnits gives.
    [[nodiscard]] virtual double GetCurveApproximation() const = 0;
    [[nodiscard]] virtual ELengthUnit GetCurveApproximationUnits() const = 0;

    // The length unit of the active document's part; inches without one.
    [[nodiscard]] virtual ELengthUnit GetDocumentUnits() const = 0;

    // A fresh cut id, unique within the active document.
    [[nodiscard]] virtual int GetNextCutId() = 0;

    // Shows a result's title, errors and warnings to the user.
    virtual void ReportResult(const CResultWMessages& result) = 0;

    // The name of a material of the materials library; empty when it holds no such material.
    [[nodiscard]] virtual std::string GetMaterialName(int material) const = 0;

    // True when the machine configuration sets the spindle speed itself (a speed changer).
    [[nodiscard]] virtual bool GetMachineUsesSpeedChanger() const = 0;

    // The machine configuration as an immutable copy a worker thread may keep (the machine
    // dialog installs a new one).
    [[nodiscard]] virtual std::shared_ptr<const CMillMachineConfiguration>
    GetMachineConfigurationSnapshot() const = 0;

    // The application's tool library and materials library, one each for the whole process.
    [[nodiscard]] virtual const CMillToolLibrary& GetToolLibrary() const = 0;
    [[nodiscard]] virtual const CMaterial& GetMaterials() const = 0;
    // The tool library as an immutable snapshot that stays valid while the user edits the
    // library (an edit installs a new one): what cut representations hold, so that worker
    // threads never read the live library.
    [[nodiscard]] virtual std::shared_ptr<const CMillToolLibrary>
    GetToolLibrarySnapshot() const = 0;

    // The active document's part container, which new cuts' configurations share; null while no
    // document is open. The container itself may hold no part (an empty document).
    [[nodiscard]] virtual std::shared_ptr<CBasePartContainer> GetPartContainer() const = 0;

    // The layer on which new cuts and offset copies are placed.
    [[nodiscard]] virtual int GetCurrentLayerIndex() const = 0;

    // Asks the user to choose a replacement for a part's material that the materials library no
    // longer holds ("Material Missing"). True with `material` set to the choice; false, with
    // `material` unchanged, when the user gave no answer.
    virtual bool ChooseMissingMaterial(int& material) = 0;

    // Asks the user to choose a default tool usable with `material` in place of one the tool
    // library no longer offers ("Tool Missing"). True with `toolID` set to the choice; false, with
    // `toolID` unchanged, when the user gave no answer.
    virtual bool ChooseMissingDefaultTool(int material, std::string& toolID) = 0;

    // Shows an error the user can only acknowledge (a title, a main instruction and the
    // explanation), e.g. why a member of a combination cannot be deleted; details, when not
    // empty, are shown on request (which file, and the system's reason).
    virtual void ShowError(const std::string& title, const std::string& instruction,
                           const std::string& content, const std::string& details) = 0;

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
    // Shows a message the user can only acknowledge, with an information icon.
    virtual void ShowInformation(const std::string& title, const std::string& instruction,
                                 const std::string& content) = 0;
    // Shows a warning the user can only acknowledge, with the check box "Do not show this dialog
    // again." (string 198); true when the user ticked it.
    virtual bool ShowWarningWithOptOut(const std::string& title, const std::string& instruction,
                                       const std::string& content) = 0;
    // Asks a question answered with Yes or No (information icon, No the default button); true
    // only for Yes, false for No and when the user closed the question.
    virtual bool AskYesNo(const std::string& title, const std::string& instruction,
                          const std::string& content) = 0;
    // Tells the user that the tools of these cuts are no longer in the tool library for the
    // part's material ("Tools Are Invalid"), one name per line, offering to copy the names.
    virtual void ShowInvalidCutTools(const std::vector<std::string>& cutNames) = 0;

    // The active document's registry of all its cuts: adds (add true) or removes the cut and all
    // its descendants. Without a document nothing happens.
    virtual void RegisterCut(const CSharedPointerWContainer& cut, bool add) = 0;
    // Whether the cut (top-level or a member at any depth) is in the active document's registry;
    // false without a document. A cut that follows another (a text along a path) asks it before
    // using the other: a cut deleted from the document lives on in the undo history.
    [[nodiscard]] virtual bool IsCutRegistered(const CSharedPointerWContainer& cut) const = 0;

    // Takes the cut (with withDescendants also its descendants) out of the active document's
    // selection and tells the views; true when anything was removed.
    virtual bool DeselectCut(const CSharedPointerWContainer& cut, bool withDescendants) = 0;

    // --- remembered choices (the application's settings) ---------------------------------------
    // The tab size and type the user chose last; none before the first choice.
    [[nodiscard]] virtual std::optional<CRememberedTabDefaults>
    GetRememberedTabDefaults() const = 0;
    virtual void SetRememberedTabDefaults(const CRememberedTabDefaults& defaults) = 0;
    // Whether the user asked not to see the notice again.
    [[nodiscard]] virtual bool IsNoticeOptedOut(EOptOutNotice notice) const = 0;
    virtual void SetNoticeOptedOut(EOptOutNotice notice) = 0;
    // The height in pixels of the screen the program shows on; drawing sizes follow it.
    [[nodiscard]] virtual int GetScreenHeight() const = 0;
};

// The services of the calling thread: those installed for it with CScopedThreadServices, else the
// installed ones. Installing none before the first use is a programming error, and so is reaching
// the installed services from another thread than the one that installed them: a worker that
// forgot its snapshot services would read the user's live document while it changes. Either ends
// the program with a message on the standard error, in every build.
[[nodiscard]] CApplicationServices& GetApplicationServices();

// Installs the services for the calling thread, which becomes their owner (the caller keeps
// ownership of the object); null uninstalls them.
void SetApplicationServices(CApplicationServices* services);

// Installs services for the calling thread alone, for the scope: a worker thread answers the core
// from its own copies instead of the user's live document, which the user-interface thread keeps
// changing.
class CScopedThreadServices
{
  public:
    explicit CScopedThreadServices(CApplicationServices& services);
    CScopedThreadServices(const CScopedThreadServices&) = delete;
    CScopedThreadServices& operator=(const CScopedThreadServices&) = delete;
    ~CScopedThreadServices();

  private:
    CApplicationServices* m_previous;
};
