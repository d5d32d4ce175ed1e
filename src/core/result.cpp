/*
 * Combines and compares outcomes of operations: a bare state, a state with a title and message
 * lists, and an array of such results. The int and result forms of &= meet in one severity rule,
 * and the const operators & and && apply those forms to a copy. In the message-carrying class a
 * plain state first changes the base's state, then the lists are trimmed to fit it. Merging two
 * message-carrying results instead adds the texts one by one, and each addition adjusts the state
 * itself.
 */
#include "core/result.h"

#include "core/stringtable.h"

#include <algorithm>
#include <cassert>
#include <exception>
#include <string>
#include <utility>

// ---------------------------------------------------------------------------------------------
// CResult

void CResult::Combine(int other)
{
    // Severity does not follow the numbers (error 0, OK 1, warning 2), so neither a minimum nor a
    // maximum would do: the maximum of 0 and 2 would turn an error into a warning. Error is
    // therefore tested first.
    if (m_state == Error || other == Error)
        m_state = Error;
    else if (m_state == Warning || other == Warning)
        m_state = Warning;
}

CResult& CResult::operator=(bool success)
{
    m_state = success ? OK : Error;
    return *this;
}

CResult& CResult::operator=(int state)
{
    m_state = state;
    return *this;
}

CResult& CResult::operator=(const CResult& other)
{
    if (&other != this) m_state = other.m_state;
    return *this;
}

CResult& CResult::operator&=(bool success)
{
    if (!success) m_state = Error;
    return *this;
}

CResult& CResult::operator&=(int state)
{
    Combine(state);
    return *this;
}

CResult& CResult::operator&=(const CResult& other)
{
    Combine(other.m_state);
    return *this;
}

bool CResult::operator==(const CAResultWMessages& results) const
{
    // all_of answers true for an empty range, which would make an empty array equal to every
    // state; only OK may match it.
    if (results.empty()) return m_state == OK;
    return std::all_of(results.begin(), results.end(),
                       [this](const CResultWMessages& result) { return result == m_state; });
}

bool CResult::operator!=(const CAResultWMessages& results) const
{
    return !(*this == results);
}

CResult CResult::operator&(bool success) const
{
    CResult copy(m_state);
    copy &= success;
    return copy;
}

CResult CResult::operator&(int state) const
{
    CResult copy(m_state);
    copy &= state;
    return copy;
}

CResult CResult::operator&(const CResult& other) const
{
    CResult copy(m_state);
    copy &= other;
    return copy;
}

// An overloaded && does not short-circuit: the right operand is evaluated even when this result
// has already failed. The same holds for the other && and || operators here.
bool CResult::operator&&(bool success) const
{
    return (*this & success).Succeeded();
}

bool CResult::operator&&(int state) const
{
    return (*this & state).Succeeded();
}

bool CResult::operator&&(const CResult& other) const
{
    return (*this & other).Succeeded();
}

bool CResult::operator||(bool flag) const
{
    return flag || Succeeded();
}

bool operator&&(bool flag, const CResult& result)
{
    return flag && result.Succeeded();
}

// ---------------------------------------------------------------------------------------------
// CResultWMessages

CResultWMessages::CResultWMessages(const CResultWMessages& other)
    : CResult(other),
      m_title(other.m_title),
      m_errors(other.m_errors),
      m_warnings(other.m_warnings)
{}

// The base holds only the state, which is copied. The source thus keeps its state while its texts
// are moved out, so reset or assign it before reading it again.
CResultWMessages::CResultWMessages(CResultWMessages&& other) noexcept
    : CResult(other),
      m_title(std::move(other.m_title)),
      m_errors(std::move(other.m_errors)),
      m_warnings(std::move(other.m_warnings))
{}

CResultWMessages& CResultWMessages::operator=(bool success)
{
    CResult::operator=(success);
    TrimMessagesToState();
    return *this;
}

CResultWMessages& CResultWMessages::operator=(int state)
{
    CResult::operator=(state);
    TrimMessagesToState();
    return *this;
}

CResultWMessages& CResultWMessages::operator=(const CResult& other)
{
    if (&other == this) return *this;
    // Only the state crosses over, even when the argument is really a message-carrying result seen
    // through a base reference.
    CResult::operator=(other);
    TrimMessagesToState();
    return *this;
}

CResultWMessages& CResultWMessages::operator&=(bool success)
{
    // Success leaves the state, and so the lists, as they are; an error keeps every message.
    CResult::operator&=(success);
    return *this;
}

CResultWMessages& CResultWMessages::operator&=(int state)
{
    CResult::operator&=(state);
    // A state outside the three named ones keeps both lists, so trimming can matter here: a result
    // with errors assigned 7 still lists them, and combining 2 then makes it a warning and drops
    // them.
    TrimMessagesToState();
    return *this;
}

CResultWMessages& CResultWMessages::operator&=(const CResult& other)
{
    CResult::operator&=(other);
    TrimMessagesToState();
    return *this;
}

