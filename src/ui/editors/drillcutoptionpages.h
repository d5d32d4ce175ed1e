// The drill cut's option pages and the sheet that shows them: "Style" (instructions), "Single
// Hole", "Grid Layout", "Radial Layout", "Dimensions" (depths and hole diameter) and the tool
// page of the tool-path options. Beside them CAbstractOriginPage, the base of the grid and radial
// pages, which holds the nine reference-location buttons (which point of the pattern the typed
// X and Y name).
//
// Contract:
// - The pages edit two copies the sheet owns: the drill options and the cut's tool-path
//   configuration. Nothing in the document changes while the sheet is open; the drill editor
//   records the copies as one step after OK.
// - The style is one value in the options copy: each style page has the radio button that
//   selects its style, and a page's values reach the copy only while its style is selected. A
//   page's values are stored when the user leaves it and, for the page shown, on OK; so values
//   typed on a page whose style the user then gives up stay out of the cut.
// - While its style is not selected every control of a grid or radial page but its radio button
//   is disabled.
// - Positions are shown and typed in part-origin coordinates and stored in model coordinates.
//   Numbers are read in the user's locale; a field left without a number keeps the stored value.
//   The layouts limit what they take (counts 1..5000, spacings and radius 0.001..10000); a
//   specified diameter is held to 0.001..5000.
// User-interface thread only; the copies and the document outlive the pages.
#pragma once

#include "cuts/cuttoolpathconfig.h"
#include "cuts/drillcut.h"
#include "geometry/point2d.h"
#include "ui/dialogs/optionfields.h"
#include "ui/dialogs/optionpage.h"

#include <memory>
#include <vector>

class CMirvexDoc;
class CNumberEdit;
class COriginAnchorButtons;
class CPropertySheetWStyles;
class CToolPathOptionPage;
class QCheckBox;
class QLabel;
class QRadioButton;
class QSettings;

// What the drill pages share: the options copy, loading on construction and storing on request.
class CDrillCutOptionPage : public COptionPage
{
    Q_OBJECT

  public:
    // Writes the page's values into the copies (as far as its style allows).
    virtual void Save() = 0;

  protected:
    explicit CDrillCutOptionPage(DrillCutData::COptions& options);

    DrillCutData::COptions& m_options;
};

// "Style": how to choose a layout.
class CDrillCutStylePage final : public CDrillCutOptionPage
{
    Q_OBJECT

  public:
    explicit CDrillCutStylePage(DrillCutData::COptions& options);
    void Save() override {}
};

// "Single Hole": the hole's position.
class CDrillCutSingleStylePage final : public CDrillCutOptionPage
{
    Q_OBJECT

  public:
    CDrillCutSingleStylePage(DrillCutData::COptions& options, const CMirvexDoc& document);
    void Save() override;

  private:
    void Refresh() override;

    COriginPointFields m_position;
    QRadioButton* m_use = nullptr;
};

// The reference-location buttons of the grid and radial pages.
class CAbstractOriginPage : public CDrillCutOptionPage
{
    Q_OBJECT

  public:
    [[nodiscard]] int GetAnchor() const;

  protected:
    explicit CAbstractOriginPage(DrillCutData::COptions& options);

    void SetAnchor(int anchor);
    [[nodiscard]] COriginAnchorButtons* GetAnchorButtons() const { return m_anchors; }
    // Enables every control but the style button while the page's style is selected.
    void EnableForStyle(EDrillLayoutStyle style, QRadioButton* styleButton);
    void Refresh() override = 0;

  private:
    COriginAnchorButtons* m_anchors = nullptr;
};

// "Grid Layout": reference location, counts, spacings, angle.
class CDrillCutGridStylePage final : public CAbstractOriginPage
{
    Q_OBJECT

  public:
    CDrillCutGridStylePage(DrillCutData::COptions& options, const CMirvexDoc& document);
    void Save() override;

  protected:
    void Refresh() override;

  private:
    COriginPointFields m_position;
    QRadioButton* m_use = nullptr;
    CNumberEdit* m_columns = nullptr;
    CNumberEdit* m_rows = nullptr;
    CNumberEdit* m_angle = nullptr;
    CNumberEdit* m_columnSpacing = nullptr;
    CNumberEdit* m_rowSpacing = nullptr;
};

// "Radial Layout": reference location, count, radius, angle, centre hole.
class CDrillCutRadialStylePage final : public CAbstractOriginPage
{
    Q_OBJECT

  public:
    CDrillCutRadialStylePage(DrillCutData::COptions& options, const CMirvexDoc& document);
    void Save() override;

  protected:
    void Refresh() override;

  private:
    COriginPointFields m_position;
    QRadioButton* m_use = nullptr;
    CNumberEdit* m_holes = nullptr;
    CNumberEdit* m_angle = nullptr;
    CNumberEdit* m_radius = nullptr;
    QCheckBox* m_includeCenter = nullptr;
};

// "Dimensions": the depths and the hole diameter.
class CDrillCutHoleDimensionPage final : public CDrillCutOptionPage
{
    Q_OBJECT

  public:
    // The largest and smallest diameter a hole may be given.
    static constexpr double MIN_DIAMETER = 0.001;
    static constexpr double MAX_DIAMETER = 5000.0;

    CDrillCutHoleDimensionPage(CCutToolPathConfig& config, DrillCutData::COptions& options);
    void Save() override;

  private:
    // Also follows the tool page, which may have chosen another tool since the page was shown.
    void Refresh() override;

    CCutToolPathConfig& m_config;
    CDepthFields m_depth;
    QLabel* m_defaultDepth = nullptr;
    QLabel* m_toolWidth = nullptr;
    QRadioButton* m_useTool = nullptr;
    QRadioButton* m_specify = nullptr;
    CNumberEdit* m_diameter = nullptr;
    QCheckBox* m_fill = nullptr;
};

// The "Options" sheet of a drill cut over the copies it owns.
class CDrillCutOptionsSheet
{
  public:
    // settings: the program's, whose visual style the header band shows (null: the default
    // settings store); it must outlive the sheet.
    CDrillCutOptionsSheet(const CMirvexDoc& document, const CCutToolPathConfig& config,
                          const DrillCutData::COptions& options, const QSettings* settings,
                          QWidget* parent);
    ~CDrillCutOptionsSheet();
    CDrillCutOptionsSheet(const CDrillCutOptionsSheet&) = delete;
    CDrillCutOptionsSheet& operator=(const CDrillCutOptionsSheet&) = delete;

    // Shows the sheet modally; true after OK (the copies then hold the user's values).
    bool Exec();
    [[nodiscard]] const CCutToolPathConfig& GetConfig() const { return m_config; }
    [[nodiscard]] const DrillCutData::COptions& GetOptions() const { return m_options; }

  private:
    // Stores the page the user leaves.
    void OnPageLeft(int page);

    CCutToolPathConfig m_config;
    DrillCutData::COptions m_options;
    std::unique_ptr<QSettings> m_ownSettings;
    std::unique_ptr<CPropertySheetWStyles> m_sheet;
    std::vector<CDrillCutOptionPage*> m_drillPages;
    CToolPathOptionPage* m_toolPage = nullptr;
    int m_shownPage = 0;
};
