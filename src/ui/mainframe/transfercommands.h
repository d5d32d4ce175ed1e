// CTransferCommands: the commands that move cuts in and out of the part. Cut, Copy and Paste go
// through the system clipboard (ui/mainframe/cutclipboard.h), so that cuts travel within one
// running copy of the program and between two; Paste Into and Import Into add the cuts as new
// members of the one selected group or combination; Export writes the selected cuts as a design
// file; Import reads a drawing or design file with the import filters; Export AI writes the whole
// design as an Illustrator file.
//
// Every change to the document is one undo command run through the document's history: Cut
// deletes (and Undo brings the cuts back while the clipboard keeps them), Paste and Import add the
// cuts with ids of this document. Clipboard data that cannot be used is told to the user by the
// import command and replaced on the clipboard by an empty text, so that it is not offered again;
// no half-read cut enters the document.
//
// Enabling: nothing without a part. Copy, Cut and Export need a selection and no open editor.
// Paste, Paste Into, Import and Import Into are off while an editor is open on a part that holds
// cuts; Paste and Paste Into need cuts on the clipboard; Paste Into and Import Into need exactly
// one selected group or combination. Export AI needs a cut and no open editor.
//
// Failures: a cancelled file dialog, an empty selection and a clipboard text too short to be a
// design end silently; a design or Illustrator file that cannot be written is told in an error
// box, since the user would otherwise believe it written.
// User-interface thread only (QClipboard, modal dialogs over the parent window).
#pragma once

#include "core/sharedpointerwcontainer.h"

class CMirvexDoc;
class QClipboard;
class QWidget;

enum class ETransfer
{
    Cut,
    Copy,
    Paste,
    PasteInto,
    Export,
    Import,
    ImportInto,
};

class CTransferCommands
{
  public:
    // All three must outlive the object; dialogParent null: the active window.
    CTransferCommands(CMirvexDoc& document, QClipboard& clipboard, QWidget* dialogParent)
        : m_document(document),
          m_clipboard(clipboard),
          m_dialogParent(dialogParent)
    {}

    // The ribbon command of a transfer.
    [[nodiscard]] static int GetCommandId(ETransfer transfer);
    [[nodiscard]] bool CanTransfer(ETransfer transfer) const;
    // Runs the transfer when it is enabled.
    void OnTransfer(ETransfer transfer);
    [[nodiscard]] bool CanExportAI() const;
    // Asks for the file and writes the design when enabled.
    void OnExportAI();

  private:
    // The one selected group or combination, or an empty pointer.
    [[nodiscard]] CSharedPointerWContainer GetParentTarget() const;
    void CopyOrExport(ETransfer transfer);
    void Paste(const CSharedPointerWContainer& target);
    void Import(const CSharedPointerWContainer& target);
    // Tells the user that the file at the path was not written.
    void ReportNotWritten(const std::string& details) const;

    CMirvexDoc& m_document;
    QClipboard& m_clipboard;
    QWidget* m_dialogParent;
};
