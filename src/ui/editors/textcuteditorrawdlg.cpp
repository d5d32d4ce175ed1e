/*
 * Loads the values of one text cut into the dialog's fields and turns the edited fields back into
 * an undoable command. The values themselves live in the editor's host, not in the dialog: a
 * defined cut overwrites them, while an undefined one starts from what the host already holds.
 * LoadFields copies them to the widgets, SaveFields checks the widgets and copies back, and
 * MakeApplyCommand builds its command from the result, so SaveFields has to succeed first.
 */
#include "ui/editors/textcuteditorrawdlg.h"

#include "commands/textcutoptionscommand.h"
#include "core/stringtable.h"
#include "core/utilities.h"
#include "cuts/textcut.h"
#include "document/mirvexdoc.h"
#include "geometry/axisalignedrect.h"
#include "geometry/boundingrect.h"
#include "ui/base/labelbuddies.h"
#include "ui/base/numberedit.h"
#include "ui/base/uistrings.h"
#include "ui/editors/editorhost.h"
#include "ui/editors/editors.h"
#include "ui/editors/shownfontface.h"
#include "ui/editors/textdialogvalues.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFontComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QSpinBox>
#include <QVBoxLayout>

#include <cassert>

namespace {

// The quick-help page of the text editor (a string number).
constexpr unsigned kTextHelp = 383;
// The text a text not laid out yet starts with.
constexpr unsigned kTypeTextHere = 909;
// Decimals the angle shows.
constexpr int kAngleDecimals = 2;

// The orientations in list order: the list index is the layout kind.
constexpr unsigned kOrientationNames[] = {UI_STRING::kHorizontal, UI_STRING::kVertical,
                                          UI_STRING::kPath};

// Returns the pointer it was given, so a widget can be made, named and stored in one expression.
// Ownership stays with the parent passed to the widget's constructor.
template <class TWidget>
TWidget* Named(TWidget* widget, const char* name)
{
    widget->setObjectName(QString::fromLatin1(name));
    return widget;
}

}  // namespace

CTextCutEditorRawDlg::CTextCutEditorRawDlg(CEditors& editor, CSharedPointerWContainer cut)
    : CAbstractOriginDlg(editor, UiString(UI_STRING::kTextOptions), kTextHelp),
      m_cut(std::move(cut))
{
    // Tests the member, since the parameter has been moved from. The unchecked cast in GetTextCut
    // relies on this condition, and builds with NDEBUG do not test it.
    assert(!m_cut.IsNull() && dynamic_cast<const CTextCut*>(m_cut->GetCut()) != nullptr &&
           "the dialog of a text cut");
    setObjectName(QStringLiteral("textOptionsDlg"));

    auto* fontGroup = new QGroupBox(UiString(UI_STRING::kFont), this);
    auto* fontLayout = new QVBoxLayout(fontGroup);
    m_font = Named(new QFontComboBox(fontGroup), "font");
    m_font->setFontFilters(QFontComboBox::ScalableFonts);
    // The box must accept free text: setCurrentText on a box that is not editable can only select
    // a listed entry, so an unlisted face would not appear.
    m_font->setEditable(true);
    // The group's title is the box's only label, and a group box says where a control stands.
    NameByUnseenLabel(*m_font, UiString(UI_STRING::kFont));
    m_bold = Named(new QCheckBox(UiString(UI_STRING::kBold), fontGroup), "bold");
    m_italic = Named(new QCheckBox(UiString(UI_STRING::kItalic), fontGroup), "italic");
    fontLayout->addWidget(m_font);
    fontLayout->addWidget(m_bold);
    fontLayout->addWidget(m_italic);
    GetBodyLayout().addWidget(fontGroup);

    auto* fields = new QFormLayout;
    m_size = Named(new QSpinBox(this), "size");
    // Set before LoadFields gives the box a value, because QSpinBox clamps to the range in force:
    // with its default 0 to 99, a size of 144 would become 99.
    m_size->setRange(CTextCut::MIN_SIZING, CTextCut::MAX_SIZING);
    m_text = Named(new QLineEdit(this), "text");
    m_orientation = Named(new QComboBox(this), "orientation");
    for (const unsigned name : kOrientationNames)
        m_orientation->addItem(UiString(name));
    m_angle = Named(new CNumberEdit(this), "angle");
    fields->addRow(new QLabel(UiString(UI_STRING::kSize), this), m_size);
    fields->addRow(new QLabel(UiString(UI_STRING::kText), this), m_text);
    fields->addRow(new QLabel(UiString(UI_STRING::kOrientation), this), m_orientation);
    fields->addRow(new QLabel(UiString(UI_STRING::kAngle), this), m_angle);
    GetBodyLayout().addLayout(fields);
    FinishLayout();

    if (GetTextCut().IsDefined()) {
        TakeValuesFromCut();
    } else {
        // This is a reference, so both corrections change the host's values. Other values stay: a
        // held "ABC" laid along a path opens as "ABC", horizontal.
        UNDO::CTextCutOptions& options = Values().Options;
        if (options.Text.empty()) options.Text = GetResourceString(kTypeTextHere);
        // A text not laid out yet has no path to follow.
        if (options.Layout == CTextCut::CURVATURE_PATH)
            options.Layout = CTextCut::CURVATURE_HORIZONTAL;
    }
    LoadFields();
}

