/*
 * Builds the option pages of a drill cut and the sheet that holds them. The sheet keeps one
 * configuration and one set of options, and its pages write into these, so LayoutStyle chosen on
 * one page decides on the others which fields are enabled and which layout is saved. Radio buttons
 * write their choice at once, while typed values wait for Save. The sheet calls Save on a drill
 * page when it is left and, after OK, on the page still shown and on the tool page. The caller may
 * read the result only after Exec returns true.
 */
#include "ui/editors/drillcutoptionpages.h"

#include "core/applicationservices.h"
#include "document/mirvexdoc.h"
#include "ui/base/labelbuddies.h"
#include "ui/base/numberedit.h"
#include "ui/base/numberrow.h"
#include "ui/base/uistrings.h"
#include "ui/dialogs/propertysheetwstyles.h"
#include "ui/editors/originanchorbuttons.h"
#include "ui/toolpathoptions/toolpathoptionpages.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QLabel>
#include <QRadioButton>
#include <QSettings>
#include <QStackedWidget>
#include <QVBoxLayout>

#include <algorithm>
#include <cassert>
#include <cmath>
#include <numbers>
#include <optional>

namespace {

// Decimals shown: positions 4, spacings and radius 3, angles 2, depths and diameter 4.
constexpr int kPositionDecimals = 4;
constexpr int kLengthDecimals = 3;
constexpr int kAngleDecimals = 2;
// The sheet's header height at least, and its navigation list's width.
constexpr int kMinHeaderHeight = 60;

QString Text(unsigned id)
{
    return UiString(id);
}

// The layouts hold angles in radians and the fields show degrees, so a stored pi / 2 appears as
// 90; Radians turns it back when a page is saved.
double Degrees(double radians)
{
    return radians * 180.0 / std::numbers::pi;
}

double Radians(double degrees)
{
    return degrees * std::numbers::pi / 180.0;
}

// The reference point of a layout whose position is set.
template <class TLayout>
std::optional<CDPoint2D> SetPoint(const TLayout& layout)
{
    // No value means "not placed yet", which has to stay different from a pattern placed at 0, 0.
    if (!layout.IsPositionSet()) return std::nullopt;
    return layout.GetReferencePoint();
}

// Reads a whole number from a field, or fallback when the field holds none. 2.6 gives 3, -4 gives
// 0 and 1e9 gives 1000000. The clamp has to come before the cast, since converting a double
// outside the range of int is undefined.
int Count(const CNumberEdit& field, int fallback)
{
    const std::optional<double> value = field.GetValue();
    if (!value.has_value()) return fallback;
    // The layouts hold counts to 1..5000; a wild number must not overflow on the way.
    return static_cast<int>(std::clamp(std::round(*value), 0.0, 1e6));
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// CDrillCutOptionPage

CDrillCutOptionPage::CDrillCutOptionPage(DrillCutData::COptions& options) : m_options(options) {}

// ---------------------------------------------------------------------------------------------
// Style

CDrillCutStylePage::CDrillCutStylePage(DrillCutData::COptions& options)
    : CDrillCutOptionPage(options)
{
    // Explains the styles in text alone; the choice itself is made by the radio button on each
    // layout's own page.
    setWindowTitle(Text(UI_STRING::kInstructions));
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(Text(UI_STRING::kDrillStyleHelp)));
    layout->addWidget(new QLabel(Text(UI_STRING::kDrillStyleChoices)));
    layout->addStretch(1);
}

// ---------------------------------------------------------------------------------------------
// Single hole

CDrillCutSingleStylePage::CDrillCutSingleStylePage(DrillCutData::COptions& options,
                                                   const CMirvexDoc& document)
    : CDrillCutOptionPage(options),
      m_position(document, "singleX", "singleY")
{
    // The position is filled in only for the style in use. For another style the fields start
    // empty, even when that layout has a point stored.
    m_position.Show(options.LayoutStyle == EDrillLayoutStyle::Single ? SetPoint(options.Single)
                                                                     : std::nullopt,
                    kPositionDecimals);
    setWindowTitle(Text(UI_STRING::kSingleHole));
    m_use = new QRadioButton(Text(UI_STRING::kUseSingleHole));
    m_use->setObjectName(QStringLiteral("useSingle"));
    auto* position = new QGroupBox(Text(UI_STRING::kDrillPosition));
    auto* form = new QFormLayout(position);
    m_position.AddRows(*form, UI_STRING::kXValue, UI_STRING::kYValue);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_use);
    layout->addWidget(position);
    layout->addStretch(1);
    // Toggled, not clicked: assistive technology checks the button without a click.
    connect(m_use, &QRadioButton::toggled, this, [this](bool checked) {
        // The signal also comes when the button is unchecked, as Refresh does once another style
        // is chosen. Without this test that would switch the style straight back to Single.
        if (!checked) return;
        // Stored before Refresh, which reads it. Refresh then checks a button that is checked
        // already, and as Qt sends no signal for an unchanged state, the two do not call each
        // other endlessly.
        m_options.LayoutStyle = EDrillLayoutStyle::Single;
        Refresh();
    });
    Refresh();
    LinkLabelsToControls(*this);
}

