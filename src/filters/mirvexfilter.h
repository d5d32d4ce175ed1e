// CMirvexFilter: imports a design file (".MirvexDesign", cuts exported from a part; the layout is
// in document/partfile.h). The file is recognised by the text "MirvexExportedCutData" within its
// first bytes. ReadExportedCuts is also what pasting cuts uses, since the clipboard holds the
// same XML text; only the texts that describe a failure differ.
#pragma once

#include "filters/basefilter.h"

class CXmlMarkup;

class CMirvexFilter final : public CBaseFilter
{
  public:
    // "Design Files (*.MirvexDesign)|*.MirvexDesign".
    [[nodiscard]] std::string GetFilterString() const override;
    // NotMine without the tag in the first bytes; Handled when at least one cut was read,
    // otherwise Unreadable.
    EImportCode Import(const std::filesystem::path& path, const CMagicBytes& magic, CCutArray& cuts,
                       CResultWMessages& messages, CImportContext& context) override;

    // Appends the cuts of the design document in markup to cuts; true when cuts holds at least
    // one cut at the end. fromFile chooses the failure text (427 for a file, 426 for pasted
    // text). A file from a newer program is refused (524) without touching cuts. A NewCut that
    // names no cut class ("This kind of cut is unknown:" and the class), or a cut whose reading
    // fails ("This element could not be read:", "NewCut", its number and class), ends the reading
    // in the error state and is itself left out; the cuts read before it are kept only when the
    // user says so (CImportContext::AskContinueLoading). A group or combination read with
    // nothing to write is left out with a warning naming it (CBaseCutWithChildren::KeepReadCut),
    // so what is read is what a save writes. No cut and no error or left-out cut gives warning
    // 641.
    // References between the cuts read (a text laid along a path) are resolved among them.
    bool ReadExportedCuts(CXmlMarkup& markup, CCutArray& cuts, bool fromFile,
                          CResultWMessages& messages, CImportContext& context) const;
};