CResultWMessages& CResultWMessages::operator=(const CResultWMessages& other)
{
    if (&other == this) return *this;
    m_state = other.m_state;
    m_title = other.m_title;
    m_errors = other.m_errors;
    m_warnings = other.m_warnings;
    return *this;
}

CResultWMessages& CResultWMessages::operator=(CResultWMessages&& other) noexcept
{
    // Moving a string or vector onto itself may lose its contents.
    if (&other == this) return *this;
    m_state = other.m_state;
    m_title = std::move(other.m_title);
    m_errors = std::move(other.m_errors);
    m_warnings = std::move(other.m_warnings);
    return *this;
}

CResultWMessages& CResultWMessages::operator&=(const CResultWMessages& other)
{
    // Merging a result into itself adds nothing: every text is already listed.
    if (&other == this) return *this;
    // The other result may be an error without any text, for example one built from false; then
    // the loops add nothing and only this call carries the failure over.
    Combine(other.m_state);
    for (const std::string& text : other.m_errors)
        AddError(text);
    for (const std::string& text : other.m_warnings)
        AddWarning(text);
    if (!other.m_title.empty()) m_title = other.m_title;
    return *this;
}

namespace {

void AddUnique(std::vector<std::string>& texts, std::string_view text)
{
    assert(!text.empty() && "a message needs a text");
    if (text.empty()) return;
    // A repeated text keeps its first place: adding A, B, A leaves A, B.
    if (std::find(texts.begin(), texts.end(), text) == texts.end()) texts.emplace_back(text);
}

const std::string& StringOrAssert(unsigned stringId)
{
    const std::string& text = GetResourceString(stringId);
    assert(!text.empty() && "string number without a text");
    // Where assertions are compiled out, an unknown number yields an empty text; AddUnique then
    // skips it, but the caller still changes the state.
    return text;
}

}  // namespace

void CResultWMessages::AddError(std::string_view text)
{
    AddUnique(m_errors, text);
    m_state = Error;
}

void CResultWMessages::AddError(unsigned stringId)
{
    AddError(StringOrAssert(stringId));
}

void CResultWMessages::AddCaughtError(unsigned stringId)
{
    // A copy, because the exception's message is appended to it and the table's own string must
    // stay unchanged.
    std::string text = StringOrAssert(stringId);
    try {
        // Rethrows the exception being handled so that its type can be examined; with none being
        // handled, this ends the program through std::terminate.
        throw;
    } catch (const std::exception& failure) {
        if (*failure.what() != '\0') {
            text += ' ';
            text += failure.what();
        }
    } catch (...) {
        // Nothing more is known of it.
    }
    AddError(text);
}

void CResultWMessages::AddWarning(std::string_view text)
{
    AddUnique(m_warnings, text);
    // A warning added to an error is listed but does not soften the state.
    if (m_state != Error) m_state = Warning;
}

void CResultWMessages::AddWarning(unsigned stringId)
{
    AddWarning(StringOrAssert(stringId));
}

void CResultWMessages::Reset()
{
    m_state = OK;
    m_title.clear();
    m_errors.clear();
    m_warnings.clear();
}

void CResultWMessages::SetTitle(unsigned stringId)
{
    m_title = StringOrAssert(stringId);
}

void CResultWMessages::TrimMessagesToState()
{
    if (m_state == OK) {
        m_errors.clear();
        m_warnings.clear();
    } else if (m_state == Warning) {
        m_errors.clear();
    }
}

CResultWMessages CResultWMessages::operator&(bool success) const
{
    CResultWMessages copy(*this);
    copy &= success;
    return copy;
}

CResultWMessages CResultWMessages::operator&(int state) const
{
    CResultWMessages copy(*this);
    copy &= state;
    return copy;
}

CResultWMessages CResultWMessages::operator&(const CResult& other) const
{
    CResultWMessages copy(*this);
    // The overload follows the argument's declared type, so this one merges the state alone; the
    // texts come along only through the overload below.
    copy &= other;
    return copy;
}

CResultWMessages CResultWMessages::operator&(const CResultWMessages& other) const
{
    CResultWMessages copy(*this);
    copy &= other;
    return copy;
}

// ---------------------------------------------------------------------------------------------
// CAResultWMessages

bool CAResultWMessages::HasMessages() const
{
    return std::any_of(begin(), end(),
                       [](const CResultWMessages& result) { return result.HasMessages(); });
}

bool CAResultWMessages::AllSucceeded() const
{
    return std::all_of(begin(), end(),
                       [](const CResultWMessages& result) { return result.Succeeded(); });
}

bool CAResultWMessages::AllEqual(int state) const
{
    // Calling the operator by name selects CResult's comparison, which holds the empty-array rule;
    // the array's own operator== calls AllEqual and would recurse. For an array of OK and warning,
    // asking for 1 gives false at the second element.
    return CResult(state).operator==(*this);
}
