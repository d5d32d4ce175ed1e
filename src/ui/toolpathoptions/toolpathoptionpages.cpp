/*
 * Builds the pages that edit one cut's machining settings and moves the values between their
 * controls and a configuration they all share. The constructors only create and connect widgets;
 * the first show calls Load, Refresh sets what is enabled, and Save calls Store. The tool list and
 * the pocket buttons also write to the configuration as soon as they change, so another page sees
 * the new value when it next reads it. Editability is worked out afresh on each call, from the
 * caller's lock flag and, for zig-zag, from the configuration too.
 */
#include "ui/toolpathoptions/toolpathoptionpages.h"

#include "machine/toolgeometry.h"
#include "machine/toollibrary.h"
#include "toolpath/pocketkind.h"
#include "ui/base/numberedit.h"
#include "ui/base/numberrow.h"
#include "ui/base/uistrings.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QLabel>
#include <QListWidget>
#include <QRadioButton>
#include <QSpinBox>
#include <QVBoxLayout>

#include <cassert>
#include <span>

namespace {

// Qt reads the std::string as UTF-8.
QString ToQString(const std::string& text)
{
    return QString::fromStdString(text);
}

// Hands back the same pointer with its own type, so a widget can be created, named and assigned in
// one expression.
template <class TWidget>
TWidget* Named(TWidget* widget, const char* name)
{
    widget->setObjectName(QString::fromLatin1(name));
    return widget;
}

QCheckBox* NewCheck(unsigned text, const char* name)
{
    return Named(new QCheckBox(UiString(text)), name);
}

QRadioButton* NewRadio(unsigned text, const char* name)
{
    return Named(new QRadioButton(UiString(text)), name);
}

}  // namespace

// ---- CToolPathOptionPage --------------------------------------------------------------------

CToolPathOptionPage::CToolPathOptionPage(CCutToolPathConfig& config, const bool* locked,
                                         QWidget* parent)
    : COptionPage(parent),
      m_config(config),
      m_locked(locked)
{}

// The flag is read through the pointer each time, not copied, so a change made elsewhere in the
// sheet counts at the next refresh or save.
bool CToolPathOptionPage::IsEditable() const
{
    return m_locked == nullptr || !*m_locked;
}

void CToolPathOptionPage::Save()
{
    // Without the m_loaded test, a page the user never opened would overwrite the configuration
    // with the blank state of its controls.
    if (m_loaded && IsEditable()) Store();
}

void CToolPathOptionPage::Refresh()
{
    const bool editable = IsEditable();
    // The search is recursive, so it also reaches nested controls such as the angle field inside
    // its group box.
    for (QWidget* child : findChildren<QWidget*>())
        child->setEnabled(editable);
    // Must come after the loop: UpdateControls disables single controls, and the loop would enable
    // them again.
    if (editable) UpdateControls();
}

void CToolPathOptionPage::showEvent(QShowEvent* event)
{
    // Loading happens once only, so edits not yet saved survive when the user goes to another page
    // and back. It comes before the base class handles the event, so that anything done there
    // finds the controls filled.
    if (!m_loaded) {
        Load();
        m_loaded = true;
    }
    COptionPage::showEvent(event);
}

// ---- CToolPathToolPage ----------------------------------------------------------------------

CToolPathToolPage::CToolPathToolPage(CCutToolPathConfig& config, const CMillToolLibrary& library,
                                     const bool* locked, QWidget* parent)
    : CToolPathOptionPage(config, locked, parent),
      m_library(library)
{
    setObjectName(QStringLiteral("toolPage"));
    m_tools = Named(new QListWidget, "tools");
    // "Tool" is the page's tab, which names the tab row while the page is shown.
    m_tools->setAccessibleName(UiString(UI_STRING::kTools));
    m_plunge = Named(new QComboBox, "plungeType");
    m_rampAngle = Named(new QSpinBox, "rampAngle");
    // The range has to be set before Load puts the value in, because a spin box clamps a value to
    // the range it has at that moment.
    m_rampAngle->setRange(CCutToolPathConfig::RAMP_ANGLE_MIN, CCutToolPathConfig::RAMP_ANGLE_MAX);
    connect(m_tools, &QListWidget::currentRowChanged, this, &CToolPathToolPage::OnToolChosen);

    auto* settings = new QFormLayout;
    settings->addRow(UiString(UI_STRING::kPlunge), m_plunge);
    settings->addRow(UiString(UI_STRING::kRampAngle), m_rampAngle);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_tools);
    layout->addLayout(settings);
}

