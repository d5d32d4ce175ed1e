// CMirvexDoc: the document — the part being machined, the cuts drawn on it, the layers, the
// current layer, the selection, the cuts open in an editor, the undo history and the transforms
// between model coordinates and the part's chosen origin. A plain model without a toolkit: views
// learn of changes through CDocumentObserver, and the questions the document must ask the user go
// through the application services.
//
// Contract:
// - Model coordinates are in the part's length unit, y up, the part's centre at (0, 0). Origin
//   coordinates are relative to the origin the user chose for the part.
// - Cuts are compared by identity (CSharedPointerWContainer equality), never by geometry or id.
//   The cut list holds the top-level cuts in order; the registry holds every cut of the document,
//   top-level cuts and their members at any depth, each once. Every selected cut and every edited
//   cut is registered, and the selection holds each cut once; a top-level cut has no parent.
//   Violations are programming errors: adding a cut the registry holds, removing or replacing one
//   it does not hold as a top-level cut, and a replacement it holds already stop the program in
//   every build (the registry answers in constant time); the rest are assertions.
// - Cut ids are unique and positive within the document: the document hands out the ids of new
//   cuts (AllocateCutId) and, after a file was read, the next id lies past the largest id kept
//   (LARGEST_READ_CUT_ID bounds it, so the counter never wraps).
// - Every change to cuts, layers or the part is an undoable command run through the command
//   manager (GetCommandManager); the manager brackets each run (IsChanging while it lasts) and
//   marks the document modified after each run that changed it. An editor's live change during a
//   gesture (a drag's step, the edit backup), which its command records when the gesture ends,
//   runs inside the same bracket (RunLiveChange) without marking the document.
// - Threads: the document belongs to the thread that made it, the user-interface thread, and no
//   other thread ever reads it: a worker reads a snapshot (TakeSnapshot), which the document's
//   own thread takes when the job starts, outside a command run. On that one thread the run's
//   bracket is the only record of a change under way, so the document keeps no lock: a copy
//   taken inside a run would copy half a change, and a copy on another thread would read the
//   cuts' cached outlines while drawing rebuilds them; either is a programming error that stops
//   the program in every build. A snapshot reads the document and changes nothing of it (its
//   copies follow copies only).
// - Views: hints raised during a run are held back and delivered once its bracket has closed and
//   the command manager has recorded it (DeliverHeldUpdates), in the order they were raised; a
//   hint that cannot even be held (memory running out) and a run that failed are delivered as one
//   hint 0 instead. An observer that throws while it takes a hint (memory running out in its
//   refresh, or any exception of its own) ends neither the run nor the program: it is asked once
//   more with hint 0 right away and, while that fails too, gets hint 0 in place of every later
//   hint until one succeeds.
// - File format and lifecycle (part document reading and writing, new, open, save, close): see
//   the sections below and document/partfile.h for the element names.
#pragma once

#include "commands/commandmanager.h"
#include "commands/commandtarget.h"
#include "core/result.h"
#include "cuts/combinationholes.h"
#include "cuts/cutcontainer.h"
#include "cuts/layer.h"
#include "document/cutselection.h"
#include "document/documentobserver.h"
#include "document/documentsnapshot.h"
#include "document/partfile.h"
#include "geometry/matrix3dslow.h"
#include "geometry/point2d.h"

#include <cstdint>
#include <filesystem>
#include <limits>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <unordered_map>
#include <utility>
#include <vector>

class CBasePart;
class CBasePartContainer;
class CPartDocumentChildren;
class CXmlTextSource;
class CXmlMarkup;
struct CToolChangeImpact;

class CMirvexDoc final : public UNDO::CCommandTarget
{
  public:
    // An empty document: no part, no cuts, the two default layers with layer 1 current, select
    // mode off, identity origin transforms, an empty history of at most 100 steps.
    CMirvexDoc();
    CMirvexDoc(const CMirvexDoc&) = delete;
    CMirvexDoc& operator=(const CMirvexDoc&) = delete;
    ~CMirvexDoc() override;