void CDrillCutSingleStylePage::Refresh()
{
    const bool selected = m_options.LayoutStyle == EDrillLayoutStyle::Single;
    m_use->setChecked(selected);
    m_position.SetEnabled(selected);
}

void CDrillCutSingleStylePage::Save()
{
    // The sheet saves each drill page that is left, also one whose style is not in use; its fields
    // must not overwrite the layout stored for it.
    if (m_options.LayoutStyle != EDrillLayoutStyle::Single) return;
    // The stored point goes in as an optional, so a pattern without a position is told apart from
    // one with a position.
    m_options.Single.SetReferencePoint(m_position.Read(SetPoint(m_options.Single)));
}

// ---------------------------------------------------------------------------------------------
// CAbstractOriginPage

CAbstractOriginPage::CAbstractOriginPage(DrillCutData::COptions& options)
    : CDrillCutOptionPage(options),
      m_anchors(new COriginAnchorButtons)
{}

int CAbstractOriginPage::GetAnchor() const
{
    return static_cast<int>(m_anchors->GetAnchor());
}

void CAbstractOriginPage::SetAnchor(int anchor)
{
    // A number outside 0 to kOriginAnchorCount - 1 leaves the buttons as they are, because the
    // cast would otherwise make an anchor that has no button.
    if (anchor >= 0 && anchor < kOriginAnchorCount)
        m_anchors->SetAnchor(static_cast<EOriginAnchor>(anchor));
}

// Makes a whole page follow the chosen style. The search finds nested widgets too, but only those
// already placed under the page, so a constructor may call this only after its layouts are filled.
void CAbstractOriginPage::EnableForStyle(EDrillLayoutStyle style, QRadioButton* styleButton)
{
    const bool selected = m_options.LayoutStyle == style;
    styleButton->setChecked(selected);
    // The style button stays enabled, or a page that is not in use could never be chosen. Every
    // other child gets the same state, so a field that should be disabled for a reason of its own
    // has to be disabled again after this call.
    for (QWidget* child : findChildren<QWidget*>())
        if (child != styleButton) child->setEnabled(selected);
}

// ---------------------------------------------------------------------------------------------
// Grid

