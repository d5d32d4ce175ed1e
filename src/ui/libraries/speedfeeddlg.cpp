#include "ui/libraries/speedfeeddlg.h"

#include "core/filecode.h"
#include "ui/base/helpbutton.h"
#include "ui/base/labelbuddies.h"
#include "ui/base/numberedit.h"
#include "ui/base/uistrings.h"

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>

#include <limits>
#include <vector>

namespace {

// Decimals of the fields: results to a thousandth, lengths to a ten-thousandth.
constexpr int kResultDecimals = 3;
constexpr int kLengthDecimals = 4;

// Selects the item carrying value.
void SelectData(QComboBox* combo, int value)
{
    const int index = combo->findData(value);
    if (index >= 0) combo->setCurrentIndex(index);
}

}  // namespace

CSpeedFeedDlg::CSpeedFeedDlg(ERateUnit rateUnit, double diameter, QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("speedFeedDlg"));
    setWindowTitle(UiString(UI_STRING::kSpeedAndFeed));
    m_calculator.SetRateUnits(rateUnit);
    m_calculator.diameter = diameter;
    BuildControls();
    m_calculator.Recalculate(false);
    ShowValues();
    ConnectEdits();
    LinkLabelsToControls(*this);
}

void CSpeedFeedDlg::BuildControls()
{
    m_rateUnits = new QComboBox;
    m_rateUnits->setObjectName(QStringLiteral("rateUnits"));
    std::vector<CUnits::CRateDescription> rates;
    CUnits::GetRateDescriptions(rates);
    for (const CUnits::CRateDescription& rate : rates)
        m_rateUnits->addItem(QString::fromStdString(rate.name), ToFileNumber(rate.id));
    m_surfaceUnits = new QComboBox;
    m_surfaceUnits->setObjectName(QStringLiteral("surfaceUnits"));
    m_surfaceUnits->addItem(UiString(UI_STRING::kFeetPerMinute),
                            static_cast<int>(CSpeedFeed::ESurfaceSpeedUnit::FeetPerMinute));
    m_surfaceUnits->addItem(UiString(UI_STRING::kMetresPerMinute),
                            static_cast<int>(CSpeedFeed::ESurfaceSpeedUnit::MetresPerMinute));
    m_diameter = NewNumberEdit(QStringLiteral("diameter"));
    m_surfaceSpeed = NewNumberEdit(QStringLiteral("surfaceSpeed"));
    m_chipLoad = NewNumberEdit(QStringLiteral("chipLoad"));
    m_feedRate = NewNumberEdit(QStringLiteral("feedRate"));
    m_spindleSpeed = new QSpinBox;
    m_spindleSpeed->setObjectName(QStringLiteral("spindleSpeed"));
    m_spindleSpeed->setRange(0, std::numeric_limits<int>::max());
    m_spindleSpeed->setButtonSymbols(QAbstractSpinBox::NoButtons);
    m_flutes = new QSpinBox;
    m_flutes->setObjectName(QStringLiteral("flutes"));
    m_flutes->setRange(0, 1000);
    m_calcSurfaceSpeed = new QRadioButton(UiString(UI_STRING::kCalcSurfSpeed));
    m_calcSurfaceSpeed->setObjectName(QStringLiteral("calcSurfaceSpeed"));
    m_calcSpindleSpeed = new QRadioButton(UiString(UI_STRING::kCalcRpm));
    m_calcSpindleSpeed->setObjectName(QStringLiteral("calcSpindleSpeed"));
    m_copy = new QPushButton(UiString(UI_STRING::kCopy));
    m_copy->setObjectName(QStringLiteral("copyFeedRate"));
    m_copy->setToolTip(UiString(UI_STRING::kCopyFeedRateTip));
    m_copy->setAutoDefault(false);
    auto* buttons = new QDialogButtonBox;
    QPushButton* doneButton =
        buttons->addButton(UiString(UI_STRING::kDone), QDialogButtonBox::AcceptRole);
    doneButton->setObjectName(QStringLiteral("done"));
    connect(buttons, &QDialogButtonBox::accepted, this, &CSpeedFeedDlg::accept);
    AddHelpButton(*buttons);

    auto* layout = new QGridLayout(this);
    int row = 0;
    const auto addRow = [&](unsigned label, QWidget* field, QWidget* beside = nullptr) {
        layout->addWidget(new QLabel(UiString(label)), row, 0);
        layout->addWidget(field, row, 1);
        if (beside != nullptr) layout->addWidget(beside, row, 2);
        ++row;
    };
    addRow(UI_STRING::kUnits, m_rateUnits);
    addRow(UI_STRING::kDiameter, m_diameter);
    addRow(UI_STRING::kSurfaceSpeed, m_surfaceSpeed, m_surfaceUnits);
    layout->addWidget(m_calcSurfaceSpeed, row++, 1);
    addRow(UI_STRING::kSpindleRpm, m_spindleSpeed);
    layout->addWidget(m_calcSpindleSpeed, row++, 1);
    addRow(UI_STRING::kFlutes, m_flutes);
    addRow(UI_STRING::kChipLoad, m_chipLoad);
    addRow(UI_STRING::kFeedrate, m_feedRate, m_copy);
    layout->addWidget(buttons, row, 0, 1, 3);
    // The surface speed's units stand beside its field, without a label; "Units" alone names the
    // rate's units.
    NameByUnseenLabel(*m_surfaceUnits, QualifiedName(UiString(UI_STRING::kSurfaceSpeed),
                                                     UiString(UI_STRING::kUnits)));
}

