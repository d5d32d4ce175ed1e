// The pages on which the user sets how one cut is machined, each editing the same
// CCutToolPathConfig (a copy the options sheet owns; the pages never touch the document's cuts):
//   CToolPathToolPage            the tool (or the part's default tool), plunge type, ramp angle;
//   CToolPathDepthPage           start depth and, overriding the part's default, final depth;
//   CToolPathPocketPage          the pocket kind that clears a filled cut (one choice per kind);
//   CZigZagOptionsPage           the zig-zag fill: angle, boundary, crosshatch, extra pass, start;
//   CToolPathSpecialOptionsPage  connected paths and the stepover.
//
// Contract:
// - A page reads the configuration into its controls the first time it is shown and writes them
//   back in Save (the sheet's OK); a page never shown saves nothing. The tool choice and the
//   pocket style are written at once, because the other pages follow them while the sheet is
//   open (the Depth page's cut width, the Zig Zag page's editability).
// - A page is editable unless locked points to true (a group that machines its members with
//   their own settings); a page that is not editable shows its values disabled and saves
//   nothing. Every time a page is shown it brings its enabled states and labels up to date.
// - Numbers are shown and read in the user's locale (CNumberEdit); an edit left without a number
//   reads as 0, which the configuration then limits (depths and stepover not below 0). Lengths
//   are in the part's unit, angles in degrees.
// - The Zig Zag page shows the start point in the document's origin coordinates (the corner or
//   centre the user chose for the part) and stores it in model coordinates.
// User-interface thread only; the configuration, the library and the document outlive the pages.
#pragma once

#include "cuts/cuttoolpathconfig.h"
#include "ui/dialogs/optionfields.h"
#include "ui/dialogs/optionpage.h"

#include <string>
#include <vector>

class CMillToolLibrary;
class CMirvexDoc;
class CNumberEdit;
class QCheckBox;
class QComboBox;
class QLabel;
class QListWidget;
class QRadioButton;
class QSpinBox;

// What the five pages share: the configuration, the lock, loading on first show and refreshing
// the enabled states on every show.
class CToolPathOptionPage : public COptionPage
{
    Q_OBJECT

  public:
    // Writes the controls into the configuration when the page was shown and is editable.
    void Save();
    // Every control takes the page's editability; an editable page then applies its rules.
    void Refresh() override;
    [[nodiscard]] virtual bool IsEditable() const;

  protected:
    // locked: null, or a flag the caller owns that makes the page read-only while it is true.
    CToolPathOptionPage(CCutToolPathConfig& config, const bool* locked, QWidget* parent);

    // Loads the controls the first time the page is shown.
    void showEvent(QShowEvent* event) override;
    // Reads the configuration into the controls.
    virtual void Load() = 0;
    // Writes the controls into the configuration.
    virtual void Store() = 0;
    // The rules of single controls, applied after every control took the page's editability.
    virtual void UpdateControls() {}

    [[nodiscard]] CCutToolPathConfig& Config() const { return m_config; }

  private:
    CCutToolPathConfig& m_config;
    const bool* m_locked;
    bool m_loaded = false;
};

class CToolPathToolPage final : public CToolPathOptionPage
{
    Q_OBJECT

  public:
    // The tools offered are the available tools of library that support the part's material.
    CToolPathToolPage(CCutToolPathConfig& config, const CMillToolLibrary& library,
                      const bool* locked = nullptr, QWidget* parent = nullptr);

  protected:
    void Load() override;
    void Store() override;

  private:
    void FillTools();
    // Rebuilds the plunge list for the tool in effect; code 0 names that tool's own type.
    void FillPlungeTypes();
    void OnToolChosen(int row);

    const CMillToolLibrary& m_library;
    std::vector<std::string> m_toolIDs;  // the IDs of list rows 1 and on
    QListWidget* m_tools = nullptr;
    QComboBox* m_plunge = nullptr;
    QSpinBox* m_rampAngle = nullptr;
};

class CToolPathDepthPage final : public CToolPathOptionPage
{
    Q_OBJECT

  public:
    explicit CToolPathDepthPage(CCutToolPathConfig& config, const bool* locked = nullptr,
                                QWidget* parent = nullptr);

  protected:
    void Load() override;
    void Store() override;
    // Final follows the override box; the labels follow the tool in effect.
    void UpdateControls() override;

  private:
    CDepthFields m_depth;
    QLabel* m_cutWidth = nullptr;
    QLabel* m_maxDepth = nullptr;
};

class CToolPathPocketPage final : public CToolPathOptionPage
{
    Q_OBJECT

  public:
    explicit CToolPathPocketPage(CCutToolPathConfig& config, const bool* locked = nullptr,
                                 QWidget* parent = nullptr);

  protected:
    void Load() override;
    // The style is written when clicked.
    void Store() override {}

  private:
    // The choice of each pocket kind, in the order of CPocketKind::Kinds().
    std::vector<QRadioButton*> m_choices;
};

class CZigZagOptionsPage final : public CToolPathOptionPage
{
    Q_OBJECT

  public:
    // document converts the start point between model and origin coordinates.
    CZigZagOptionsPage(CCutToolPathConfig& config, const CMirvexDoc& document,
                       const bool* locked = nullptr, QWidget* parent = nullptr);

    // Also needs a pocket kind that uses the zig-zag settings and, without a lock (a single cut),
    // a filled cut.
    [[nodiscard]] bool IsEditable() const override;

  protected:
    void Load() override;
    void Store() override;

  private:
    bool m_lockGiven;
    QCheckBox* m_boundary = nullptr;
    QCheckBox* m_crosshatch = nullptr;
    QCheckBox* m_extraPass = nullptr;
    CNumberEdit* m_angle = nullptr;
    QRadioButton* m_optimizeStart = nullptr;
    QRadioButton* m_specifyStart = nullptr;
    COriginPointFields m_start;
};

class CToolPathSpecialOptionsPage final : public CToolPathOptionPage
{
    Q_OBJECT

  public:
    explicit CToolPathSpecialOptionsPage(CCutToolPathConfig& config, const bool* locked = nullptr,
                                         QWidget* parent = nullptr);

  protected:
    void Load() override;
    void Store() override;
    // Stepover follows "Use Stepover".
    void UpdateControls() override;

  private:
    QCheckBox* m_connect = nullptr;
    QCheckBox* m_useStepover = nullptr;
    CNumberEdit* m_stepover = nullptr;
};