    // --- part and title -----------------------------------------------------------------------
    // The part, or null.
    [[nodiscard]] CBasePart* GetPart() const;
    [[nodiscard]] bool IsPartUndefined() const override;
    // The holder every cut's configuration shares; it lives as long as the document and only the
    // part inside it is replaced.
    [[nodiscard]] const std::shared_ptr<CBasePartContainer>& GetPartContainer() const
    {
        return m_part;
    }
    // Replaces the part (null is refused and changes nothing), rebuilds the origin transforms,
    // marks the document modified and takes the part's name as the title. No hint.
    void SetPart(std::unique_ptr<CBasePart> part);
    // The part's name, or "Empty" (string 510) without a part.
    [[nodiscard]] const std::string& GetTitle() const { return m_title; }
    void UpdateTitle();
    // The file the document was read from or last saved to; empty for a new document.
    [[nodiscard]] const std::filesystem::path& GetPathName() const { return m_pathName; }
    [[nodiscard]] bool IsModified() const { return m_modified; }
    void SetModifiedFlag(bool modified) { m_modified = modified; }
    // How often the drawing changed since the document was made: every run of a command that
    // changed it, and every change of the part or of the whole contents. Saving changes nothing.
    [[nodiscard]] std::uint64_t GetChangeCount() const { return m_changes; }

    // --- origin transforms --------------------------------------------------------------------
    // Rebuilds both transforms from the part's origin type and offset (identity without a part,
    // or for the centre origin without an offset).
    void UpdateOriginTransforms();
    // Shared, so holders see every later rebuild.
    [[nodiscard]] const std::shared_ptr<CMatrix3DSlow>& GetModelToOriginTransform() const
    {
        return m_modelToOrigin;
    }
    [[nodiscard]] const std::shared_ptr<CMatrix3DSlow>& GetOriginToModelTransform() const
    {
        return m_originToModel;
    }
    // Transforms point in place (toOrigin: model to origin coordinates) and returns it.
    CDPoint2D& ConvertOrigin(CDPoint2D& point, bool toOrigin) const;

    // --- cut list and registry ----------------------------------------------------------------
    [[nodiscard]] const CCutList& GetCutList() const override { return m_cuts; }
    [[nodiscard]] int GetCutCount() const { return static_cast<int>(m_cuts.size()); }
    void AddCut(const CSharedPointerWContainer& cut, int index) override;
    void RemoveCut(const CSharedPointerWContainer& cut) override;
    void ReplaceCut(const CSharedPointerWContainer& oldCut,
                    const CSharedPointerWContainer& newCut) override;
    [[nodiscard]] int GetCutIndex(const CSharedPointerWContainer& cut) const override;
    bool ExchangeCutOrder(CCutList& order) override;
    void RegisterCut(const CSharedPointerWContainer& cut, bool add) override;
    void KeepRoomFor(const CCutArray& cuts) override;
    // The room in lists of cuts (CActiveDocumentServices): a group's members take and return
    // their list nodes here, so that a run keeps them as it keeps the cut list's own.
    void TakeCutListNode(CCutList& nodes, const CSharedPointerWContainer& cut);
    void ReturnCutListNode(CCutList& list, CCutList::iterator node) noexcept;
    [[nodiscard]] bool IsCutInDocument(const CSharedPointerWContainer& cut) const override;
    // The array must not be empty; true when every cut of it is registered.
    [[nodiscard]] bool AreCutsInDocument(const CCutArray& cuts) const;
    [[nodiscard]] bool AreSelectedCutsInDocument() const override;
    [[nodiscard]] int GetRegisteredCutCount() const
    {
        return static_cast<int>(m_registry.size()) - m_takenOut;
    }

    // --- cut ids ------------------------------------------------------------------------------
    // The largest id a cut keeps when a file is read; a cut read with a larger one is given a
    // fresh id (references among the cuts read are kept). The ids past it leave room for a
    // billion new cuts, so the counter never wraps, whatever a file holds.
    static constexpr int LARGEST_READ_CUT_ID = std::numeric_limits<int>::max() / 2;

    // A fresh id, unique within the document. Running out of ids is a programming error that
    // stops the program in every build (an id handed out twice would merge two cuts in a file).
    [[nodiscard]] int AllocateCutId();
    // The id the next AllocateCutId gives.
    [[nodiscard]] int PeekNextCutId() const { return m_nextCutId; }
    // The id map cuts resolve their references with while a file or pasted data is read; id 0 is
    // never entered.
    void MapCutId(std::uint32_t id, const CSharedPointerWContainer& cut);
    [[nodiscard]] CSharedPointerWContainer FindCutById(std::uint32_t id) const override;
    void ClearCutIdMap() { m_cutIds.clear(); }