void CSpeedFeedDlg::ConnectEdits()
{
    const auto typed = [this](CNumberEdit* edit, auto&& take, bool feedOnly) {
        connect(edit, &QLineEdit::textEdited, this, [this, edit, take, feedOnly] {
            const std::optional<double> value = edit->GetValue();
            if (!value) return;
            take(*value);
            Recalculate(feedOnly);
        });
    };
    typed(
        m_diameter, [this](double value) { m_calculator.diameter = value; }, false);
    typed(
        m_surfaceSpeed,
        [this](double value) {
            m_calculator.surfaceSpeed = value;
            m_calculator.calculate = CSpeedFeed::ECalculate::SpindleSpeed;
        },
        false);
    typed(
        m_chipLoad, [this](double value) { m_calculator.chipLoad = value; }, true);
    connect(m_spindleSpeed, &QSpinBox::valueChanged, this, [this](int value) {
        if (m_showing) return;
        m_calculator.spindleSpeed = value;
        m_calculator.calculate = CSpeedFeed::ECalculate::SurfaceSpeed;
        Recalculate(false);
    });
    connect(m_flutes, &QSpinBox::valueChanged, this, [this](int value) {
        if (m_showing) return;
        m_calculator.flutes = value < 1 ? 1 : value;
        Recalculate(false);
    });
    connect(m_rateUnits, &QComboBox::activated, this, [this] {
        m_calculator.rateUnit = CodeFromFileNumber<ERateUnit>(m_rateUnits->currentData().toInt())
                                    .value_or(ERateUnit::InchesPerMinute);
        Recalculate(false);
    });
    connect(m_surfaceUnits, &QComboBox::activated, this, [this] {
        m_calculator.surfaceUnit =
            static_cast<CSpeedFeed::ESurfaceSpeedUnit>(m_surfaceUnits->currentData().toInt());
        Recalculate(false);
    });
    // Toggled, not clicked: assistive technology checks a button without a click.
    connect(m_calcSurfaceSpeed, &QRadioButton::toggled, this, [this](bool checked) {
        if (checked) m_calculator.calculate = CSpeedFeed::ECalculate::SurfaceSpeed;
    });
    connect(m_calcSpindleSpeed, &QRadioButton::toggled, this, [this](bool checked) {
        if (checked) m_calculator.calculate = CSpeedFeed::ECalculate::SpindleSpeed;
    });
    connect(m_copy, &QPushButton::clicked, this, &CSpeedFeedDlg::CopyFeedRate);
}

void CSpeedFeedDlg::SetRateUnits(ERateUnit rateUnit)
{
    m_calculator.SetRateUnits(rateUnit);
    m_calculator.Recalculate(false);
    ShowValues();
}

void CSpeedFeedDlg::SetDiameter(double diameter)
{
    m_calculator.diameter = diameter;
    m_calculator.Recalculate(false);
    ShowValues();
}

void CSpeedFeedDlg::ShowValues()
{
    m_showing = true;
    SelectData(m_rateUnits, ToFileNumber(m_calculator.rateUnit));
    SelectData(m_surfaceUnits, static_cast<int>(m_calculator.surfaceUnit));
    m_diameter->SetValue(m_calculator.diameter, kLengthDecimals);
    m_chipLoad->SetValue(m_calculator.chipLoad, kLengthDecimals);
    m_flutes->setValue(m_calculator.flutes);
    m_spindleSpeed->setValue(m_calculator.spindleSpeed);
    m_surfaceSpeed->SetValue(m_calculator.surfaceSpeed, kResultDecimals);
    m_showing = false;
    ShowResults();
}

void CSpeedFeedDlg::ShowResults()
{
    m_showing = true;
    if (m_calculator.calculate == CSpeedFeed::ECalculate::SpindleSpeed)
        m_spindleSpeed->setValue(m_calculator.spindleSpeed);
    else
        m_surfaceSpeed->SetValue(m_calculator.surfaceSpeed, kResultDecimals);
    m_feedRate->SetValue(m_calculator.feedRate, kResultDecimals);
    const bool spindle = m_calculator.calculate == CSpeedFeed::ECalculate::SpindleSpeed;
    m_calcSpindleSpeed->setChecked(spindle);
    m_calcSurfaceSpeed->setChecked(!spindle);
    m_showing = false;
}

void CSpeedFeedDlg::Recalculate(bool feedOnly)
{
    m_calculator.Recalculate(feedOnly);
    ShowResults();
}

void CSpeedFeedDlg::CopyFeedRate()
{
    Recalculate(true);
    m_feedRate->selectAll();
    QApplication::clipboard()->setText(m_feedRate->text());
    QApplication::beep();
}

void CSpeedFeedDlg::done(int result)
{
    Q_UNUSED(result);
    hide();
}
