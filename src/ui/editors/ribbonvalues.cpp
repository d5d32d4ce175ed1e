/*
 * Passes an editor's requests for ribbon fields on to CRibbonValues, adding m_own so that the
 * editor's own categories are looked in first. The pointer may stay null for the whole life of the
 * object, so the null test is made here and editors need none of their own. The writing methods
 * are const too, because they change the ribbon behind the pointer and not this object.
 */
#include "ui/editors/ribbonvalues.h"

#include <QLocale>

bool CRibbonFields::Has(int id) const
{
    return m_values != nullptr && m_values->HasField(m_own, id);
}

QString CRibbonFields::GetText(int id) const
{
    return m_values != nullptr ? m_values->GetText(m_own, id) : QString();
}

void CRibbonFields::ShowText(int id, const QString& text) const
{
    if (m_values != nullptr) m_values->ShowText(m_own, id, text);
}

// The null test and the rule about a field in use are left to ShowText. A default QLocale is the
// application's default locale.
void CRibbonFields::ShowNumber(int id, double value, int decimals) const
{
    ShowText(id, FormatUserNumber(QLocale(), value, decimals));
}

void CRibbonFields::SetText(int id, const QString& text) const
{
    if (m_values != nullptr) m_values->SetText(m_own, id, text);
}

// Not a plain read: it marks the typed text taken, so a caller that needs the text twice keeps the
// answer.
std::optional<std::string> CRibbonFields::TakeText(int id) const
{
    return m_values != nullptr ? m_values->TakeText(m_own, id) : std::nullopt;
}

std::optional<double> CRibbonFields::TakeNumber(int id, ENumberRule rule) const
{
    return m_values != nullptr ? m_values->TakeNumber(m_own, id, rule) : std::nullopt;
}

std::optional<double> CRibbonFields::ReadNumber(int id, ENumberRule rule) const
{
    return m_values != nullptr ? m_values->ReadNumber(m_own, id, rule) : std::nullopt;
}

std::optional<QString> CRibbonFields::TakeListedText(int id) const
{
    return m_values != nullptr ? m_values->TakeListedText(m_own, id) : std::nullopt;
}

std::optional<std::uint32_t> CRibbonFields::GetChoice(int id) const
{
    return m_values != nullptr ? m_values->GetChoice(m_own, id) : std::nullopt;
}

void CRibbonFields::ShowChoice(int id, std::uint32_t data) const
{
    if (m_values != nullptr) m_values->ShowChoice(m_own, id, data);
}

void CRibbonFields::ShowItems(int id, std::span<const CRibbonItem> items,
                              std::optional<std::size_t> chosen) const
{
    if (m_values != nullptr) m_values->ShowItems(m_own, id, items, chosen);
}

std::optional<std::uint32_t> CRibbonFields::GetColor(int id) const
{
    return m_values != nullptr ? m_values->GetColor(m_own, id) : std::nullopt;
}

// 0 would mean no step at all, so the answer without a ribbon is -1, the same as a click on the
// button's face.
int CRibbonFields::GetUndoSteps() const
{
    return m_values != nullptr ? m_values->GetUndoSteps() : -1;
}