    // --- selection ----------------------------------------------------------------------------
    // With clearFirst the selection is emptied first; a non-empty cut is then appended unless it
    // is selected already, where it keeps its place: the selection holds each cut once, in the
    // order the cuts were first selected. With notify, hint 1 follows from sender (also when
    // only the clearing happened, or nothing changed).
    void SelectCut(const CSharedPointerWContainer& cut, bool clearFirst, bool notify) override
    {
        SelectCut(cut, clearFirst, notify, nullptr);
    }
    void SelectCut(const CSharedPointerWContainer& cut, bool clearFirst, bool notify,
                   const CDocumentObserver* sender);
    bool DeselectCut(const CSharedPointerWContainer& cut, bool withMembers, bool notify) override
    {
        return DeselectCut(cut, withMembers, notify, nullptr);
    }
    bool DeselectCut(const CSharedPointerWContainer& cut, bool withMembers, bool notify,
                     const CDocumentObserver* sender);
    // Empties the selection; hint 1 only when it was not empty and notify is set.
    void ClearSelection(bool notify) override { ClearSelection(notify, nullptr); }
    void ClearSelection(bool notify, const CDocumentObserver* sender);
    [[nodiscard]] bool IsCutSelected(const CSharedPointerWContainer& cut) const override;
    [[nodiscard]] const CCutArray& GetSelectedCuts() const override
    {
        return m_selection.GetCuts();
    }
    // The one selected cut, or an empty pointer.
    [[nodiscard]] CSharedPointerWContainer GetSingleSelectedCut() const;
    [[nodiscard]] bool AreSelectedCutsTopLevel() const;
    [[nodiscard]] bool AreSelectedCutsDefined() const;
    // 0 for no cuts or no defined cut; otherwise the AND of the defined cuts' capabilities.
    [[nodiscard]] static int GetCutCapabilities(const CCutArray& cuts);
    [[nodiscard]] int GetSelectionCapabilities() const
    {
        return GetCutCapabilities(m_selection.GetCuts());
    }

    // --- edited cuts and select mode ----------------------------------------------------------
    // The cuts open in an editor (null: none). Leaves select mode; makes the layers of the edited
    // cuts visible (hint 10) and, when the set changed, sends hint 4 from sender.
    void SetEditedCuts(const CDocumentObserver* sender, const CCutArray* cuts);
    // An empty cut ends editing.
    void SetEditedCut(const CDocumentObserver* sender, const CSharedPointerWContainer& cut);
    [[nodiscard]] const CCutArray& GetEditedCuts() const override { return m_edited; }
    [[nodiscard]] bool IsEditedCut(const CSharedPointerWContainer& cut) const;
    // True when the top-level cut or one of its members is edited.
    [[nodiscard]] bool IsCutBeingEdited(const CSharedPointerWContainer& cut) const;
    // True when the cut depends on an edited cut (a text laid along an edited path).
    [[nodiscard]] bool IsDependentOfEditedCut(const CSharedPointerWContainer& cut) const;
    void SetSelectMode(bool selectMode) { m_selectMode = selectMode; }
    [[nodiscard]] bool IsSelectMode() const { return m_selectMode; }

    // --- layers -------------------------------------------------------------------------------
    [[nodiscard]] CLayerArray& GetLayers() override { return m_layers; }
    [[nodiscard]] const CLayerArray& GetLayers() const { return m_layers; }
    [[nodiscard]] int GetCurrentLayerIndex() const override { return m_currentLayer; }
    int SetCurrentLayerIndex(int index) override;
    // The current layer's record; every change of the layers keeps the current index on one.
    [[nodiscard]] const CLayer& GetCurrentLayer() const;
    // Select mode on, the two default layers, layer 1 current.
    void ResetLayers();

    // --- history, views, contents -------------------------------------------------------------
    [[nodiscard]] UNDO::CCommandManager& GetCommandManager() { return m_commands; }
    // Undoes (undo true) or redoes up to count steps (a negative count is one step) while the
    // history allows; several steps run silently and end with one hint 0.
    void UndoRedo(bool undo, int count);
    // The rows of the undo or redo drop-down list ("Undo %s", newest first, at most 10).
    [[nodiscard]] std::vector<std::string> GetUndoRedoList(bool undo) const;

    void AddObserver(CDocumentObserver* observer);
    void RemoveObserver(CDocumentObserver* observer);
    // Keeps the current layer on the selection (the first selected cut's layer becomes current
    // when no selected cut lies on it), then tells every observer but sender.
    void UpdateAllViews(const CDocumentObserver* sender, EViewHint hint, const CCutArray* cuts);
    void UpdateAllViews(EViewHint hint, const CCutArray* cuts) override
    {
        UpdateAllViews(nullptr, hint, cuts);
    }

