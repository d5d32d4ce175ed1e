// Result objects: what every operation that can fail in a way the user must hear about returns
// instead of throwing (XML readers and writers, validators, tool-path generation, filters,
// document load and save).
//
// A state is a plain int with fixed values, compared numerically throughout the program:
// 0 error, 1 OK, 2 warning. "Succeeded" means any state other than 0; a warning counts as
// success. Combining two states keeps the worse one (error, then warning, then OK); any other
// value is neither error nor warning and so leaves a state as it was.
//
// CResultWMessages adds a title and two lists of user-readable texts (UTF-8), errors and
// warnings, each in the order first added and without duplicates. Its assignment and
// combination operators keep the invariant: an OK result holds no messages, a warning holds no
// errors, an error may hold both. The operators are virtual, so a CResultWMessages reached
// through a CResult reference still trims its lists when a plain state is assigned or combined
// into it. Merging another CResultWMessages never trims.
//
// Results are plain values owned by one thread at a time; they never show anything themselves.
#pragma once

#include <string>
#include <string_view>
#include <vector>

class CAResultWMessages;

class CResult
{
  public:
    static constexpr int Error = 0;
    static constexpr int OK = 1;
    static constexpr int Warning = 2;

    CResult() = default;
    explicit CResult(int state) : m_state(state) {}
    explicit CResult(bool success) : m_state(success ? OK : Error) {}
    CResult(const CResult& other) = default;
    virtual ~CResult() = default;

    // Assignment: true gives OK, false gives error; an int is taken as the state, unchecked.
    virtual CResult& operator=(bool success);
    virtual CResult& operator=(int state);
    virtual CResult& operator=(const CResult& other);

    // Combination: false makes the state error (true leaves it); a state or another result
    // combines by the rule above.
    virtual CResult& operator&=(bool success);
    virtual CResult& operator&=(int state);
    virtual CResult& operator&=(const CResult& other);

    [[nodiscard]] bool Succeeded() const { return m_state != Error; }
    [[nodiscard]] bool Failed() const { return m_state == Error; }
    [[nodiscard]] int GetState() const { return m_state; }

    [[nodiscard]] bool operator==(int state) const { return m_state == state; }
    [[nodiscard]] bool operator!=(int state) const { return m_state != state; }
    [[nodiscard]] bool operator==(const CResult& other) const { return m_state == other.m_state; }
    [[nodiscard]] bool operator!=(const CResult& other) const { return m_state != other.m_state; }
    // True when every element of the array has this state; for an empty array, true exactly when
    // this result is OK.
    [[nodiscard]] bool operator==(const CAResultWMessages& results) const;
    [[nodiscard]] bool operator!=(const CAResultWMessages& results) const;

    // A copy of this result's state combined with the argument; this result is unchanged.
    [[nodiscard]] CResult operator&(bool success) const;
    [[nodiscard]] CResult operator&(int state) const;
    [[nodiscard]] CResult operator&(const CResult& other) const;

    // True when the combined copy (as by operator&) is not an error.
    [[nodiscard]] bool operator&&(bool success) const;
    [[nodiscard]] bool operator&&(int state) const;
    [[nodiscard]] bool operator&&(const CResult& other) const;

    // True when the flag is set or this result is not an error.
    [[nodiscard]] bool operator||(bool flag) const;

  protected:
    // The combination rule applied to this state and another.
    void Combine(int other);

    int m_state = OK;
};

// True when the flag is set and the result is not an error. Readers use it to fold a navigator
// call's success and a sub-result into one test.
[[nodiscard]] bool operator&&(bool flag, const CResult& result);

class CResultWMessages : public CResult
{
  public:
    CResultWMessages() = default;
    explicit CResultWMessages(int state) : CResult(state) {}
    explicit CResultWMessages(bool success) : CResult(success) {}
    CResultWMessages(const CResultWMessages& other);
    CResultWMessages(CResultWMessages&& other) noexcept;
    ~CResultWMessages() override = default;

    // As in CResult, then TrimMessagesToState. The title and the lists otherwise stay.
    CResultWMessages& operator=(bool success) override;
    CResultWMessages& operator=(int state) override;
    CResultWMessages& operator=(const CResult& other) override;
    CResultWMessages& operator&=(bool success) override;
    CResultWMessages& operator&=(int state) override;
    CResultWMessages& operator&=(const CResult& other) override;

    // Copies state, errors, warnings and title.
    virtual CResultWMessages& operator=(const CResultWMessages& other);
    CResultWMessages& operator=(CResultWMessages&& other) noexcept;
    // Merges: states combine; the other's errors, then its warnings, are added as by AddError
    // and AddWarning (no duplicates); a non-empty title replaces this title. No trimming.
    virtual CResultWMessages& operator&=(const CResultWMessages& other);

    // Appends the text unless it is already listed (exact comparison) and makes the state an
    // error. An empty text is a programming error: nothing is added, the state still changes.
    void AddError(std::string_view text);
    // The same with the text of string-table number stringId.
    void AddError(unsigned stringId);
    // Inside a catch block: the error of string-table number stringId followed by the message of
    // what was caught, when it is a standard exception. What a thread cannot handle becomes a
    // result this way instead of leaving the thread and ending the program.
    void AddCaughtError(unsigned stringId);
    // Appends the text unless already listed; a state other than error becomes warning.
    void AddWarning(std::string_view text);
    void AddWarning(unsigned stringId);

    // True when there is an error or a warning text; the title does not count.
    [[nodiscard]] bool HasMessages() const { return !m_errors.empty() || !m_warnings.empty(); }
    // State OK, both lists and the title emptied.
    void Reset();

    void SetTitle(std::string_view title) { m_title = title; }
    void SetTitle(unsigned stringId);
    [[nodiscard]] const std::string& GetTitle() const { return m_title; }
    [[nodiscard]] const std::vector<std::string>& GetErrors() const { return m_errors; }
    [[nodiscard]] const std::vector<std::string>& GetWarnings() const { return m_warnings; }

    // OK empties both lists, warning empties the errors, error keeps both; the title stays.
    void TrimMessagesToState();

    // A copy of this result combined with the argument by the matching operator&=.
    [[nodiscard]] CResultWMessages operator&(bool success) const;
    [[nodiscard]] CResultWMessages operator&(int state) const;
    [[nodiscard]] CResultWMessages operator&(const CResult& other) const;
    [[nodiscard]] CResultWMessages operator&(const CResultWMessages& other) const;

  private:
    std::string m_title;
    std::vector<std::string> m_errors;
    std::vector<std::string> m_warnings;
};

// One result per item (the tool-path worker, the error-and-warning dialog), with whole-array
// tests. All std::vector operations are available.
class CAResultWMessages : public std::vector<CResultWMessages>
{
  public:
    using std::vector<CResultWMessages>::vector;

    // True when any element has messages.
    [[nodiscard]] bool HasMessages() const;
    // True when no element is an error (true for an empty array).
    [[nodiscard]] bool AllSucceeded() const;
    // True when every element has the state; for an empty array, true exactly when the state
    // is OK.
    [[nodiscard]] bool AllEqual(int state) const;
    [[nodiscard]] bool NotAllEqual(int state) const { return !AllEqual(state); }

    [[nodiscard]] bool operator==(const CResult& result) const
    {
        return AllEqual(result.GetState());
    }
    [[nodiscard]] bool operator!=(const CResult& result) const
    {
        return NotAllEqual(result.GetState());
    }
};
