#include "ui/dialogs/partdlg.h"

#include "core/stringtable.h"
#include "core/units.h"
#include "machine/materials.h"
#include "machine/toollibrary.h"
#include "ui/base/helpbutton.h"
#include "ui/base/labelbuddies.h"
#include "ui/base/numberedit.h"
#include "ui/base/uistrings.h"
#include "ui/base/windowquestion.h"
#include "ui/dialogs/errorwarningsdlg.h"
#include "ui/dialogs/partoriginpicture.h"
#include "ui/dialogs/partzeropicture.h"
#include "ui/taskdialog/xtaskdialogclient.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QVBoxLayout>

#include <cmath>

namespace {

constexpr unsigned kChooseTool = 447;
constexpr unsigned kNewPartName = 638;
constexpr unsigned kConfigurationProblems = 666;
constexpr unsigned kNoToolsContent = 1049;
constexpr unsigned kNoToolsInstruction = 1050;
constexpr unsigned kNoToolsTitle = 1051;
// A drag tool scratches the surface at a fixed depth, so a default depth means nothing for it.
constexpr int kDragToolEndType = 7;
// An offset this small in both directions is no offset.
constexpr double kSmallestOffset = 0.0005;
// The XY origin kinds: the four corners and the centre.
constexpr int kTopLeft = CPartOriginPicture::kTopLeft;
constexpr int kCentre = CPartOriginPicture::kCentre;
// The style's buttons.
constexpr int kRectangleStyle = 0;
constexpr int kRoundStyle = 1;

// The decimals a length shows in a unit: a ten-thousandth of an inch, a thousandth of a
// millimetre.
int DecimalsOf(ELengthUnit unit)
{
    return unit == ELengthUnit::Inches ? 4 : 3;
}

QRadioButton* AddRadio(QButtonGroup& group, int id, const QString& text, const char* name)
{
    auto* radio = new QRadioButton(text);
    radio->setObjectName(QString::fromLatin1(name));
    group.addButton(radio, id);
    return radio;
}

}  // namespace

CPartDlg::CPartDlg(const CBasePart* current, const CMillToolLibrary& tools,
                   const CMaterial& materials, int defaultMaterial, QWidget* parent)
    : QDialog(parent),
      m_tools(tools)
{
    setObjectName(QStringLiteral("partDlg"));
    setWindowTitle(UiString(UI_STRING::kPartSetup));
    auto* layout = new QGridLayout(this);
    BuildStyleAndSize(*layout);
    BuildOrigins(*layout);
    BuildMachining(*layout);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    AddHelpButton(*buttons);
    layout->addWidget(buttons, 3, 0, 1, 2);

    std::vector<CUnits::CLengthDescription> units;
    CUnits::GetLengthDescriptions(units);
    for (const CUnits::CLengthDescription& unit : units)
        m_units->addItem(QString::fromStdString(unit.name), static_cast<int>(unit.id));
    std::vector<CMaterial::CMaterialDescription> offered;
    materials.GetDescriptions(offered, false, true);
    for (const CMaterial::CMaterialDescription& material : offered)
        m_material->addItem(QString::fromStdString(material.name), material.id);

    CSimplePartAbstract::CConfig config;
    bool round = false;
    if (const auto* simple = dynamic_cast<const CSimplePartAbstract*>(current)) {
        simple->GetSimpleConfig(config);
        round = dynamic_cast<const CRoundPart*>(current) != nullptr;
    } else {
        config.Name = GetResourceString(kNewPartName);
    }
    if (config.Material == 0) config.Material = defaultMaterial;
    Load(config, round);

    connect(m_units, &QComboBox::currentIndexChanged, this, [this] { OnUnitsChosen(); });
    connect(m_style, &QButtonGroup::idToggled, this,
            [this] { m_originPicture->SetRound(m_style->checkedId() == kRoundStyle); });
    connect(m_zOrigin, &QButtonGroup::idToggled, this, [this] {
        m_zeroPicture->SetZeroAt(static_cast<CPartZeroPicture::EZeroAt>(m_zOrigin->checkedId()));
    });
    connect(m_material, &QComboBox::currentIndexChanged, this, [this] { FillToolList(); });
    connect(m_useOffset, &QCheckBox::toggled, this, [this] { UpdateEnabling(); });
    connect(m_defaultTool, &QListWidget::currentRowChanged, this, [this] { UpdateEnabling(); });
    UpdateEnabling();
    LinkLabelsToControls(*this);
}

CPartDlg::~CPartDlg() = default;