void CToolPathToolPage::Load()
{
    FillTools();
    FillPlungeTypes();
    m_rampAngle->setValue(Config().GetRampAngle(true));
}

void CToolPathToolPage::FillTools()
{
    // Without the blocker, selecting the row below would run OnToolChosen and write to the
    // configuration merely because the page was shown. Load therefore fills the plunge list
    // itself.
    const QSignalBlocker blocker(m_tools);
    m_tools->clear();
    std::vector<std::string> descriptions;
    // The two lists run in parallel: descriptions[i] is the text for m_toolIDs[i], and the loops
    // below index both with the same i.
    m_library.GetToolsForMaterial(Config().GetPartMaterial(), descriptions, m_toolIDs);
    // Row 0 leaves the choice to the part, naming its tool when the material offers it.
    QString useDefault = UiString(UI_STRING::kUseDefaultTool);
    const std::string defaultTool = Config().GetPartDefaultToolID();
    for (std::size_t i = 0; i < m_toolIDs.size(); ++i)
        if (m_toolIDs[i] == defaultTool)
            useDefault += QStringLiteral(" (%1)").arg(ToQString(descriptions[i]));
    m_tools->addItem(useDefault);
    // Row 0 stays current when no tool was chosen or the chosen one is not in the list.
    int current = 0;
    const std::string chosen = Config().GetLibraryToolToUse();
    for (std::size_t i = 0; i < descriptions.size(); ++i) {
        m_tools->addItem(ToQString(descriptions[i]));
        // Tools start at row 1, so the tool at index 2 is row 3; OnToolChosen subtracts the 1
        // again.
        if (!chosen.empty() && m_toolIDs[i] == chosen) current = static_cast<int>(i) + 1;
    }
    m_tools->setCurrentRow(current);
}

void CToolPathToolPage::FillPlungeTypes()
{
    m_plunge->clear();
    std::vector<CMillToolGeometry::CPlungeDescription> descriptions;
    CMillToolGeometry::GetPlungeDescriptions(descriptions);
    CMillToolConfiguration tool;
    const std::string toolID = Config().GetEffectiveToolID();
    // The contents of tool count only when found is true; with no effective tool, or one the
    // library does not have, the default entry keeps its plain name.
    const bool found = !toolID.empty() && m_library.GetToolByID(toolID, tool);
    // A first pass finds the name of the tool's own plunge type, because the default entry that
    // shows it may come before that type in the list.
    QString toolPlunge;
    for (const auto& description : descriptions)
        if (found && description.plungeType == tool.GetGeometry().GetPlungeType())
            toolPlunge = ToQString(description.name);
    for (const auto& description : descriptions) {
        QString text = ToQString(description.name);
        if (description.plungeType == CMillToolGeometry::PLUNGE_DEFAULT && !toolPlunge.isEmpty())
            text = QStringLiteral("%1 - %2").arg(text, toolPlunge);
        // The type travels as item data, so finding and reading it depends neither on the row nor
        // on the text.
        m_plunge->addItem(text, description.plungeType);
    }
    const int index = m_plunge->findData(Config().GetPlungeType(true));
    // findData gives -1 for a type that is not listed; the first entry is then selected.
    m_plunge->setCurrentIndex(index < 0 ? 0 : index);
}

void CToolPathToolPage::OnToolChosen(int row)
{
    // The list reports row -1 when no row is current. A locked page must not write either, and
    // this path does not go through the check in Save.
    if (row < 0 || !IsEditable()) return;
    assert(row <= static_cast<int>(m_toolIDs.size()) && "a row beyond the tools listed");
    // An empty ID stands for the part's default tool. Row 1 maps to m_toolIDs[0].
    Config().SetLibraryToolToUse(row == 0 ? std::string()
                                          : m_toolIDs[static_cast<std::size_t>(row - 1)]);
    FillPlungeTypes();
}

void CToolPathToolPage::Store()
{
    OnToolChosen(m_tools->currentRow());
    Config().SetPlungeType(m_plunge->currentData().toInt());
    // Takes in text still being typed, which the spin box may not have turned into its value yet.
    m_rampAngle->interpretText();
    Config().SetRampAngle(false, m_rampAngle->value());
}

// ---- CToolPathDepthPage ---------------------------------------------------------------------

