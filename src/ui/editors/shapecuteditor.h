// CShapeCutEditor: the editor of the seven shape kinds (circle, ellipse, oval, rectangle, rounded
// rectangle, regular polygon, parallel lines). Besides the layout by dragging of
// CPrimativeCutEditor, it shows the kind's values in the controls of the kind's ribbon category
// "Configuration" (the centre, sizes, angle and the kind's options) and in its options dialog;
// every value the user enters there is one undoable geometry command of the kind
// (commands/shapegeometrycommands.h). One editor class serves every kind: what tells the kinds
// apart is a row of data, CShapeKind, and the rows are listed in shapecuteditors.h.
//
// Contract:
// - A kind lists its controls (boxes) in the order in which a new shape reads them, and says how
//   its cut's values are read (read) and how a change is made (makeCommand).
// - Lengths in the part's length unit; the ribbon's centre in part-origin coordinates, the
//   values a kind reads and writes in model coordinates; angles in the ribbon in degrees, in the
//   values in radians (folded into [-pi, pi]). Numbers in the user's locale.
// - A cut with a centre (defined, or too small to be defined, which keeps its centre and sizes):
//   each control changes its own value only (its mask bit), and not when the number lies within
//   the control's tolerance of the cut's value; the centre has no tolerance, every entry records
//   a command. An angle whose size is below kSmallAngle is recorded as 0.
// - A cut without a centre (a new shape): any entry defines the whole shape from every control at
//   once (the kind's whole mask); undoing that command takes the centre away again.
// - A control whose text is no number (blank too), or a width, height or radius not above 0, is
//   refused with a message naming it (ui/base/numberedit.h), and nothing changes; a corner
//   radius typed negative is taken as 0.
// - The controls show the cut's values once it has a centre; before, the values last entered for
//   the kind in this view (remembered by the view's editor registry). The options always show the
//   cut's own.
// - After each change, the view hears hint 5, the child editor (or the view) is refreshed and so
//   is the options dialog (shapeoptionsdlg.h), which the Settings button and a click in Layout
//   mode show; it is hidden before a child editor opens and goes with the editor.
#pragma once

#include "ui/editors/primativecuteditor.h"
#include "ui/editors/shapeoptionsdlg.h"
#include "ui/editors/shapevalues.h"

#include <QPointer>

#include <memory>
#include <span>

class CBaseCut;
class CMirvexDoc;

namespace UNDO {
class CCommand;
}

// What a control of a shape's "Configuration" category holds.
enum class EShapeBox
{
    CentreX,   // edit box: the centre's x (part-origin coordinates)
    CentreY,   // edit box: the centre's y
    Length,    // edit box: a size or a radius, 3 decimals
    Angle,     // edit box: the rotation in degrees, 2 decimals
    Sides,     // combo box with an edit field: a polygon's number of sides
    Lines,     // combo box with an edit field: the number of parallel lines
    EndShape,  // drop-down list: the shape of an end of the parallel lines (item data)
    Toggle,    // check box: an option the command turns over
};

struct CShapeBox
{
    int id;
    EShapeBox kind;
    EShapeValue value;
    int mask;
};

// What tells one shape kind from another.
struct CShapeKind
{
    // The kind's cut class (CBaseCut::GetClassName).
    const char* className;
    // The caption of the options dialog (a string number) and its fields.
    unsigned title;
    std::span<const CShapeField> fields;
    // The controls of the "Configuration" category, in the order in which a new shape reads them.
    std::span<const CShapeBox> boxes;
    // Every bit of the kind's geometry command.
    int allMask;
    // The data id of the kind's "Configuration" category, and whether the editor opens on it
    // rather than on the kind's own category.
    int configurationCategory;
    bool activatesConfiguration;
    // What the controls of a new shape show the first time (the centre in part-origin
    // coordinates).
    CShapeValues initial;
    // The cut's values (centre in model coordinates); cut is of the kind.
    CShapeValues (*read)(const CPrimativeCut& cut);
    // The kind's geometry command on cut carrying values, of which the mask's apply.
    std::unique_ptr<UNDO::CCommand> (*makeCommand)(CMirvexDoc& document,
                                                   const CSharedPointerWContainer& cut,
                                                   const CShapeValues& values, int mask);
    // Gives a new cut of the kind what the Shapes gallery's variant asks for, before the editor
    // shows it (no undo step of its own: undoing the creation removes the cut); null when the
    // kind has no variants.
    void (*prepareNewCut)(CBaseCut& cut, int variant);
};