void CPartDlg::BuildStyleAndSize(QGridLayout& layout)
{
    auto* style = new QGroupBox(UiString(UI_STRING::kStyle));
    auto* styleLayout = new QVBoxLayout(style);
    m_style = new QButtonGroup(this);
    styleLayout->addWidget(
        AddRadio(*m_style, kRectangleStyle, UiString(UI_STRING::kRectangle), "rectangle"));
    styleLayout->addWidget(AddRadio(*m_style, kRoundStyle, UiString(UI_STRING::kRound), "round"));
    layout.addWidget(style, 0, 0);

    auto* size = new QGroupBox(UiString(UI_STRING::kDimensions));
    auto* sizeLayout = new QGridLayout(size);
    sizeLayout->addWidget(new QLabel(UiString(UI_STRING::kName)), 0, 0);
    m_name = new QLineEdit;
    m_name->setObjectName(QStringLiteral("name"));
    sizeLayout->addWidget(m_name, 0, 1, 1, 2);
    const struct
    {
        ENumber number;
        unsigned label;
        const char* name;
    } sizes[] = {{kWidth, UI_STRING::kWidth, "width"},
                 {kHeight, UI_STRING::kHeight, "height"},
                 {kThickness, UI_STRING::kThickness, "thickness"}};
    for (const auto& each : sizes) {
        const int row = each.number + 1;
        sizeLayout->addWidget(new QLabel(UiString(each.label)), row, 0);
        // The stock's sizes must be above 0.
        m_numbers[each.number] =
            NewNumberEdit(QString::fromLatin1(each.name), ENumberRule::Positive);
        sizeLayout->addWidget(m_numbers[each.number], row, 1);
        m_unitLabels[each.number] = new QLabel;
        sizeLayout->addWidget(m_unitLabels[each.number], row, 2);
    }
    layout.addWidget(size, 0, 1);
}

void CPartDlg::BuildOrigins(QGridLayout& layout)
{
    // The radio buttons sit where the origin lies on a picture of the stock.
    auto* xy = new QGroupBox(UiString(UI_STRING::kXYOriginLocation));
    auto* xyLayout = new QVBoxLayout(xy);
    m_xyOrigin = new QButtonGroup(this);
    m_originPicture = new CPartOriginPicture(*m_xyOrigin);
    xyLayout->addWidget(m_originPicture, 0, Qt::AlignCenter);
    layout.addWidget(xy, 1, 0);

    auto* right = new QVBoxLayout;
    auto* z = new QGroupBox(UiString(UI_STRING::kZZeroLocation));
    auto* zLayout = new QHBoxLayout(z);
    auto* zRadios = new QVBoxLayout;
    m_zOrigin = new QButtonGroup(this);
    zRadios->addWidget(AddRadio(*m_zOrigin, 0, UiString(UI_STRING::kTop), "zTop"));
    zRadios->addWidget(AddRadio(*m_zOrigin, 1, UiString(UI_STRING::kBottom), "zBottom"));
    zLayout->addLayout(zRadios);
    m_zeroPicture = new CPartZeroPicture;
    zLayout->addWidget(m_zeroPicture, 0, Qt::AlignCenter);
    right->addWidget(z);

    auto* offset = new QGroupBox(UiString(UI_STRING::kOriginOffset));
    auto* offsetLayout = new QGridLayout(offset);
    m_useOffset = new QCheckBox(UiString(UI_STRING::kUseOffset));
    m_useOffset->setObjectName(QStringLiteral("useOffset"));
    offsetLayout->addWidget(m_useOffset, 0, 0, 1, 3);
    const struct
    {
        ENumber number;
        unsigned label;
        const char* name;
    } axes[] = {{kOffsetX, UI_STRING::kX, "offsetX"}, {kOffsetY, UI_STRING::kY, "offsetY"}};
    for (const auto& each : axes) {
        const int row = each.number - kOffsetX + 1;
        offsetLayout->addWidget(new QLabel(UiString(each.label)), row, 0);
        m_numbers[each.number] = NewNumberEdit(QString::fromLatin1(each.name));
        offsetLayout->addWidget(m_numbers[each.number], row, 1);
        m_unitLabels[each.number] = new QLabel;
        offsetLayout->addWidget(m_unitLabels[each.number], row, 2);
    }
    right->addWidget(offset);
    layout.addLayout(right, 1, 1);
}