CToolPathDepthPage::CToolPathDepthPage(CCutToolPathConfig& config, const bool* locked,
                                       QWidget* parent)
    : CToolPathOptionPage(config, locked, parent),
      m_depth(*this, UI_STRING::kZAtBottomWarning, "zWarning")
{
    setObjectName(QStringLiteral("depthPage"));
    m_cutWidth = Named(new QLabel, "cutWidth");
    m_maxDepth = Named(new QLabel, "maxDepth");

    auto* depths = new QFormLayout;
    m_depth.AddRows(*depths);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(depths);
    layout->addWidget(m_cutWidth);
    layout->addWidget(m_maxDepth);
    layout->addWidget(m_depth.Warning());
    layout->addStretch();
}

void CToolPathDepthPage::Load()
{
    m_depth.Show(Config(), std::nullopt);
}

void CToolPathDepthPage::UpdateControls()
{
    m_depth.Update();
    // The labels are read from the configuration at each update, so a tool just picked on the tool
    // page already counts here.
    const CCutToolPathConfig& config = Config();
    if (config.IsDragTool()) {
        SetTextIfChanged(*m_cutWidth, UiString(UI_STRING::kUsingDragTool));
        // Starts at 0 so that the label has a defined number even if the call leaves it untouched.
        double dragDepth = 0.0;
        config.GetDragDepth(dragDepth);
        SetTextIfChanged(*m_maxDepth,
                         LabelWithValue(UiString(UI_STRING::kDefaultDragDepth), dragDepth, 3));
    } else {
        SetTextIfChanged(*m_cutWidth, LabelWithValue(UiString(UI_STRING::kEffectiveCutWidth),
                                                     config.GetToolCutWidth(), 4));
        SetTextIfChanged(*m_maxDepth, LabelWithValue(UiString(UI_STRING::kDefaultCutDepth),
                                                     config.GetPartDefaultCutDepth(), 3));
    }
}

void CToolPathDepthPage::Store()
{
    m_depth.Store(Config(), 0.0, 0.0);
}

// ---- CToolPathPocketPage --------------------------------------------------------------------

CToolPathPocketPage::CToolPathPocketPage(CCutToolPathConfig& config, const bool* locked,
                                         QWidget* parent)
    : CToolPathOptionPage(config, locked, parent)
{
    setObjectName(QStringLiteral("pocketPage"));
    auto* layout = new QVBoxLayout(this);
    // One choice per pocket kind, in the order of the kinds.
    for (const CPocketKind& kind : CPocketKind::Kinds()) {
        auto* choice = new QRadioButton(UiString(kind.caption));
        // The length is passed along, so the name need not end in a null character.
        choice->setObjectName(
            QString::fromLatin1(kind.name.data(), static_cast<qsizetype>(kind.name.size())));
        // Toggled, not clicked: assistive technology checks a button without a click.
        connect(choice, &QRadioButton::toggled, this, [this, type = kind.type](bool checked) {
            // Changing the choice toggles two buttons, the old one off and the new one on; only
            // the one switched on writes its type.
            if (checked) Config().SetPocketType(type);
        });
        layout->addWidget(choice);
        m_choices.push_back(choice);
    }
    auto* hint = new QLabel(UiString(UI_STRING::kContourHint));
    hint->setWordWrap(true);
    layout->addWidget(hint);
    layout->addStretch();
}

void CToolPathPocketPage::Load()
{
    const std::span<const CPocketKind> kinds = CPocketKind::Kinds();
    const EPocketType chosen = Config().GetPocketType();
    // The constructor added one button per kind in this same order, so one index serves both.
    // Checking the stored kind's button fires its handler, which just writes the same kind back.
    for (std::size_t i = 0; i < kinds.size(); ++i)
        m_choices[i]->setChecked(kinds[i].type == chosen);
}

// ---- CZigZagOptionsPage ---------------------------------------------------------------------

CZigZagOptionsPage::CZigZagOptionsPage(CCutToolPathConfig& config, const CMirvexDoc& document,
                                       const bool* locked, QWidget* parent)
    : CToolPathOptionPage(config, locked, parent),
      m_lockGiven(locked != nullptr),
      m_start(document, "startX", "startY")
{
    setObjectName(QStringLiteral("zigZagPage"));
    m_boundary = NewCheck(UI_STRING::kIncludeBoundary, "includeBoundary");
    m_crosshatch = NewCheck(UI_STRING::kUseCrosshatch, "crosshatch");
    m_extraPass = NewCheck(UI_STRING::kExtraBoundaryPass, "extraPass");
    m_angle = NewNumberEdit(QStringLiteral("angle"));
    m_optimizeStart = NewRadio(UI_STRING::kOptimizeStart, "optimizeStart");
    m_specifyStart = NewRadio(UI_STRING::kSpecifyStart, "specifyStart");

    auto* angle = new QGroupBox(UiString(UI_STRING::kAngle));
    // The field has no label of its own, so the group box title is given to assistive technology
    // as its name.
    m_angle->setAccessibleName(angle->title());
    auto* angleLayout = new QVBoxLayout(angle);
    angleLayout->addWidget(m_angle);
    auto* start = new QFormLayout;
    start->addRow(m_optimizeStart);
    start->addRow(m_specifyStart);
    m_start.AddRows(*start, UI_STRING::kXPos, UI_STRING::kYPos);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_boundary);
    layout->addWidget(m_crosshatch);
    layout->addWidget(m_extraPass);
    layout->addWidget(angle);
    layout->addLayout(start);
    layout->addStretch();
}