const CTextCut& CTextCutEditorRawDlg::GetTextCut() const
{
    return static_cast<const CTextCut&>(*m_cut->GetCut());
}

// Const only for the dialog: callers get a writable reference and change the host's values
// directly.
CTextDialogValues& CTextCutEditorRawDlg::Values() const
{
    return GetEditor().GetHost().GetTextDialogValues();
}

// Measures the cut as it is laid out now, not as the fields would make it; a hull of 40 by 10
// gives 20 and 5. LoadFields and SaveFields both use it to convert between the centre and the
// origin fields.
CHalfSize CTextCutEditorRawDlg::GetHalfSize() const
{
    // A text without an outline has no box: its anchors all lie on the centre.
    if (GetTextCut().IsOutlineEmpty()) return {};
    const CDAxisAlignedRect hull = GetTextCut().GetBoundingRect().GetAxisAlignedRect();
    return CHalfSize{hull.GetWidth() / 2.0, hull.GetHeight() / 2.0};
}

void CTextCutEditorRawDlg::TakeValuesFromCut()
{
    const CTextCut& text = GetTextCut();
    Values().Options =
        UNDO::CTextCutOptions{text.GetOriginPoint(), text.GetRotation(), text.GetFontInfo(),
                              text.GetText(),        text.GetSizing(),   text.GetCurveType()};
}

// For a defined cut this replaces entries not yet applied. An undefined cut has no values to
// offer, so the fields keep what was typed.
void CTextCutEditorRawDlg::RefreshFromCut()
{
    if (!GetTextCut().IsDefined()) return;
    TakeValuesFromCut();
    LoadFields();
}

void CTextCutEditorRawDlg::LoadFields()
{
    const UNDO::CTextCutOptions& options = Values().Options;
    LoadOrigin(options.Center, GetHalfSize());
    m_font->setCurrentText(CShownFontFace(options.Font.Face).GetShown());
    m_bold->setChecked(options.Font.Bold);
    m_italic->setChecked(options.Font.Italic);
    m_size->setValue(options.Size);
    m_text->setText(QString::fromStdString(options.Text));
    // The index is cast to and from the layout kind without a lookup, so a new kind needs its name
    // at the matching position in kOrientationNames.
    m_orientation->setCurrentIndex(static_cast<int>(options.Layout));
    // The stored rotation is in radians and the field shows rounded degrees: 0.5 becomes 28.6479
    // and is shown as 28.65.
    m_angle->SetValue(RoundToDecimals(RadiansToDegrees(options.Rotation, true), kAngleDecimals));
}

// False means that the host's values are untouched. Only the origin and the angle can refuse their
// input; the other widgets are read without a check.
bool CTextCutEditorRawDlg::SaveFields()
{
    // Nothing to apply to once the text has left the document.
    if (!GetDocument().IsCutInDocument(m_cut)) return false;
    // Every field is read before any value is kept, so a refused field changes nothing.
    const std::optional<CDPoint2D> centre = SaveOrigin(GetHalfSize());
    if (!centre) return false;
    const std::optional<double> angle = ReadNumber(*m_angle);
    if (!angle) return false;
    UNDO::CTextCutOptions& options = Values().Options;
    options.Center = *centre;
    options.Rotation = DegreesToRadians(*angle, true);
    // The right side is evaluated before the assignment, so Choose still sees the old stored face.
    // It needs that face as well as the box's text, because the box may be showing a substitute
    // for a face that is not installed.
    options.Font =
        CTextCut::CFontInfo(CShownFontFace(options.Font.Face).Choose(m_font->currentText()),
                            m_italic->isChecked(), m_bold->isChecked());
    options.Text = m_text->text().toStdString();
    options.Size = m_size->value();
    options.Layout = static_cast<CTextCut::CURVATURE_TYPE>(m_orientation->currentIndex());
    return true;
}

std::unique_ptr<UNDO::CCommand> CTextCutEditorRawDlg::MakeApplyCommand()
{
    return std::make_unique<UNDO::CTextCutDialogOptionsCommand>(GetDocument(), m_cut,
                                                                Values().Options);
}
