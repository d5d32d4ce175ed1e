// CPartDlg: "Part Setup", in which the user defines the stock: its style (rectangle or round — a
// round part is the oval within its width and height), name, width, height and thickness, where
// the XY origin lies (a corner or the centre, chosen on a picture of the stock), whether Z zero is
// the top or the bottom (a cube beside the choice marks the corner), an optional origin offset, the
// length unit, the material, the default tool and the default cut depth. It opens with the current
// part's settings, or for a new part with a fresh record (10 by 10 by 1 inches, depth 0.1, origin
// bottom-left, Z zero on top) named "New Mirvex Part".
//
// Numbers are typed in the user's locale (ui/base/numberedit.h). Changing the unit converts
// the numbers, so the stock stays the size it was (10 inches become 254 millimetres), shown to a
// ten-thousandth of an inch or a thousandth of a millimetre; a field that holds no number is left
// as it is. The default tools offered are the available tools for the chosen material; the
// part's own tool is chosen when the material has it, else the material's first tool (a material
// change keeps the chosen tool when it supports the new material).
//
// OK: with no tool for the material at all, "No Tools Defined" is shown and the dialog stays; a
// field that holds no number, or a width, height or thickness not above 0, is refused with a
// message naming it; otherwise the settings are checked (CSimplePartAbstract::ValidateSimpleConfig)
// and the problems shown in "Part Configuration Errors and Warnings": errors keep the dialog open,
// warnings may be fixed (the dialog stays) or ignored. A size the part could only take raised to
// its minimum is such an error, so the part built is always the one typed. Then the new part is
// built and the dialog ends accepted; TakePart hands the part over. An offset smaller than 0.0005
// in both directions counts as none. Cancel builds nothing. OK pressed again while one of these
// questions is open (assistive technology can press it) is refused, and the questions close with
// the dialog. The document is not touched here: its caller replaces the part. User-interface thread
// only.
#pragma once

#include "cuts/parts/simplepart.h"

#include <QDialog>

#include <array>
#include <memory>
#include <string>
#include <vector>

class CMaterial;
class CMillToolLibrary;
class CNumberEdit;
class CPartOriginPicture;
class CPartZeroPicture;
class QButtonGroup;
class QCheckBox;
class QComboBox;
class QGridLayout;
class QLabel;
class QLineEdit;
class QListWidget;

class CPartDlg final : public QDialog
{
    Q_OBJECT

  public:
    // current: the part to start from (null: a new part); defaultMaterial: the machine's default
    // material, taken when the part names none. The libraries must outlive the dialog.
    CPartDlg(const CBasePart* current, const CMillToolLibrary& tools, const CMaterial& materials,
             int defaultMaterial, QWidget* parent = nullptr);
    ~CPartDlg() override;

    // The part built by OK; null before and after Cancel.
    [[nodiscard]] std::unique_ptr<CBasePart> TakePart() { return std::move(m_part); }

    void accept() override;

  private:
    // The six numbers, in the order of their unit labels.
    enum ENumber
    {
        kWidth,
        kHeight,
        kThickness,
        kOffsetX,
        kOffsetY,
        kCutDepth,
        kNumberCount
    };

    void BuildStyleAndSize(QGridLayout& layout);
    void BuildOrigins(QGridLayout& layout);
    void BuildMachining(QGridLayout& layout);
    void Load(const CSimplePartAbstract::CConfig& config, bool round);
    // Lists the tools for the selected material, keeping the chosen tool when it is listed.
    void FillToolList();
    void UpdateUnitLabels();
    // The numbers shown in the unit just chosen.
    void OnUnitsChosen();
    // The offset fields follow "Use Offset"; the depth is off for a drag tool.
    void UpdateEnabling();
    [[nodiscard]] std::string SelectedToolID() const;
    // The settings as the fields give them (material and tool unchecked).
    [[nodiscard]] CSimplePartAbstract::CConfig ReadConfig() const;

    const CMillToolLibrary& m_tools;
    std::unique_ptr<CBasePart> m_part;
    // The ids of the listed tools: entry i + 1 of the list is tool i.
    std::vector<std::string> m_toolIDs;
    QButtonGroup* m_style = nullptr;
    QLineEdit* m_name = nullptr;
    std::array<CNumberEdit*, kNumberCount> m_numbers{};
    std::array<QLabel*, kNumberCount> m_unitLabels{};
    QButtonGroup* m_xyOrigin = nullptr;
    CPartOriginPicture* m_originPicture = nullptr;
    CPartZeroPicture* m_zeroPicture = nullptr;
    // The unit the numbers are shown in.
    ELengthUnit m_shownUnit = ELengthUnit::Inches;
    QButtonGroup* m_zOrigin = nullptr;
    QCheckBox* m_useOffset = nullptr;
    QComboBox* m_units = nullptr;
    QComboBox* m_material = nullptr;
    QListWidget* m_defaultTool = nullptr;
};