    // Drops the history, the cuts, the registry, the selection, the edited cuts and the part
    // (the holder stays). Layers, select mode, the id map and the transforms stay.
    void ResetContents();

    // --- threads ------------------------------------------------------------------------------
    // Copies the part, the cuts (the top-level cuts in list order, or with selectedOnly the
    // selected cuts in selection order) and the layers. The copies reach nothing of the
    // document: each copy the snapshot lists stands at the top of the copies (a selected member
    // keeps no link to its live parent), its members' parents are their parents' copies, and a
    // cut a copy follows is a copy too. Only on the document's own thread and outside a command
    // run (IsChanging); asked on another thread or during a run, it stops the program, in every
    // build.
    [[nodiscard]] std::shared_ptr<const CDocumentSnapshot>
    TakeSnapshot(bool selectedOnly = false) const;

    // The command manager's bracket (UNDO::CCommandHost): IsChanging during a run, modified flag
    // after a run that changed something, held hints delivered when the manager asks. An
    // editor's live change during a gesture runs inside it too, closing unchanged. Brackets may
    // nest; ending one that did not begin stops the program.
    void BeginCommandRun() override;
    void EndCommandRun(UNDO::ERunEnd end) noexcept override;
    void DeliverHeldUpdates() noexcept override;
    // Whether a run is under way: a command that asks the user inside its run lets the event
    // loop run in the middle of its change, and what it delivers (a timer, a queued call) must
    // not read the document meanwhile.
    [[nodiscard]] bool IsChanging() const { return m_runDepth > 0; }

    // --- part document file (document/mirvexdocfile.cpp) --------------------------------------
    // Appends the text of the part document to text (the file's bytes when text was empty). It
    // is written a cut at a time, never held as one tree: a document of 100,000 cuts saves in
    // about the time of reading it. Without a part the result is an error and only the layers
    // are written. The cuts ask this document, whichever is active, whether a cut they name is
    // one of its own (CScopedDocumentServices of a const document), so the bytes depend on this
    // document alone.
    [[nodiscard]] CResultWMessages SaveToXml(std::string& text) const;
    // Reads a part document from a loaded markup object into a fresh document and, when that
    // succeeded (OK or warning), puts its contents in place of this document's: history,
    // selection and edited cuts are dropped and hint 0 is sent. On error this document is left
    // exactly as it was and the result names what could not be read. A group or combination
    // with nothing to write is left out with a warning (CBaseCutWithChildren::KeepReadCut), so a
    // save writes back every cut read. Nothing is asked: a material or default tool the
    // libraries no longer hold stays as the file gives it (OnOpenDocument asks for them).
    [[nodiscard]] CResultWMessages LoadFromXml(CXmlMarkup& markup);
    // LoadFromXml of the part file at path as PART_FILE::LoadFile reads it, but read a cut at a
    // time (core/xmldocumentreader.h) instead of as one text and one tree: neither is ever
    // held, and a large part opens several times faster. No result, and this document untouched,
    // when the read fails or the file is not a sound part document of the form that reading
    // takes: LoadFile and LoadFromXml then read it and name its problem.
    [[nodiscard]] std::optional<CResultWMessages>
    LoadFileStreamed(const std::filesystem::path& path);
    // The same for a text already checked as UTF-8 (without a byte-order mark).
    [[nodiscard]] std::optional<CResultWMessages> LoadStreamed(CXmlTextSource& text);
    // Appends the text of an exported design of the given top-level cuts to text, written as the
    // part document is; no cuts give warning 648 and no text.
    [[nodiscard]] CResultWMessages ExportCuts(std::string& text, const CCutArray& cuts) const;