CDrillCutGridStylePage::CDrillCutGridStylePage(DrillCutData::COptions& options,
                                               const CMirvexDoc& document)
    : CAbstractOriginPage(options),
      m_position(document, "gridX", "gridY")
{
    const DrillCutData::CGridLayout& grid = options.Grid;
    m_position.Show(options.LayoutStyle == EDrillLayoutStyle::Grid ? SetPoint(grid) : std::nullopt,
                    kPositionDecimals);
    // The anchor passes through int between two enumerations, here and back in Save, so
    // EDrillAnchor and EOriginAnchor must number the same places alike.
    SetAnchor(static_cast<int>(grid.GetLocation()));
    GetAnchorButtons()->setObjectName(QStringLiteral("gridAnchors"));
    setWindowTitle(Text(UI_STRING::kGridLayout));
    m_use = new QRadioButton(Text(UI_STRING::kUseGridLayout));
    m_use->setObjectName(QStringLiteral("useGrid"));
    m_columns = NewNumberField(QStringLiteral("columns"), grid.GetColumnCount(), 0);
    m_rows = NewNumberField(QStringLiteral("rows"), grid.GetRowCount(), 0);
    m_angle = NewNumberField(QStringLiteral("gridAngle"), Degrees(grid.GetAngle()), kAngleDecimals);
    m_columnSpacing =
        NewNumberField(QStringLiteral("columnSpacing"), grid.GetColumnSpacing(), kLengthDecimals);
    m_rowSpacing =
        NewNumberField(QStringLiteral("rowSpacing"), grid.GetRowSpacing(), kLengthDecimals);

    auto* location = new QGroupBox(Text(UI_STRING::kReferenceLocation));
    auto* locationLayout = new QFormLayout(location);
    locationLayout->addRow(GetAnchorButtons());
    m_position.AddRows(*locationLayout, UI_STRING::kX, UI_STRING::kY);
    auto* counts = new QGroupBox(Text(UI_STRING::kNumberHoles));
    auto* countsLayout = new QFormLayout(counts);
    AddNumberRow(*countsLayout, UI_STRING::kColumns, m_columns);
    AddNumberRow(*countsLayout, UI_STRING::kRows, m_rows);
    auto* spacing = new QGroupBox(Text(UI_STRING::kHoleSpacing));
    auto* spacingLayout = new QFormLayout(spacing);
    AddNumberRow(*spacingLayout, UI_STRING::kColumn, m_columnSpacing);
    AddNumberRow(*spacingLayout, UI_STRING::kRow, m_rowSpacing);
    auto* angle = new QGroupBox(Text(UI_STRING::kAngle));
    auto* angleLayout = new QFormLayout(angle);
    AddNumberRow(*angleLayout, UI_STRING::kAngle, m_angle);
    auto* layout = new QVBoxLayout(this);
    // The list type is spelled out because the parts are pointers to different classes, from which
    // the loop could not deduce a common one.
    for (QWidget* part : std::initializer_list<QWidget*>{m_use, location, counts, spacing, angle})
        layout->addWidget(part);
    layout->addStretch(1);
    // Toggled, not clicked: assistive technology checks the button without a click.
    connect(m_use, &QRadioButton::toggled, this, [this](bool checked) {
        // Only checking chooses the style. The unchecking done by Refresh after a change to
        // another style must not bring Grid back.
        if (!checked) return;
        m_options.LayoutStyle = EDrillLayoutStyle::Grid;
        Refresh();
    });
    // Runs last, since EnableForStyle reaches only the widgets that the layouts above have put
    // under the page.
    Refresh();
    LinkLabelsToControls(*this);
}

void CDrillCutGridStylePage::Refresh()
{
    EnableForStyle(EDrillLayoutStyle::Grid, m_use);
}

void CDrillCutGridStylePage::Save()
{
    // Leaving the page while another style is chosen keeps the stored grid. If Single is in use
    // and the user only looks at this page, nothing typed earlier is lost or changed.
    if (m_options.LayoutStyle != EDrillLayoutStyle::Grid) return;
    DrillCutData::CGridLayout& grid = m_options.Grid;
    // An empty count field keeps the stored count; a typed 0 is passed on as 0 and is left to the
    // layout's own limits.
    grid.SetColumnCount(Count(*m_columns, grid.GetColumnCount()));
    grid.SetRowCount(Count(*m_rows, grid.GetRowCount()));
    // The stored angle is turned into degrees first, because it stands in for a number typed in
    // degrees; the result then goes back to radians. A typed 45 is stored as about 0.7854.
    grid.SetAngle(Radians(NumberOr(*m_angle, Degrees(grid.GetAngle()))));
    grid.SetColumnSpacing(NumberOr(*m_columnSpacing, grid.GetColumnSpacing()));
    grid.SetRowSpacing(NumberOr(*m_rowSpacing, grid.GetRowSpacing()));
    // The counterpart of SetAnchor in the constructor: the button's number becomes the layout's
    // anchor unchanged.
    grid.SetLocation(static_cast<EDrillAnchor>(GetAnchor()));
    grid.SetReferencePoint(m_position.Read(SetPoint(grid)));
}

// ---------------------------------------------------------------------------------------------
// Radial

