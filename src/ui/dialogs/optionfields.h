// Field groups that several option pages show alike, each with the rules of its fields in one
// place:
//   CDepthFields        "Override default depth", the final depth it unlocks, the start depth,
//                       and the warning shown while the part's Z zero is at its bottom (the tool
//                       path and drill pages);
//   COriginPointFields  a point typed in the part's origin coordinates (the corner or centre the
//                       user chose) and kept in model coordinates (the zig-zag start, the drill
//                       layouts' reference points).
// A group makes its widgets; the page lays them out and owns them from then on. Numbers are
// shown and read in the user's locale (CNumberEdit); what a field left without a number means is
// the page's to say. User-interface thread only.
#pragma once

#include "geometry/point2d.h"

#include <QString>

#include <optional>

class CCutToolPathConfig;
class CMirvexDoc;
class CNumberEdit;
class COptionPage;
class QCheckBox;
class QFormLayout;
class QLabel;

class CDepthFields
{
  public:
    // The fields "overrideDepth", "finalDepth" and "startDepth", and the warning with the page's
    // text and object name; a change of the override box refreshes page.
    CDepthFields(COptionPage& page, unsigned warningText, const char* warningName);

    // The override box and the "Final" and "Start" rows.
    void AddRows(QFormLayout& form) const;
    // The warning, for the page to place.
    [[nodiscard]] QLabel* Warning() const { return m_warning; }

    // The configuration's stored depths (with at least decimals decimals when given), and the
    // warning while the part's Z zero is at its bottom.
    void Show(const CCutToolPathConfig& config, std::optional<int> decimals);
    // The final depth takes a number only while it overrides the default.
    void Update() const;
    // Writes the override and the depths; a field without a number writes its blank value. The
    // final depth is written only with the override, so the stored one is kept for when it is
    // switched on again.
    void Store(CCutToolPathConfig& config, double blankFinal, double blankStart) const;

  private:
    QCheckBox* m_override = nullptr;
    CNumberEdit* m_final = nullptr;
    CNumberEdit* m_start = nullptr;
    QLabel* m_warning = nullptr;
};

class COriginPointFields
{
  public:
    // The X and Y fields with these object names; document converts between model and origin
    // coordinates and must outlive the fields.
    COriginPointFields(const CMirvexDoc& document, const char* xName, const char* yName);

    // The "X" and "Y" rows with these captions.
    void AddRows(QFormLayout& form, unsigned xCaption, unsigned yCaption) const;

    // Shows a model point in origin coordinates, or the origin itself for none (with at least
    // decimals decimals when given).
    void Show(const std::optional<CDPoint2D>& model, std::optional<int> decimals);
    // The typed point in model coordinates; a field without a number takes the coordinate of
    // blank (a model point, or the origin itself for none).
    [[nodiscard]] CDPoint2D Read(const std::optional<CDPoint2D>& blank) const;
    void SetEnabled(bool enabled) const;

  private:
    [[nodiscard]] CDPoint2D ToOrigin(const std::optional<CDPoint2D>& model) const;

    const CMirvexDoc& m_document;
    CNumberEdit* m_x = nullptr;
    CNumberEdit* m_y = nullptr;
};
