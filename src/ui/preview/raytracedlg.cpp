#include "ui/preview/raytracedlg.h"

#include "ui/base/helpbutton.h"
#include "ui/base/numberedit.h"
#include "ui/base/uistrings.h"

#include <QCheckBox>
#include <QColorDialog>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>
#include <optional>

namespace {

// The fill colour is kept as 0x00BBGGRR, as the scene stores it.
QColor FromColourRef(int colour)
{
    return QColor(colour & 0xFF, (colour >> 8) & 0xFF, (colour >> 16) & 0xFF);
}

int ToColourRef(const QColor& colour)
{
    return colour.red() | (colour.green() << 8) | (colour.blue() << 16);
}

// A typed size as whole pixels within the picture sizes; nothing when it is no number.
std::optional<int> ReadSize(const CNumberEdit& edit)
{
    const std::optional<double> value = edit.GetValue();
    if (!value) return std::nullopt;
    const double clamped = std::clamp(std::round(*value), double{CRenderScene::MIN_SIZE},
                                      double{CRenderScene::MAX_SIZE});
    return static_cast<int>(clamped);
}

}  // namespace

CRayTraceDlg::CRayTraceDlg(const CSettings& settings, QWidget* parent)
    : QDialog(parent),
      m_settings(settings)
{
    setObjectName(QStringLiteral("pictureOptions"));
    setWindowTitle(UiString(UI_STRING::kPictureOptions));
    auto* layout = new QVBoxLayout(this);
    auto* form = new QFormLayout;
    m_width = new CNumberEdit(this);
    m_width->setObjectName(QStringLiteral("pictureWidth"));
    m_width->SetRule(ENumberRule::Positive);
    m_width->SetValue(settings.width);
    m_height = new CNumberEdit(this);
    m_height->setObjectName(QStringLiteral("pictureHeight"));
    m_height->SetRule(ENumberRule::Positive);
    m_height->SetValue(settings.height);
    form->addRow(UiString(UI_STRING::kPictureWidth), m_width);
    form->addRow(UiString(UI_STRING::kPictureHeight), m_height);
    layout->addLayout(form);

    auto* colours = new QGroupBox(UiString(UI_STRING::kPictureColors), this);
    auto* colourLayout = new QVBoxLayout(colours);
    m_fillCuts = new QCheckBox(UiString(UI_STRING::kFillCutsWithColor), colours);
    m_fillCuts->setObjectName(QStringLiteral("pictureFillCuts"));
    m_fillCuts->setChecked(settings.fillCuts);
    m_colour = new QPushButton(UiString(UI_STRING::kPictureColor), colours);
    m_colour->setObjectName(QStringLiteral("pictureColor"));
    connect(m_colour, &QPushButton::clicked, this, [this] {
        const QColor chosen = QColorDialog::getColor(FromColourRef(m_settings.fillColour), this);
        if (chosen.isValid()) m_settings.fillColour = ToColourRef(chosen);
    });
    colourLayout->addWidget(m_fillCuts);
    colourLayout->addWidget(m_colour);
    layout->addWidget(colours);

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &CRayTraceDlg::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &CRayTraceDlg::reject);
    AddHelpButton(*buttons);
    layout->addWidget(buttons);
}

void CRayTraceDlg::accept()
{
    if (!CheckNumbersEntered(*this)) return;
    const std::optional<int> width = ReadSize(*m_width);
    const std::optional<int> height = ReadSize(*m_height);
    if (!width || !height) return;
    m_settings.width = *width;
    m_settings.height = *height;
    m_settings.fillCuts = m_fillCuts->isChecked();
    QDialog::accept();
}