void CPartDlg::BuildMachining(QGridLayout& layout)
{
    auto* machining = new QGridLayout;
    machining->addWidget(new QLabel(UiString(UI_STRING::kUnits)), 0, 0);
    m_units = new QComboBox;
    m_units->setObjectName(QStringLiteral("units"));
    machining->addWidget(m_units, 0, 1);
    machining->addWidget(new QLabel(UiString(UI_STRING::kMaterial)), 1, 0);
    m_material = new QComboBox;
    m_material->setObjectName(QStringLiteral("material"));
    machining->addWidget(m_material, 1, 1);
    machining->addWidget(new QLabel(UiString(UI_STRING::kDefaultCutDepth)), 2, 0);
    m_numbers[kCutDepth] = NewNumberEdit(QStringLiteral("cutDepth"));
    machining->addWidget(m_numbers[kCutDepth], 2, 1);
    m_unitLabels[kCutDepth] = new QLabel;
    machining->addWidget(m_unitLabels[kCutDepth], 2, 2);
    layout.addLayout(machining, 2, 0);

    auto* tools = new QVBoxLayout;
    tools->addWidget(new QLabel(UiString(UI_STRING::kDefaultTool)));
    m_defaultTool = new QListWidget;
    m_defaultTool->setObjectName(QStringLiteral("defaultTool"));
    tools->addWidget(m_defaultTool);
    layout.addLayout(tools, 2, 1);
}

void CPartDlg::Load(const CSimplePartAbstract::CConfig& config, bool round)
{
    m_style->button(round ? kRoundStyle : kRectangleStyle)->setChecked(true);
    m_originPicture->SetRound(round);
    m_name->setText(QString::fromStdString(config.Name));
    m_numbers[kWidth]->SetValue(config.Width);
    m_numbers[kHeight]->SetValue(config.Height);
    m_numbers[kThickness]->SetValue(config.Thickness);
    m_numbers[kOffsetX]->SetValue(config.OriginOffset.x);
    m_numbers[kOffsetY]->SetValue(config.OriginOffset.y);
    m_numbers[kCutDepth]->SetValue(config.DefaultCutDepth);
    const bool knownOrigin = config.XYOriginType >= kTopLeft && config.XYOriginType <= kCentre;
    m_xyOrigin->button(knownOrigin ? config.XYOriginType : kCentre)->setChecked(true);
    m_zOrigin->button(config.ZOrigin == 1 ? 1 : 0)->setChecked(true);
    m_zeroPicture->SetZeroAt(config.ZOrigin == 1 ? CPartZeroPicture::EZeroAt::Bottom
                                                 : CPartZeroPicture::EZeroAt::Top);
    m_useOffset->setChecked(config.UseOriginOffset);
    {
        // The numbers are the part's, in its unit: nothing to convert.
        const QSignalBlocker quiet(m_units);
        m_units->setCurrentIndex(m_units->findData(static_cast<int>(config.Units)));
    }
    m_shownUnit = config.Units;
    UpdateUnitLabels();
    // A material no longer offered gives way to the first one that is.
    const int material = m_material->findData(config.Material);
    m_material->setCurrentIndex(material >= 0 ? material : 0);
    FillToolList();
    for (std::size_t i = 0; i < m_toolIDs.size(); ++i)
        if (m_toolIDs[i] == config.DefaultToolID)
            m_defaultTool->setCurrentRow(static_cast<int>(i) + 1);
}

void CPartDlg::OnUnitsChosen()
{
    const auto chosen = static_cast<ELengthUnit>(m_units->currentData().toInt());
    if (chosen == m_shownUnit) return;
    // The sizes stay the same sizes: each number that is one is shown in the new unit, to the
    // decimals the unit takes.
    for (CNumberEdit* field : m_numbers) {
        const QLocale locale = NumberLocaleOf(*field);
        const std::optional<double> value = ReadUserNumber(locale, field->text());
        if (!value) continue;
        const double converted = CUnits::ConvertLength(*value, m_shownUnit, chosen);
        const QString shown = FormatUserNumber(locale, converted, DecimalsOf(chosen));
        field->SetValue(ReadUserNumber(locale, shown).value_or(converted));
    }
    m_shownUnit = chosen;
    UpdateUnitLabels();
}

std::string CPartDlg::SelectedToolID() const
{
    const int row = m_defaultTool->currentRow();
    if (row < 1 || row > static_cast<int>(m_toolIDs.size())) return {};
    return m_toolIDs[static_cast<std::size_t>(row - 1)];
}

void CPartDlg::FillToolList()
{
    if (m_material->currentIndex() < 0) return;
    const std::string chosen = SelectedToolID();
    std::vector<std::string> descriptions;
    m_tools.GetToolsForMaterial(m_material->currentData().toInt(), descriptions, m_toolIDs);
    m_defaultTool->clear();
    m_defaultTool->addItem(UiString(kChooseTool));
    // The tool chosen before when the material has it, else the material's first tool: a part
    // always starts with a default tool the user can see and change.
    int row = descriptions.empty() ? 0 : 1;
    for (std::size_t i = 0; i < descriptions.size(); ++i) {
        m_defaultTool->addItem(QString::fromStdString(descriptions[i]));
        if (!chosen.empty() && m_toolIDs[i] == chosen) row = static_cast<int>(i) + 1;
    }
    m_defaultTool->setCurrentRow(row);
}

