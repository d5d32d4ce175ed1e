// CWindowImportContext: what an import asks of the user, answered with the program's dialogs, modal
// over a window: the import options in "AI Import Options" (every import starts with all four
// set) and the "Data Problem" question about keeping the cuts of a damaged design, whose default
// is no. The target unit is the unit of the document's part (inches without a part).
// User-interface thread only.
#pragma once

#include "filters/importcontext.h"

class CMirvexDoc;
class QWidget;

class CWindowImportContext final : public CImportContext
{
  public:
    // document must outlive the context; parent null: the active window.
    CWindowImportContext(const CMirvexDoc& document, QWidget* parent)
        : m_document(document),
          m_parent(parent)
    {}

    [[nodiscard]] ELengthUnit GetTargetUnits() const override;
    bool AskImportOptions(CImportOptions& options) override;
    bool AskContinueLoading() override;

  private:
    const CMirvexDoc& m_document;
    QWidget* m_parent;
};
