// CShapeOptionsDlg: the options dialog of a shape editor ("Circle Options", "Rectangle Options",
// ...), on the origin-anchor base: the shape's position through the chosen anchor of its box, and
// the kind's fields (sizes, angle, options) from a table the kind gives. Apply gives the cut every
// value at once, one undo step through the kind's geometry command.
//
// Contract:
// - The box of the anchor is the unrotated shape's: half the width and height, or the radius of a
//   round shape (circle, polygon) on both axes.
// - Lengths with 3 decimals, the angle in degrees with 2; a round shape's size is its diameter or
//   its radius, as the user chooses (the choice is kept for the kind).
// - The values the dialog keeps are remembered for the kind in the view (the last applied or read
//   from a cut with a centre, defined or too small to be): a dialog on a shape not laid out yet
//   starts from them.
// - A field that is no number is refused (the base's message) and nothing changes, neither the
//   cut nor the kept values. Sizes typed negative are taken as 0; a polygon's number of sides
//   that the list does not offer (above 12) is kept as it is.
#pragma once

#include "ui/editors/abstractorigindlg.h"
#include "ui/editors/shapevalues.h"

#include <span>
#include <vector>

class CShapeCutEditor;
class QRadioButton;

// What a field of a shape's options dialog holds.
enum class EShapeField
{
    Length,    // a size or radius
    Angle,     // the rotation, in degrees
    Size,      // a round shape's radius, shown as its diameter or radius
    Sides,     // a polygon's number of sides, a list of 3 to 12
    Lines,     // the number of parallel lines, 3 to 15 or typed
    EndShape,  // the shape of an end of the parallel lines
    Option,    // a check box
};

struct CShapeField
{
    EShapeField kind;
    EShapeValue value;
    unsigned label;
    // The label of what the field belongs to (0: nothing), which leads the field's name for
    // assistive technology where its own label would not tell it from another field.
    unsigned owner = 0;
};

class CShapeOptionsDlg final : public CAbstractOriginDlg
{
    Q_OBJECT

  public:
    // editor: the shape's editor, which owns the dialog; title: the caption's string number.
    CShapeOptionsDlg(CShapeCutEditor& editor, unsigned title, std::span<const CShapeField> fields);

    void RefreshFromCut() override;

    // The widget of a field's value (for tests), null when the dialog has none.
    [[nodiscard]] QWidget* GetField(EShapeValue value) const;
    // A round shape's size choice (null for the other kinds).
    [[nodiscard]] QRadioButton* GetDiameterButton() const { return m_diameter; }
    [[nodiscard]] QRadioButton* GetRadiusButton() const { return m_radius; }

  protected:
    void LoadFields() override;
    bool SaveFields() override;
    std::unique_ptr<UNDO::CCommand> MakeApplyCommand() override;

  private:
    struct CFieldWidget
    {
        CShapeField field;
        QWidget* widget;
    };

    void BuildFields();
    QWidget* MakeField(const CShapeField& field, QWidget* parent);
    [[nodiscard]] bool IsRound() const;
    [[nodiscard]] CHalfSize HalfSize(const CShapeValues& values) const;
    void LoadField(const CFieldWidget& field);
    // Reads a field into values; false when it was refused.
    bool SaveField(const CFieldWidget& field, CShapeValues& values);

    CShapeCutEditor& m_shapeEditor;
    std::span<const CShapeField> m_fields;
    std::vector<CFieldWidget> m_widgets;
    QRadioButton* m_diameter = nullptr;
    QRadioButton* m_radius = nullptr;
    CShapeValues& m_values;
};
