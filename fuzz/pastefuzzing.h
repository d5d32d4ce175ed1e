// What the clipboard-paste fuzz target does with one input, shared with the test that replays its
// seed corpus in the normal test run: the bytes are pasted as clipboard text the way Paste does it,
// through the import command and the document's history, once at the top level and once into a
// group of the document. Undoing both must give the document's file back byte for byte, redoing
// both must bring the pasted cuts back, and the document saved and opened again must hold the same
// cuts and be saved to the same text. Nothing may crash, hang or trip an assertion, whatever the
// bytes.
#pragma once

#include "commands/commandmanager.h"
#include "core/xmlmarkup.h"
#include "cuts/circlecut.h"
#include "cuts/groupcut.h"
#include "cuts/parts/simplepart.h"
#include "document/documentservices.h"
#include "document/mirvexdoc.h"
#include "document/partfile.h"
#include "filters/importcontext.h"
#include "filters/importcutscommand.h"

#include <cassert>
#include <memory>
#include <string>
#include <string_view>

class CPasteFuzzContext final : public CImportContext
{
  public:
    [[nodiscard]] ELengthUnit GetTargetUnits() const override { return ELengthUnit::Inches; }
    bool AskImportOptions(CImportOptions& /*options*/) override { return true; }
    // Damaged data is kept as far as it was read: more of the readers' work is pasted.
    bool AskContinueLoading() override { return true; }
};

// The document's file text, written with the document as the active one.
inline std::string SavedForPasteFuzzing(CMirvexDoc& document)
{
    const CScopedDocumentServices active(document);
    std::string written;
    (void)document.SaveToXml(written);
    return written;
}

// A 12 x 8 inch part holding a circle and a group of one circle, as a user pastes into.
inline void StartPasteFuzzDocument(CMirvexDoc& document)
{
    auto part = std::make_unique<CRectangularPart>();
    CRectangularPart::CConfig config;
    config.Width = 12.0;
    config.Height = 8.0;
    [[maybe_unused]] const bool applied = part->ApplyConfig(config);
    assert(applied);
    document.SetPart(std::move(part));
    const auto circle = [](double x) {
        auto made = std::make_unique<CCircleCut>();
        made->SetCenter(CDPoint2D(x, 0.0));
        made->SetRadius(1.0);
        made->AssignNewGUID();
        return CSharedPointerWContainer(std::move(made));
    };
    document.AddCut(circle(-3.0), -1);
    CSharedPointerWContainer group(std::make_unique<CGroupCut>());
    group->GetCut()->AssignNewGUID();
    document.AddCut(group, -1);
    static_cast<CGroupCut*>(group->GetCut())->AddChild(circle(3.0));
}

inline void PasteForFuzzing(std::string_view bytes)
{
    if (!PART_FILE::IsValidUtf8(bytes)) return;
    CXmlMarkup clipboard;
    if (!clipboard.SetDocument(bytes) || !clipboard.HasSingleRoot()) return;
    CMirvexDoc document;
    const CScopedDocumentServices active(document);
    StartPasteFuzzDocument(document);
    const std::string before = SavedForPasteFuzzing(document);

    UNDO::CCommandManager& history = document.GetCommandManager();
    const CSharedPointerWContainer group = document.GetCutList().back();
    CPasteFuzzContext context;
    int pasted = 0;
    for (const CSharedPointerWContainer& target : {CSharedPointerWContainer(), group}) {
        auto paste =
            std::make_unique<UNDO::CImportCutsCommand>(document, target, clipboard, context);
        if (history.DoCommand(std::move(paste), true)) ++pasted;
    }
    const std::string after = SavedForPasteFuzzing(document);
    for (int i = 0; i < pasted; ++i)
        history.Undo(true);
    assert(SavedForPasteFuzzing(document) == before && "undo gives the file back");
    for (int i = 0; i < pasted; ++i)
        history.Redo(true);
    assert(SavedForPasteFuzzing(document) == after && "redo brings the pasted cuts back");

    CXmlMarkup saved;
    [[maybe_unused]] const bool parsed = saved.SetDocument(after);
    assert(parsed);
    CMirvexDoc reopened;
    [[maybe_unused]] const bool read = reopened.LoadFromXml(saved).Succeeded();
    assert(read && "what was pasted is saved and reads back");
    assert(reopened.GetCutCount() == document.GetCutCount() && "every pasted cut is saved");
    assert(SavedForPasteFuzzing(reopened) == after && "and is saved again to the same text");
}