CDrillCutRadialStylePage::CDrillCutRadialStylePage(DrillCutData::COptions& options,
                                                   const CMirvexDoc& document)
    : CAbstractOriginPage(options),
      m_position(document, "radialX", "radialY")
{
    const DrillCutData::CRadialLayout& radial = options.Radial;
    // As on the other layout pages, a stored centre or corner point is shown only while this style
    // is the chosen one.
    m_position.Show(options.LayoutStyle == EDrillLayoutStyle::Radial ? SetPoint(radial)
                                                                     : std::nullopt,
                    kPositionDecimals);
    SetAnchor(static_cast<int>(radial.GetLocation()));
    GetAnchorButtons()->setObjectName(QStringLiteral("radialAnchors"));
    setWindowTitle(Text(UI_STRING::kRadialLayout));
    m_use = new QRadioButton(Text(UI_STRING::kUseRadialLayout));
    m_use->setObjectName(QStringLiteral("useRadial"));
    m_holes = NewNumberField(QStringLiteral("holes"), radial.GetCount(), 0);
    m_angle =
        NewNumberField(QStringLiteral("radialAngle"), Degrees(radial.GetAngle()), kAngleDecimals);
    m_radius = NewNumberField(QStringLiteral("radius"), radial.GetRadius(), kLengthDecimals);
    m_includeCenter = new QCheckBox(Text(UI_STRING::kIncludeCenter));
    m_includeCenter->setObjectName(QStringLiteral("includeCenter"));
    m_includeCenter->setChecked(radial.GetIncludeCenter());

    auto* location = new QGroupBox(Text(UI_STRING::kReferenceLocation));
    auto* locationLayout = new QFormLayout(location);
    locationLayout->addRow(GetAnchorButtons());
    m_position.AddRows(*locationLayout, UI_STRING::kX, UI_STRING::kY);
    auto* values = new QFormLayout;
    AddNumberRow(*values, UI_STRING::kHoles, m_holes);
    AddNumberRow(*values, UI_STRING::kAngle, m_angle);
    AddNumberRow(*values, UI_STRING::kRadius, m_radius);
    values->addRow(m_includeCenter);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_use);
    layout->addWidget(location);
    layout->addLayout(values);
    layout->addStretch(1);
    // Toggled, not clicked: assistive technology checks the button without a click.
    connect(m_use, &QRadioButton::toggled, this, [this](bool checked) {
        // An unchecked button says nothing about which style replaces it, so only the checked
        // state is acted on.
        if (!checked) return;
        m_options.LayoutStyle = EDrillLayoutStyle::Radial;
        Refresh();
    });
    Refresh();
    LinkLabelsToControls(*this);
}

void CDrillCutRadialStylePage::Refresh()
{
    EnableForStyle(EDrillLayoutStyle::Radial, m_use);
}

void CDrillCutRadialStylePage::Save()
{
    // Protects the stored radial layout when the page is left while another style is in use.
    if (m_options.LayoutStyle != EDrillLayoutStyle::Radial) return;
    DrillCutData::CRadialLayout& radial = m_options.Radial;
    // The box has no handler of its own, so its state reaches the options here and not when it is
    // clicked.
    radial.SetIncludeCenter(m_includeCenter->isChecked());
    // Both the typed and the stored angle are in degrees inside the call, and one conversion
    // outside it serves both.
    radial.SetAngle(Radians(NumberOr(*m_angle, Degrees(radial.GetAngle()))));
    radial.SetCount(Count(*m_holes, radial.GetCount()));
    radial.SetRadius(NumberOr(*m_radius, radial.GetRadius()));
    radial.SetLocation(static_cast<EDrillAnchor>(GetAnchor()));
    radial.SetReferencePoint(m_position.Read(SetPoint(radial)));
}

// ---------------------------------------------------------------------------------------------
// Hole dimensions