void CPartDlg::UpdateUnitLabels()
{
    std::vector<CUnits::CLengthDescription> units;
    CUnits::GetLengthDescriptions(units);
    QString abbreviation;
    for (const CUnits::CLengthDescription& unit : units)
        if (static_cast<int>(unit.id) == m_units->currentData().toInt())
            abbreviation = QString::fromStdString(unit.abbreviation);
    for (QLabel* label : m_unitLabels)
        label->setText(abbreviation);
}

void CPartDlg::UpdateEnabling()
{
    m_numbers[kOffsetX]->setEnabled(m_useOffset->isChecked());
    m_numbers[kOffsetY]->setEnabled(m_useOffset->isChecked());
    const CMillToolConfiguration* tool = m_tools.FindToolByID(SelectedToolID());
    const bool drag = tool != nullptr && tool->GetGeometry().GetEndType() == kDragToolEndType;
    m_numbers[kCutDepth]->setEnabled(!drag);
}

CSimplePartAbstract::CConfig CPartDlg::ReadConfig() const
{
    const auto number = [this](ENumber which) {
        return m_numbers[which]->GetValue().value_or(0.0);
    };
    CSimplePartAbstract::CConfig config;
    config.Width = number(kWidth);
    config.Height = number(kHeight);
    config.Thickness = number(kThickness);
    config.DefaultCutDepth = number(kCutDepth);
    const CDPoint2D offset(number(kOffsetX), number(kOffsetY));
    config.UseOriginOffset = m_useOffset->isChecked() && (std::fabs(offset.x) > kSmallestOffset ||
                                                          std::fabs(offset.y) > kSmallestOffset);
    config.OriginOffset = config.UseOriginOffset ? offset : CDPoint2D();
    config.Name = m_name->text().toStdString();
    config.Material = m_material->currentData().toInt();
    config.XYOriginType = m_xyOrigin->checkedId();
    config.ZOrigin = m_zOrigin->checkedId();
    config.Units = static_cast<ELengthUnit>(m_units->currentData().toInt());
    config.DefaultToolID = SelectedToolID();
    return config;
}

void CPartDlg::accept()
{
    if (IsAskingOver(*this)) return;
    if (m_defaultTool->count() <= 1) {
        using namespace TASK_DIALOG;
        CXTaskDialogClient noTools(this);
        noTools.SetWindowTitle(kNoToolsTitle);
        noTools.SetMainIcon(EIcon::Error);
        noTools.SetMainInstruction(kNoToolsInstruction);
        noTools.SetContent(kNoToolsContent);
        noTools.SetCommonButtons(OkButton);
        noTools.ModifyFlags(0, AllowCancellation);
        noTools.DoModal();
        return;
    }
    if (m_material->currentIndex() < 0) {
        QMessageBox refusal(QMessageBox::Critical, windowTitle(),
                            UiString(UI_STRING::kInvalidMaterial), QMessageBox::Ok, this);
        [[maybe_unused]] const int answer = AskOver(refusal);
        return;
    }
    if (!CheckNumbersEntered(*this)) return;
    const CSimplePartAbstract::CConfig config = ReadConfig();
    std::unique_ptr<CSimplePartAbstract> part;
    if (m_style->checkedId() == kRoundStyle)
        part = std::make_unique<CRoundPart>();
    else
        part = std::make_unique<CRectangularPart>();
    CResultWMessages problems;
    part->ValidateSimpleConfig(problems, config);
    if (!AcceptValidation(this, UiString(kConfigurationProblems), problems)) return;
    if (auto* round = dynamic_cast<CRoundPart*>(part.get()))
        round->ApplyConfig(CRoundPart::CConfig(
            config.Height, config.Width, config.Thickness, config.DefaultCutDepth,
            config.XYOriginType, config.ZOrigin, config.Units, config.Material,
            config.DefaultToolID, config.OriginOffset, config.UseOriginOffset, config.Name));
    else
        static_cast<CRectangularPart&>(*part).ApplyConfig(CRectangularPart::CConfig(
            config.Height, config.Width, config.Thickness, config.DefaultCutDepth,
            config.XYOriginType, config.ZOrigin, config.Units, config.Material,
            config.DefaultToolID, config.OriginOffset, config.UseOriginOffset, config.Name));
    m_part = std::move(part);
    QDialog::accept();
}
