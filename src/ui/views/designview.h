// CDesignView: the "Design" tab. It draws the part outline and the cuts of the visible layers in
// their layer's colour, the part fitted into the view with a margin; without a part it says "No
// Part Defined". Model coordinates (the part's unit, y up, the part's centre at (0, 0)) map to
// pixels by one scale for both axes, so the part keeps its proportions.
#pragma once

#include "document/documentobserver.h"

#include <QWidget>

class CMirvexDoc;

class CDesignView final : public QWidget, public CDocumentObserver
{
    Q_OBJECT

  public:
    // document must outlive the view.
    explicit CDesignView(CMirvexDoc& document, QWidget* parent = nullptr);
    CDesignView(const CDesignView&) = delete;
    CDesignView& operator=(const CDesignView&) = delete;
    ~CDesignView() override;

    void OnDocumentUpdate(EViewHint hint, const CCutArray* cuts) override;

  protected:
    void paintEvent(QPaintEvent* event) override;

  private:
    CMirvexDoc& m_document;
};