    // --- lifecycle (document/mirvexdoclifecycle.cpp) ------------------------------------------
    // Empties the document: contents, path and title, modified flag; hint 0.
    void DeleteContents();
    // A new document; unless first, the user is asked for a part (which may be refused).
    bool OnNewDocument(bool first);
    // Reads the file into a document of its own, a cut at a time when it is a sound document of
    // that form, else parsed whole. On error the problem is shown and the answer is false, this
    // document untouched and nothing asked. Otherwise the file's problems are shown, then the
    // user is asked once for a material or default tool the libraries no longer hold
    // (CBasePart::AskForMissingMaterialAndTool; an unanswered question is reported in its turn),
    // and only then does the file's content take the place of this document's: whatever runs
    // while a question is open meets this document as it was.
    bool OnOpenDocument(const std::filesystem::path& path);
    // Writes the file atomically; the outcome is reported to the user. A text larger than
    // largestFile (what the readers take; a test may give less) is refused by name before anything
    // is written. False on error or refusal, and the document stays modified.
    bool OnSaveDocument(const std::filesystem::path& path,
                        std::uintmax_t largestFile = PART_FILE::MAX_FILE_BYTES);
    // Asks about unsaved changes before they could be lost; true when the caller may go on.
    bool SaveModified();
    // Whether the window showing the document may close: every view is asked (all of them, even
    // after one refused), and when all agree, SaveModified decides.
    bool CanCloseFrame();
    // The Close command: when SaveModified agrees, the document is emptied.
    bool OnFileClose();
    // Lists the cuts whose tool the tool library no longer offers for the part's material and
    // shows the list to the user when it is not empty. Answers the cut names, group members after
    // their group.
    std::vector<std::string> ValidateCutTools();
    // The combinations past the hole limit now, taken before a change of the cuts' tools that no
    // command makes (no command counts it: cuts/combinationholes.h), for ToolsChanged after it.
    [[nodiscard]] CCombinationsPastHoleLimit TakeCombinationsPastHoleLimit() const;
    // After such a change (the tool library accepted in its dialog, the part's settings): the
    // outline of each of the reshaped top-level cuts, its members' too, is made again from the
    // tools as they are now (a pattern's holes follow its tool), the views hear it by hint with
    // the machined cuts (the reshaped ones among them), and then each combination among the
    // reshaped ones the change turned past the hole limit (one that `before` does not hold) is
    // named to the user once, under the title of string number title. The other cuts keep what
    // they made.
    void ToolsChanged(const CCombinationsPastHoleLimit& before, const CToolChangeImpact& impact,
                      EViewHint hint, unsigned title);

    // Part Options: in select mode the user edits the part; on OK it replaces the part, the tools
    // are checked, and ToolsChanged follows with hint 12 under "Part Setup" (the part's default
    // tool and depth are the tools of the cuts without their own). True when the part was
    // replaced.
    bool OnPartOptions();
    // Set Order (groupMembers false: the top-level cuts) or Reorder (true: the members of the one
    // selected group): the user arranges them and the new order runs as an undoable command.
    bool OnCutOrder(bool groupMembers);
    // Clean: asks for the smallest area to keep (starting from 0.0035) and removes the smaller
    // filled cuts as one undoable command; tells the user when there was nothing to remove.
    bool OnCleanCuts();

    // Enablers of the document's commands.
    [[nodiscard]] bool CanUndo() const { return m_commands.CanUndo(); }
    [[nodiscard]] bool CanRedo() const { return m_commands.CanRedo(); }
    [[nodiscard]] bool CanCloseSaveOrPrint() const { return !IsPartUndefined(); }
    [[nodiscard]] bool CanEditPartOptions() const { return m_selectMode; }
    [[nodiscard]] bool CanCleanCuts() const { return !m_cuts.empty(); }
    [[nodiscard]] bool CanSetOrder() const { return m_cuts.size() > 1; }
    // Exactly one group with more than one direct member is selected.
    [[nodiscard]] bool CanReorderGroup() const;