CDrillCutHoleDimensionPage::CDrillCutHoleDimensionPage(CCutToolPathConfig& config,
                                                       DrillCutData::COptions& options)
    : CDrillCutOptionPage(options),
      m_config(config),
      m_depth(*this, UI_STRING::kZeroAtBottomWarning, "zeroWarning")
{
    setWindowTitle(Text(UI_STRING::kHoleSize));
    m_defaultDepth = new QLabel(LabelWithValue(Text(UI_STRING::kDrillDefaultDepth),
                                               config.GetPartDefaultCutDepth(), kLengthDecimals));
    m_defaultDepth->setObjectName(QStringLiteral("defaultDepth"));
    m_toolWidth = new QLabel;
    m_toolWidth->setObjectName(QStringLiteral("toolWidth"));
    m_useTool = new QRadioButton(Text(UI_STRING::kUseToolDiameter));
    m_useTool->setObjectName(QStringLiteral("useToolDiameter"));
    m_specify = new QRadioButton(Text(UI_STRING::kSpecifyHoleDiameter));
    m_specify->setObjectName(QStringLiteral("specifyDiameter"));
    m_diameter = NewNumberField(QStringLiteral("diameter"), options.Diameter, kPositionDecimals);
    m_fill = new QCheckBox(Text(UI_STRING::kFillHole));
    m_fill->setObjectName(QStringLiteral("fillHole"));
    // A hole of the tool's own diameter counts as filled, so the box starts checked for it
    // whatever the configuration says. With a specified diameter it shows the stored setting.
    m_fill->setChecked(!options.UseSpecified || config.GetFilled());
    // Showing the depth ticks its override box, which refreshes the whole page: every field the
    // refresh reads exists by now.
    m_depth.Show(config, kPositionDecimals);

    auto* depth = new QGroupBox(Text(UI_STRING::kDepth));
    auto* depthLayout = new QFormLayout(depth);
    depthLayout->addRow(m_defaultDepth);
    m_depth.AddRows(*depthLayout);
    depthLayout->addRow(m_depth.Warning());
    auto* diameter = new QGroupBox(Text(UI_STRING::kHoleDiameter));
    auto* diameterLayout = new QFormLayout(diameter);
    diameterLayout->addRow(m_toolWidth);
    diameterLayout->addRow(m_useTool);
    diameterLayout->addRow(m_specify);
    AddNumberRow(*diameterLayout, UI_STRING::kDiameter, m_diameter);
    diameterLayout->addRow(m_fill);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(depth);
    layout->addWidget(diameter);
    layout->addStretch(1);
    connect(m_useTool, &QRadioButton::toggled, this, [this](bool checked) {
        // The two buttons exclude each other, so one choice sends two signals, one for the button
        // that goes off and one for the button that goes on. Acting on the second alone makes one
        // change of UseSpecified.
        if (!checked) return;
        m_options.UseSpecified = false;
        Refresh();
    });
    connect(m_specify, &QRadioButton::toggled, this, [this](bool checked) {
        if (!checked) return;
        m_options.UseSpecified = true;
        Refresh();
    });
    // Needed although showing the depth may have refreshed the page already: the buttons share a
    // group box only now, and this call leaves them and the fields in step with the options.
    Refresh();
    LinkLabelsToControls(*this);
}

// Brings the buttons and the enabled fields in line with UseSpecified. It may run at any time once
// the fields exist, also from inside a button's signal, since setting a state that already holds
// sends nothing.
void CDrillCutHoleDimensionPage::Refresh()
{
    m_useTool->setChecked(!m_options.UseSpecified);
    m_specify->setChecked(m_options.UseSpecified);
    m_diameter->setEnabled(m_options.UseSpecified);
    m_fill->setEnabled(m_options.UseSpecified);
    m_depth.Update();
    // Read anew on each refresh, because the tool page is built on the same configuration and the
    // width belongs to the tool.
    SetTextIfChanged(*m_toolWidth, LabelWithValue(Text(UI_STRING::kToolWidth),
                                                  m_config.GetToolCutWidth(), kPositionDecimals));
}

void CDrillCutHoleDimensionPage::Save()
{
    // A field left without a number keeps the stored depth.
    m_depth.Store(m_config, m_config.GetFinishDepth(false), m_config.GetStartDepth());
    // With the tool's diameter in use the typed one is ignored, and options.Diameter keeps its
    // earlier value for a later return to it.
    if (m_options.UseSpecified) {
        // A hole needs some size; nothing larger than five metres is meant seriously.
        const std::optional<double> typed = m_diameter->GetValue();
        // An empty field gives MIN_DIAMETER and not the diameter stored before, unlike the counts
        // on the layout pages. A typed 0 ends at the same minimum.
        m_options.Diameter = std::clamp(typed.value_or(MIN_DIAMETER), MIN_DIAMETER, MAX_DIAMETER);
    }
    // Matches the constructor: without a specified diameter the hole is stored as filled, whatever
    // the disabled box shows.
    m_config.SetFilled(m_options.UseSpecified ? m_fill->isChecked() : true);
}

