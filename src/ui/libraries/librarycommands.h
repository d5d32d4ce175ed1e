// CLibraryCommands: the "Library" commands of the ribbon's "ToolPath & Machine" category that
// open the library dialogs over the main window: "Machine" edits the machine configuration,
// "Materials" the materials library, "Tools" the tool library. Accepted changes are in use at once
// and written to the user's file, and a file that cannot be written is reported (the changes stay
// in use for this run). Cancel changes neither the library nor its file. When an accepted change
// reaches the document's tool paths (libraryimpact.h), the document's views are told with hint
// ToolPathSettings and no cuts, so the 3D view computes again with the new library; a tool
// library's change tells the views of the cuts whose tools it touched, makes again those whose
// shapes read what changed (a tool's geometry, not its feeds, speeds or comment) and names each
// combination it turned past the hole limit (CMirvexDoc::ToolsChanged, hint CutsChanged).
#pragma once

#include "core/result.h"

#include <QObject>

class CLibraryStore;
class CRibbonBar;
class QWidget;

class CLibraryCommands final : public QObject
{
    Q_OBJECT

  public:
    // All three outlive the object; dialogs are modal over dialogParent.
    CLibraryCommands(CRibbonBar& ribbon, CLibraryStore& libraries, QWidget* dialogParent);

    // Opens the machine configuration dialog; true when the user accepted it.
    bool OnMachine();
    // Opens the materials dialog; true when the user accepted it.
    bool OnMaterials();
    // Opens the tool library dialog; true when the user accepted it.
    bool OnTools();

  private:
    // Tells the user what saving a library had to say, if anything.
    void ReportSaved(CResultWMessages saved, unsigned library, unsigned title) const;
    // Tells the document's views that the cuts' tool paths changed when affected.
    void TellViewsIf(bool affected) const;

    CLibraryStore& m_libraries;
    QWidget* m_dialogParent;
};
