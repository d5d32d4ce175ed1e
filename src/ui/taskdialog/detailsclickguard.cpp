/*
 * Compares each answer press with the latest details toggle.
 */
#include "ui/taskdialog/detailsclickguard.h"

CDetailsClickGuard::CDetailsClickGuard(CTime doubleClickInterval) : m_interval(doubleClickInterval)
{}

void CDetailsClickGuard::OnDetailsToggled(CTime at)
{
    m_toggledAt = at;
}

bool CDetailsClickGuard::IsAnswerPressDropped(CTime at) const
{
    // Interval 500, toggle at 1000: 1499 drops, 1500 answers.
    return m_toggledAt.has_value() && at >= *m_toggledAt && at - *m_toggledAt < m_interval;
}