  private:
    // Moves everything of a document read from a file into this one (part, cuts, layers, ids).
    void AdoptContents(CMirvexDoc& read);
    // Takes the contents of a document read from a file (AdoptContents) and tells the views.
    void AdoptRead(CMirvexDoc& read);
    // Read the part document of a loaded markup object, or of the file at path a cut at a time
    // (no result when that takes no answer, as LoadFileStreamed), into this fresh document;
    // nothing is adopted or asked.
    [[nodiscard]] CResultWMessages ReadParsed(CXmlMarkup& markup);
    [[nodiscard]] std::optional<CResultWMessages>
    ReadFileStreamed(const std::filesystem::path& path);
    // Reads the part document into this (fresh) document, which is the active document of this
    // thread meanwhile.
    [[nodiscard]] CResultWMessages ReadPartDocumentActive(CPartDocumentChildren& children);
    [[nodiscard]] CResultWMessages ReadPartDocument(CPartDocumentChildren& children);
    // ReadPartDocumentActive a child at a time: no result when the read failed or the text is
    // not one sound document (LoadStreamed).
    [[nodiscard]] std::optional<CResultWMessages> ReadPartDocumentStreamed(CXmlTextSource& text);
    // Tells every observer but sender (see Views in the contract); never throws.
    void DeliverHint(const CDocumentObserver* sender, EViewHint hint,
                     const CCutArray* cuts) noexcept;
    // Gives the hint to one observer, or hint 0 when it is stale; an observer that throws is
    // stale, one that took hint 0 is not.
    void Tell(CDocumentObserver& observer, EViewHint hint, const CCutArray* cuts) noexcept;
    // Asks each stale observer once more with hint 0 (not while it is already being asked).
    void RefreshStaleObservers() noexcept;
    [[nodiscard]] bool IsStale(const CDocumentObserver* observer) const;
    void SetStale(const CDocumentObserver* observer, bool stale) noexcept;
    // The drawing changed (GetChangeCount).
    void NoteChange() { ++m_changes; }

    // One cut of the registry.
    struct CRegistration
    {
        CSharedPointerWContainer cut;
        // Taken out of the document by a run under way: kept until the run's bracket closes, so
        // that putting the cut back takes no memory.
        bool out = false;
        // Listed among the registrations taken out while a run is under way (nextOut).
        bool listed = false;
        const CBaseCutContImpl* nextOut = nullptr;
    };

    // Takes the registration of container out: at once outside a run, else kept, taken out,
    // until the run's bracket closes. Takes no memory.
    void Unregister(const CBaseCutContImpl* container) noexcept;
    // Marks the registration of container taken out and lists it (it is not listed yet).
    void ListTakenOut(const CBaseCutContImpl* container, CRegistration& entry) noexcept;
    // Drops the registrations still taken out and the cut list's spare nodes: no run is under
    // way any longer that could put them back.
    void DropTakenOut() noexcept;
    // The cut and its members at any depth, in m_family, whose room stays once made: walking a
    // family no larger than one walked before takes no memory (a put-back walks the families its
    // change walked). Empty m_family once done with it.
    const CCutArray& Family(const CSharedPointerWContainer& cut);

    struct CPendingHint
    {
        const CDocumentObserver* Sender;
        EViewHint Hint;
        bool HasCuts;
        CCutArray Cuts;
    };

    std::shared_ptr<CBasePartContainer> m_part;
    CCutList m_cuts;
    // Keyed by container: a cut sits in exactly one container for its whole life, and cut
    // identity is the identity of the held cut.
    std::unordered_map<const CBaseCutContImpl*, CRegistration> m_registry;
    // The registrations taken out during the run under way, listed through their nextOut, and
    // how many of the registry's entries are taken out.
    const CBaseCutContImpl* m_firstTakenOut = nullptr;
    int m_takenOut = 0;
    // Nodes of the cut list and of groups' member lists whose cuts left them during the run under
    // way, and those KeepRoomFor made: the cuts a run adds to a list take them first, so that
    // putting a cut back where it was takes no memory.
    CCutList m_spareNodes;
    CCutArray m_family;
    CCutSelection m_selection;
    CCutArray m_edited;
    UNDO::CCommandManager m_commands;
    bool m_selectMode = false;
    CLayerArray m_layers;
    int m_currentLayer = 1;
    std::map<std::uint32_t, CSharedPointerWContainer> m_cutIds;
    std::shared_ptr<CMatrix3DSlow> m_modelToOrigin;
    std::shared_ptr<CMatrix3DSlow> m_originToModel;
    int m_nextCutId = 1;
    bool m_modified = false;
    std::filesystem::path m_pathName;
    std::string m_title;
    std::vector<CDocumentObserver*> m_observers;
    // The observers that failed to take a hint, each once. Its room is kept for every observer,
    // so that one can be added to it when memory has run out.
    std::vector<const CDocumentObserver*> m_staleObservers;
    bool m_refreshingStale = false;
    // The command runs under way; brackets may nest.
    int m_runDepth = 0;
    // The thread the document belongs to, the only one that may take a snapshot.
    const std::thread::id m_ownerThread = std::this_thread::get_id();
    std::vector<CPendingHint> m_pendingHints;
    // A hint could not be held, or a run failed: the views get hint 0 in place of the held hints.
    bool m_fullUpdateOwed = false;
    std::uint64_t m_changes = 0;
};