// ---------------------------------------------------------------------------------------------
// CDrillCutOptionsSheet

CDrillCutOptionsSheet::CDrillCutOptionsSheet(const CMirvexDoc& document,
                                             const CCutToolPathConfig& config,
                                             const DrillCutData::COptions& options,
                                             const QSettings* settings, QWidget* parent)
    : m_config(config),
      m_options(options)
{
    // The sheet's header band follows the visual style kept in the program's settings.
    if (settings == nullptr) m_ownSettings = std::make_unique<QSettings>();
    // The sheet is handed a reference to the settings. The fallback object is therefore a member,
    // as a local one would be gone when the constructor returns.
    m_sheet = std::make_unique<CPropertySheetWStyles>(
        Text(UI_STRING::kDrillOptions), settings != nullptr ? *settings : *m_ownSettings, parent);
    m_sheet->setObjectName(QStringLiteral("drillOptionsSheet"));
    // Three lines of text, but not below the minimum: a font height of 16 gives 48 and so 60, a
    // height of 24 gives 72.
    m_sheet->SetHeaderHeight(std::max(kMinHeaderHeight, 3 * m_sheet->fontMetrics().height()));
    const auto add = [this](CDrillCutOptionPage* page, unsigned header) {
        // The position in m_drillPages has to equal the page's position in the sheet, because
        // OnPageLeft uses the sheet's index for this list. A page of another kind therefore goes
        // after all the drill pages.
        m_drillPages.push_back(page);
        m_sheet->AddPage(page, Text(header));
    };
    add(new CDrillCutStylePage(m_options), UI_STRING::kDrillStyle);
    add(new CDrillCutSingleStylePage(m_options, document), UI_STRING::kSingleHole);
    add(new CDrillCutGridStylePage(m_options, document), UI_STRING::kGridLayout);
    add(new CDrillCutRadialStylePage(m_options, document), UI_STRING::kRadialLayout);
    add(new CDrillCutHoleDimensionPage(m_config, m_options), UI_STRING::kDrillDimensions);
    // Not a drill option page, so it is kept apart from the list. It comes sixth, at index 5, just
    // past the end of m_drillPages.
    m_toolPage = new CToolPathToolPage(m_config, GetLibraryServices().GetToolLibrary());
    m_toolPage->setWindowTitle(Text(UI_STRING::kTool));
    m_sheet->AddPage(m_toolPage, Text(UI_STRING::kTool));
    // Connected after the pages are added, so that filling the sheet does not count as leaving a
    // page. The exchange stores the new page and yields the one being left: going from 1 to 2
    // saves page 1 and keeps 2 for the next change.
    if (auto* pages = m_sheet->findChild<QStackedWidget*>())
        QObject::connect(pages, &QStackedWidget::currentChanged, m_sheet.get(),
                         [this](int page) { OnPageLeft(std::exchange(m_shownPage, page)); });
}

CDrillCutOptionsSheet::~CDrillCutOptionsSheet() = default;

void CDrillCutOptionsSheet::OnPageLeft(int page)
{
    // Index 5, the tool page, falls outside the list and is saved by Exec instead. Qt reports -1
    // when no page is current, which is left out as well.
    if (page >= 0 && page < static_cast<int>(m_drillPages.size()))
        m_drillPages[static_cast<std::size_t>(page)]->Save();
}

bool CDrillCutOptionsSheet::Exec()
{
    // Pages left earlier have already written into the sheet's own copies, but on Cancel the
    // caller gets false and does not fetch them.
    if (m_sheet->exec() != QDialog::Accepted) return false;
    // The page shown at OK was never left, so no signal has saved it. If the user types a radius
    // and presses OK at once, this call is what stores it.
    OnPageLeft(m_shownPage);
    m_toolPage->Save();
    return true;
}