// Save asks this too: if the user edits these fields and then picks a pocket kind that does not
// use them, none of the edits are stored. With a lock flag given, the filled state is not
// considered, even while the flag is false; a single cut that is unfilled keeps the page disabled.
bool CZigZagOptionsPage::IsEditable() const
{
    return CToolPathOptionPage::IsEditable() &&
           CPocketKind::Of(Config().GetPocketType()).usesZigZagSettings &&
           (m_lockGiven || Config().GetFilled());
}

void CZigZagOptionsPage::Load()
{
    const CCutToolPathConfig& config = Config();
    m_boundary->setChecked(config.GetZigZagBoundary());
    m_crosshatch->setChecked(config.GetZigZagCrosshatch());
    m_extraPass->setChecked(config.GetExtraEdgeFinishPass());
    m_angle->SetValue(config.GetZigZagAngle());
    // The two buttons are set as opposites, and Store needs to read only this one.
    m_specifyStart->setChecked(config.GetUseZigZagStart());
    m_optimizeStart->setChecked(!config.GetUseZigZagStart());
    m_start.Show(config.GetZigZagStart(), std::nullopt);
}

void CZigZagOptionsPage::Store()
{
    CCutToolPathConfig& config = Config();
    config.SetZigZagBoundary(m_boundary->isChecked());
    config.SetZigZagCrosshatch(m_crosshatch->isChecked());
    config.SetExtraEdgeFinishPass(m_extraPass->isChecked());
    // A field without a number is stored as an angle of 0.
    config.SetZigZagAngle(NumberOr(*m_angle, 0.0));
    config.SetUseZigZagStart(m_specifyStart->isChecked());
    // Blank fields stand for the origin.
    config.SetZigZagStart(m_start.Read(std::nullopt));
}

// ---- CToolPathSpecialOptionsPage ------------------------------------------------------------

CToolPathSpecialOptionsPage::CToolPathSpecialOptionsPage(CCutToolPathConfig& config,
                                                         const bool* locked, QWidget* parent)
    : CToolPathOptionPage(config, locked, parent)
{
    setObjectName(QStringLiteral("specialPage"));
    m_connect = NewCheck(UI_STRING::kConnectPaths, "connectPaths");
    m_useStepover = NewCheck(UI_STRING::kUseStepover, "useStepover");
    m_stepover = NewNumberEdit(QStringLiteral("stepover"));
    // Calls Refresh and not UpdateControls directly, so the lock is respected: on a locked page
    // the stepover field stays disabled. It also runs during Load when the stored flag is on,
    // which is harmless because it changes only enabled states.
    connect(m_useStepover, &QCheckBox::toggled, this, [this] { Refresh(); });
    auto* layout = new QFormLayout(this);
    layout->addRow(m_connect);
    layout->addRow(m_useStepover);
    AddNumberRow(*layout, UI_STRING::kStepover, m_stepover);
}

void CToolPathSpecialOptionsPage::Load()
{
    m_connect->setChecked(Config().GetUseConnectedPaths());
    m_useStepover->setChecked(Config().GetUseStepover());
    m_stepover->SetValue(Config().GetStepover());
}

void CToolPathSpecialOptionsPage::UpdateControls()
{
    // Refresh has just enabled the field, so this mainly serves to turn it off again while the box
    // is unchecked.
    m_stepover->setEnabled(m_useStepover->isChecked());
}

void CToolPathSpecialOptionsPage::Store()
{
    Config().SetUseConnectedPaths(m_connect->isChecked());
    Config().SetUseStepover(m_useStepover->isChecked());
    // The number is stored even when the box is unchecked, so it is passed on together with the
    // switched-off flag.
    Config().SetStepover(NumberOr(*m_stepover, 0.0));
}
