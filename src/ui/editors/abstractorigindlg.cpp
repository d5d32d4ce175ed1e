/*
 * Builds and drives the common part of a modeless shape dialog: the origin group, the buttons and
 * the way values pass between shape and fields. The base constructor makes the origin group, the
 * derived constructor adds its own groups, and FinishLayout then closes the layout. Values reach
 * the fields through LoadOrigin and come back through SaveOrigin, which a derived SaveFields can
 * use while Apply runs. The anchor is read from the host for each conversion and has no copy in
 * this class.
 */
#include "ui/editors/abstractorigindlg.h"

#include "commands/command.h"
#include "document/mirvexdoc.h"
#include "ui/base/helpbutton.h"
#include "ui/base/labelbuddies.h"
#include "ui/base/numberedit.h"
#include "ui/base/uistrings.h"
#include "ui/editors/editorhost.h"
#include "ui/editors/editors.h"
#include "ui/editors/originanchorbuttons.h"

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

CAbstractOriginDlg::CAbstractOriginDlg(CEditors& editor, const QString& title, unsigned helpPage)
    : QDialog(&editor.GetHost().GetWidget()),
      m_editor(editor)
{
    setWindowTitle(title);
    SetDialogHelpPage(*this, helpPage);
    setModal(false);
    m_body = new QVBoxLayout(this);

    m_originGroup = new QGroupBox(UiString(UI_STRING::kXYOrigin), this);
    auto* originLayout = new QHBoxLayout(m_originGroup);
    m_anchorButtons = new COriginAnchorButtons(m_originGroup);
    m_anchorButtons->SetAnchor(GetHost().GetOriginAnchor());
    originLayout->addWidget(m_anchorButtons);
    auto* coordinates = new QFormLayout;
    m_x = new CNumberEdit(m_originGroup);
    m_y = new CNumberEdit(m_originGroup);
    coordinates->addRow(new QLabel(UiString(UI_STRING::kOriginX), m_originGroup), m_x);
    coordinates->addRow(new QLabel(UiString(UI_STRING::kOriginY), m_originGroup), m_y);
    originLayout->addLayout(coordinates);
    m_body->addWidget(m_originGroup);

    // Connected last: a signal during construction would end in LoadFields, which is still pure
    // virtual while this constructor runs.
    connect(m_anchorButtons, &COriginAnchorButtons::AnchorChosen, this,
            &CAbstractOriginDlg::OnAnchorChosen);
}

CAbstractOriginDlg::~CAbstractOriginDlg() = default;

void CAbstractOriginDlg::FinishLayout()
{
    auto* buttons = new QDialogButtonBox(
        QDialogButtonBox::Ok | QDialogButtonBox::Apply | QDialogButtonBox::Cancel, this);
    AddHelpButton(*buttons);
    connect(buttons, &QDialogButtonBox::accepted, this, &CAbstractOriginDlg::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &CAbstractOriginDlg::reject);
    connect(buttons->button(QDialogButtonBox::Apply), &QPushButton::clicked, this,
            &CAbstractOriginDlg::Apply);
    m_body->addWidget(buttons);
    LinkLabelsToControls(*this);
    // Sizing waits until the derived groups and the buttons are in the layout. The dialog is a
    // window of its own, so move needs screen coordinates.
    adjustSize();
    move(GetHost().GetViewport().mapToGlobal(kPlacement));
}

EOriginAnchor CAbstractOriginDlg::GetAnchor() const
{
    return GetHost().GetOriginAnchor();
}

bool CAbstractOriginDlg::Apply()
{
    bool applied = false;
    // The lambda sets a local by reference, so it must have run before RunDialogCommand returns.
    // If it is refused or SaveFields fails, applied stays false.
    m_editor.RunDialogCommand([this, &applied] {
        if (!SaveFields()) return;
        CMirvexDoc& document = GetDocument();
        // Built only after SaveFields, because the command takes its values from the dialog and
        // not from the fields.
        document.GetCommandManager().DoCommand(MakeApplyCommand(), true);
        document.UpdateAllViews(EViewHint::EditorGeometry, nullptr);
        applied = true;
    });
    return applied;
}

void CAbstractOriginDlg::accept()
{
    // Hides without QDialog::accept, so no accepted or finished signal is sent and the dialog can
    // be shown again.
    if (Apply()) hide();
}

void CAbstractOriginDlg::reject()
{
    // Escape and the window's close button also arrive here through QDialog.
    hide();
}

void CAbstractOriginDlg::LoadOrigin(const CDPoint2D& modelCentre, CHalfSize half)
{
    // For a centre x of 10 and a half width of 4, a left anchor gives 6 before the change to
    // part-origin coordinates.
    CDPoint2D anchor = AnchorFromCentre(modelCentre, half, GetAnchor());
    GetDocument().ConvertOrigin(anchor, true);
    ShowValue(*m_x, anchor.x, kOriginDecimals);
    ShowValue(*m_y, anchor.y, kOriginDecimals);
}

void CAbstractOriginDlg::ShowValue(CNumberEdit& field, double value, int decimals)
{
    // The value as that many decimals show it (more when a typed value has more), in its
    // shortest text.
    const QLocale locale = NumberLocaleOf(field);
    const QString shown = FormatUserNumber(locale, value, decimals);
    // Stores the number read back from the text: one third at three decimals is kept as 0.333. The
    // unrounded value is used only if the text cannot be read.
    field.SetValue(ReadUserNumber(locale, shown).value_or(value));
}

std::optional<CDPoint2D> CAbstractOriginDlg::SaveOrigin(CHalfSize half)
{
    const std::optional<double> x = ReadNumber(*m_x);
    // Stops at the first refusal, so two bad fields bring up one message.
    if (!x) return std::nullopt;
    const std::optional<double> y = ReadNumber(*m_y);
    if (!y) return std::nullopt;
    CDPoint2D centre = CentreFromAnchor(CDPoint2D(*x, *y), half, GetAnchor());
    GetDocument().ConvertOrigin(centre, false);
    return centre;
}

std::optional<double> CAbstractOriginDlg::ReadNumber(CNumberEdit& field)
{
    return ReadNumberField(field, field.GetRule());
}

CMirvexDoc& CAbstractOriginDlg::GetDocument() const
{
    return m_editor.GetDocument();
}

CEditorHost& CAbstractOriginDlg::GetHost() const
{
    return m_editor.GetHost();
}

void CAbstractOriginDlg::OnAnchorChosen(EOriginAnchor anchor)
{
    // Stored before the reload, because LoadOrigin asks the host for the anchor and would
    // otherwise show the previous one.
    GetHost().SetOriginAnchor(anchor);
    OnOriginChanged();
}
