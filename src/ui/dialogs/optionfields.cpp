#include "ui/dialogs/optionfields.h"

#include "cuts/cuttoolpathconfig.h"
#include "document/mirvexdoc.h"
#include "ui/base/numberedit.h"
#include "ui/base/numberrow.h"
#include "ui/base/uistrings.h"
#include "ui/dialogs/optionpage.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QLabel>

namespace {

// The part's Z origin code for zero at the bottom of the part.
constexpr int kZeroAtBottom = 1;

void ShowNumber(CNumberEdit& field, double value, std::optional<int> decimals)
{
    if (decimals)
        field.SetValue(value, *decimals);
    else
        field.SetValue(value);
}

double NumberOr(const CNumberEdit& field, double blank)
{
    return field.GetValue().value_or(blank);
}

}  // namespace

// ---- CDepthFields ---------------------------------------------------------------------------

CDepthFields::CDepthFields(COptionPage& page, unsigned warningText, const char* warningName)
    : m_override(new QCheckBox(UiString(UI_STRING::kOverrideDefaultDepth))),
      m_final(NewNumberEdit(QStringLiteral("finalDepth"))),
      m_start(NewNumberEdit(QStringLiteral("startDepth"))),
      m_warning(new QLabel(UiString(warningText)))
{
    m_override->setObjectName(QStringLiteral("overrideDepth"));
    m_warning->setObjectName(QString::fromLatin1(warningName));
    m_warning->setWordWrap(true);
    QObject::connect(m_override, &QCheckBox::toggled, &page, [&page] { page.Refresh(); });
}

void CDepthFields::AddRows(QFormLayout& form) const
{
    form.addRow(m_override);
    AddNumberRow(form, UI_STRING::kFinal, m_final);
    AddNumberRow(form, UI_STRING::kStart, m_start);
}

void CDepthFields::Show(const CCutToolPathConfig& config, std::optional<int> decimals)
{
    m_override->setChecked(config.GetOverrideDefault());
    ShowNumber(*m_final, config.GetFinishDepth(false), decimals);
    ShowNumber(*m_start, config.GetStartDepth(), decimals);
    m_warning->setVisible(config.GetPartZOrigin() == kZeroAtBottom);
}

void CDepthFields::Update() const
{
    m_final->setEnabled(m_override->isChecked());
}

void CDepthFields::Store(CCutToolPathConfig& config, double blankFinal, double blankStart) const
{
    const bool overrideDefault = m_override->isChecked();
    config.SetOverrideDefault(overrideDefault);
    if (overrideDefault) config.SetFinishDepth(NumberOr(*m_final, blankFinal));
    config.SetStartDepth(NumberOr(*m_start, blankStart));
}

// ---- COriginPointFields ---------------------------------------------------------------------

COriginPointFields::COriginPointFields(const CMirvexDoc& document, const char* xName,
                                       const char* yName)
    : m_document(document),
      m_x(NewNumberEdit(QString::fromLatin1(xName))),
      m_y(NewNumberEdit(QString::fromLatin1(yName)))
{}

void COriginPointFields::AddRows(QFormLayout& form, unsigned xCaption, unsigned yCaption) const
{
    AddNumberRow(form, xCaption, m_x);
    AddNumberRow(form, yCaption, m_y);
}

CDPoint2D COriginPointFields::ToOrigin(const std::optional<CDPoint2D>& model) const
{
    CDPoint2D point;
    if (model) {
        point = *model;
        m_document.ConvertOrigin(point, true);
    }
    return point;
}

void COriginPointFields::Show(const std::optional<CDPoint2D>& model, std::optional<int> decimals)
{
    const CDPoint2D shown = ToOrigin(model);
    ShowNumber(*m_x, shown.x, decimals);
    ShowNumber(*m_y, shown.y, decimals);
}

CDPoint2D COriginPointFields::Read(const std::optional<CDPoint2D>& blank) const
{
    const CDPoint2D fallback = ToOrigin(blank);
    CDPoint2D typed(NumberOr(*m_x, fallback.x), NumberOr(*m_y, fallback.y));
    m_document.ConvertOrigin(typed, false);
    return typed;
}

void COriginPointFields::SetEnabled(bool enabled) const
{
    m_x->setEnabled(enabled);
    m_y->setEnabled(enabled);
}