class CShapeCutEditor final : public CPrimativeCutEditor
{
    Q_OBJECT

  public:
    // A typed length within this of the cut's is no change (part units).
    static constexpr double kLengthTolerance = 0.0005;
    // A typed angle within this of the cut's rotation is no change (radians).
    static constexpr double kAngleTolerance = 0.005;
    // An angle of a smaller size is recorded as 0 (radians).
    static constexpr double kSmallAngle = 0.001;

    // Opens the editor of kind over host on cut (a cut of the kind), or on a new cut of the kind,
    // given the gallery's variant, when cut is empty; the view owns the editor.
    static CShapeCutEditor* Open(CEditorHost& host, const CShapeKind& kind,
                                 const CSharedPointerWContainer& cut, int variant = 0);

    ~CShapeCutEditor() override;

    // --- CEditors ------------------------------------------------------------------------------
    void OnChildChangedCut() override;
    void HideRawDialog() override;
    // The base's categories, then the kind's "Configuration" category.
    void GetContextTabs(std::vector<int>& tabIds, int& activeCategory) const override;
    void ActivateContextTabs(bool isChild) override;
    void ShowRawDialog() override;

    // The options dialog (hidden until shown by a click, Settings or ShowRawDialog).
    [[nodiscard]] CShapeOptionsDlg* GetRawDialog() const { return m_rawDlg; }

    // --- the kind ------------------------------------------------------------------------------
    [[nodiscard]] const CShapeKind& GetKind() const { return m_kind; }
    // What the controls of a new shape show the first time.
    [[nodiscard]] const CShapeValues& GetInitialValues() const { return m_kind.initial; }
    // The cut's values (centre in model coordinates).
    [[nodiscard]] CShapeValues ReadCut() const { return m_kind.read(GetPrimativeCut()); }
    // Whether the cut has its centre (defined, or too small to be): its values are its own.
    [[nodiscard]] bool HasCentre() const;
    // The kind's geometry command carrying values, of which the mask's apply.
    [[nodiscard]] std::unique_ptr<UNDO::CCommand> MakeCommand(const CShapeValues& values,
                                                              int mask) const;

    // Records a change: the command runs, the views hear of it, the child editor or the view
    // and the options dialog are refreshed.
    void RecordChange(std::unique_ptr<UNDO::CCommand> command);

  protected:
    // After the base's refresh, the options dialog follows the cut.
    void OnRefresh() override;

  private:
    CShapeCutEditor(CEditorHost& host, const CShapeKind& kind, const CSharedPointerWContainer& cut,
                    int variant);

    void RefreshRawDialog() const;

    // The rows of the Settings button and of the kind's controls.
    void AddShapeCommands();
    // A control's entry (null: Settings) and its state.
    void OnShapeCommand(const CShapeBox* box);
    void OnUpdateShapeCommand(const CShapeBox* box, CCommandUi& ui);
    // One control's entry on a cut with a centre.
    void ApplyBox(const CShapeBox& box);
    // An entry on a cut without a centre: every control at once (toggled: the option the user
    // clicked, null for any other control).
    void ApplyAllRibbonValues(const CShapeBox* toggled);
    // Reads a control into values; false when it holds nothing to apply.
    [[nodiscard]] bool ReadBox(const CShapeBox& box, CShapeValues& values) const;
    // Reads both centre boxes into values (part-origin coordinates); false when one is missing
    // or holds no number.
    [[nodiscard]] bool ReadCentre(CShapeValues& values) const;
    // The centre of values, typed in part-origin coordinates, in model coordinates.
    [[nodiscard]] CShapeValues ToModel(const CShapeValues& values) const;
    void UpdateBox(const CShapeBox& box, CCommandUi& ui);
    // The values the controls show: the cut's, or the remembered ones of a cut without a centre
    // (the centre in part-origin coordinates).
    [[nodiscard]] CShapeValues ShownValues() const;
    [[nodiscard]] CShapeValues& Remembered() const;

    const CShapeKind& m_kind;
    // Its parent is the design view (a window of its own); the editor deletes it.
    QPointer<CShapeOptionsDlg> m_rawDlg;

    friend class CEditors;
};
