// CRibbonBarValues: the editors' ribbon values (ui/editors/ribbonvalues.h) on the main window's
// ribbon, so that the editors read and write its fields by id without knowing CRibbonBar. The
// design view hands it to its editors while its window has a ribbon.
//
// Contract: as CRibbonValues states. The ribbon outlives the object.
#pragma once

#include "ui/editors/ribbonvalues.h"

class CRibbonBar;
class QLineEdit;
class QMetaObject;
class QWidget;

class CRibbonBarValues final : public CRibbonValues
{
  public:
    explicit CRibbonBarValues(const CRibbonBar& ribbon) : m_ribbon(ribbon) {}

    // Whether these are the values of that ribbon.
    [[nodiscard]] bool IsOf(const CRibbonBar& ribbon) const { return &ribbon == &m_ribbon; }
    // While held, nothing is written into the fields (ShowText, SetText, ShowChoice, ShowItems):
    // the commands' states asked again as the user types follow the typing, and every field
    // shows what it showed, the one typed into among them.
    void HoldFields(bool held) { m_fieldsHeld = held; }

    [[nodiscard]] bool HasField(CCategories own, int id) const override;
    [[nodiscard]] QString GetText(CCategories own, int id) const override;
    void ShowText(CCategories own, int id, const QString& text) override;
    void SetText(CCategories own, int id, const QString& text) override;
    [[nodiscard]] std::optional<std::string> TakeText(CCategories own, int id) override;
    [[nodiscard]] std::optional<double> ReadNumber(CCategories own, int id,
                                                   ENumberRule rule) const override;
    [[nodiscard]] std::optional<double> TakeNumber(CCategories own, int id,
                                                   ENumberRule rule) override;
    [[nodiscard]] std::optional<QString> TakeListedText(CCategories own, int id) override;
    [[nodiscard]] std::optional<std::uint32_t> GetChoice(CCategories own, int id) const override;
    void ShowChoice(CCategories own, int id, std::uint32_t data) override;
    void ShowItems(CCategories own, int id, std::span<const CRibbonItem> items,
                   std::optional<std::size_t> chosen) override;
    [[nodiscard]] std::optional<std::uint32_t> GetColor(CCategories own, int id) const override;
    [[nodiscard]] int GetUndoSteps() const override;

  private:
    // The control of a kind of the field of id, found as the contract says (null: none).
    [[nodiscard]] QWidget* Find(CCategories own, int id, const QMetaObject& kind) const;
    template <class T>
    [[nodiscard]] T* Find(CCategories own, int id) const
    {
        return qobject_cast<T*>(Find(own, id, T::staticMetaObject));
    }
    // The text field of id: an edit box (a list's edit field too), else a label.
    [[nodiscard]] QWidget* FindText(CCategories own, int id) const;

    const CRibbonBar& m_ribbon;
    bool m_fieldsHeld = false;
};
