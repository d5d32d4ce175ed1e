// CRibbonValues: the ribbon's fields as the editors read and write them, by command id — the text
// of a box, the item chosen in a list, the colour a colour button holds, the steps picked in the
// Undo button's list — so that no editor holds a widget of the ribbon or knows its class. The
// editors' host gives it (CEditorHost::GetRibbonValues); the design view implements it on the main
// window's ribbon. CRibbonFields binds it to one editor's categories, the form the editors use.
//
// Contract:
// - A field is the control of an element that carries a command id: an edit box, the edit field
//   of a list that takes typing, a list, a colour button, a label. One id may stand in several
//   categories: the field read or written is the one in the first of the given categories (data
//   ids, in order: the editor's own) that holds one, else the one the ribbon shows, else any.
//   Without a field of the id a read answers nothing and a write does nothing.
// - The user works in a field while its drop-down list is open, and while it has the keyboard
//   focus or the pointer rests on it; a field that takes typing, only while it holds text typed
//   that nobody took yet. ShowText, ShowChoice and ShowItems leave such a field alone, so that an
//   update never rewrites what the user is typing or choosing; a text field shows the text given
//   meanwhile once the user has left it. Taking typed text (TakeText, TakeNumber, TakeListedText)
//   marks it taken: from then on the field shows the value as the document has it, also where the
//   focus or the pointer still is, and after an undo.
// - A field sends its command when the user gives it a value: Enter, and also leaving it after
//   typing, or an edit by assistive technology (ui/ribbon/ribbonedit.h).
// - Numbers are shown and read in the user's locale (ui/base/numberedit.h). A typed number that is
//   no number, or breaks its rule, is refused and nothing is answered: with a message that names
//   the field when Enter sent the command, without a word when the field was left or written by
//   assistive technology, the field then showing its value again.
// - User-interface thread only.
#pragma once

#include "ui/base/numberedit.h"

#include <QString>

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <utility>
#include <vector>

// An item of a list: its text and its data (a code of the ribbon table, or a layer word).
struct CRibbonItem
{
    QString text;
    std::uint32_t data = 0;
};

class CRibbonValues
{
  public:
    // The categories looked in first, by data id, in order.
    using CCategories = std::span<const int>;

    virtual ~CRibbonValues() = default;

    [[nodiscard]] virtual bool HasField(CCategories own, int id) const = 0;

    // --- text: an edit box, the edit field of a list, a label ---------------------------------
    // The text the field shows (empty without a field).
    [[nodiscard]] virtual QString GetText(CCategories own, int id) const = 0;
    // Shows text unless the user works in the field.
    virtual void ShowText(CCategories own, int id, const QString& text) = 0;
    // Shows text even while the user works in the field: a reading that follows a drag.
    virtual void SetText(CCategories own, int id, const QString& text) = 0;
    // The text typed, taken (nothing without a field).
    [[nodiscard]] virtual std::optional<std::string> TakeText(CCategories own, int id) = 0;
    // The number typed under rule, taken; nothing when it is refused or there is no field.
    [[nodiscard]] virtual std::optional<double> TakeNumber(CCategories own, int id,
                                                           ENumberRule rule) = 0;
    // The number the field shows under rule, read as taking it would read it, without a word and
    // without taking it (a button that hangs on the field follows what it shows); nothing when
    // taking it would refuse it or there is no field.
    [[nodiscard]] virtual std::optional<double> ReadNumber(CCategories own, int id,
                                                           ENumberRule rule) const = 0;

    // --- lists ---------------------------------------------------------------------------------
    // The text of a list when it names one of the list's items, taken; any other text is refused
    // and nothing is answered (without a word, and the field shows its value again, when the field
    // was left or written by assistive technology).
    [[nodiscard]] virtual std::optional<QString> TakeListedText(CCategories own, int id) = 0;
    // The data of the item chosen; nothing when none is chosen or there is no list.
    [[nodiscard]] virtual std::optional<std::uint32_t> GetChoice(CCategories own, int id) const = 0;
    // Chooses the item with that data (none when the list has no such item).
    virtual void ShowChoice(CCategories own, int id, std::uint32_t data) = 0;
    // Fills the list with items and chooses the one at chosen (nothing: the first).
    virtual void ShowItems(CCategories own, int id, std::span<const CRibbonItem> items,
                           std::optional<std::size_t> chosen) = 0;

    // --- buttons -------------------------------------------------------------------------------
    // The colour a colour button holds, a colour reference (0x00BBGGRR); nothing without one.
    [[nodiscard]] virtual std::optional<std::uint32_t> GetColor(CCategories own, int id) const = 0;
    // The steps the Undo button picked for the command it sends: -1 its face (one step), n the
    // n-th line of its list, 0 none.
    [[nodiscard]] virtual int GetUndoSteps() const = 0;

  protected:
    CRibbonValues() = default;
    CRibbonValues(const CRibbonValues&) = default;
    CRibbonValues& operator=(const CRibbonValues&) = default;
};

// The ribbon's fields of one editor: CRibbonValues with the editor's own categories bound, so that
// each call names only the command id. Without a ribbon (values null) every read answers nothing
// and every write does nothing.
class CRibbonFields
{
  public:
    CRibbonFields(CRibbonValues* values, std::vector<int> own)
        : m_values(values),
          m_own(std::move(own))
    {}

    [[nodiscard]] bool HasRibbon() const { return m_values != nullptr; }
    [[nodiscard]] bool Has(int id) const;

    [[nodiscard]] QString GetText(int id) const;
    void ShowText(int id, const QString& text) const;
    // Shows value with at least that many decimals (FormatUserNumber), as ShowText does.
    void ShowNumber(int id, double value, int decimals) const;
    void SetText(int id, const QString& text) const;
    [[nodiscard]] std::optional<std::string> TakeText(int id) const;
    [[nodiscard]] std::optional<double> TakeNumber(int id,
                                                   ENumberRule rule = ENumberRule::Any) const;
    [[nodiscard]] std::optional<double> ReadNumber(int id,
                                                   ENumberRule rule = ENumberRule::Any) const;

    [[nodiscard]] std::optional<QString> TakeListedText(int id) const;
    [[nodiscard]] std::optional<std::uint32_t> GetChoice(int id) const;
    void ShowChoice(int id, std::uint32_t data) const;
    void ShowItems(int id, std::span<const CRibbonItem> items,
                   std::optional<std::size_t> chosen) const;

    [[nodiscard]] std::optional<std::uint32_t> GetColor(int id) const;
    // -1 (one step) without a ribbon.
    [[nodiscard]] int GetUndoSteps() const;

  private:
    CRibbonValues* m_values;
    std::vector<int> m_own;
};
