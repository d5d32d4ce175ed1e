/*
 * Passes ribbon commands to the 3D view and the view's command states back to the ribbon. The
 * constructor connects the actions of VIEW3D_COMMAND::kAll to OnCommand, which reads the element's
 * value where the command has one, calls the view and then refreshes the ribbon through
 * UpdateCommands; the view's StateChanged signal leads to the same refresh. A tab change swaps the
 * category sets, and m_activeCategory carries the 3D choice from one visit to the next.
 */
#include "ui/mainframe/view3dribbon.h"

#include "ui/base/commandids.h"
#include "ui/base/uistrings.h"
#include "ui/mainframe/tabbedview.h"
#include "ui/ribbon/ribbonbar.h"
#include "ui/ribbon/ribbontable.h"
#include "ui/view3d/view3d.h"
#include "ui/views/designview.h"

#include <QAction>
#include <QMessageBox>
#include <QSlider>
#include <QToolButton>

#include <array>

namespace {

constexpr std::array<int, 2> kCategories = {RIBBON_TAB::k3DDisplay, RIBBON_TAB::k3DToolPath};

QColor FromColourReference(unsigned colour)
{
    // Red sits in the lowest byte, so 0x00336699 gives red 0x99 (153), green 0x66 (102) and blue
    // 0x33 (51).
    return QColor(static_cast<int>(colour & 0xFF), static_cast<int>((colour >> 8) & 0xFF),
                  static_cast<int>((colour >> 16) & 0xFF));
}

}  // namespace

C3DViewRibbon::C3DViewRibbon(CRibbonBar& ribbon, CTabbedView& tabs,
                             std::function<void(const QString&)> setPositionText, QObject* parent)
    : QObject(parent),
      m_ribbon(ribbon),
      m_tabs(tabs),
      m_view(*tabs.Get3DView()),
      m_setPositionText(std::move(setPositionText)),
      m_activeCategory(RIBBON_TAB::k3DDisplay)
{
    for (const int id : VIEW3D_COMMAND::kAll)
        if (QAction* command = m_ribbon.GetCommand(id))
            connect(command, &QAction::triggered, this, [this, id] { OnCommand(id); });
    connect(&m_view, &C3DView::StateChanged, this, &C3DViewRibbon::UpdateCommands);
    connect(&m_tabs, &QTabWidget::currentChanged, this, &C3DViewRibbon::OnTabChanged);
    // Categories activated while the Design tab shows are not stored; otherwise one of them would
    // be asked for at the next visit to the 3D tab, whose set does not hold it.
    connect(&m_ribbon, &CRibbonBar::CategoryActivated, this, [this](int dataId) {
        if (m_tabs.currentIndex() == CTabbedView::k3DViewTab) m_activeCategory = dataId;
    });
    UpdateCommands();
}

void C3DViewRibbon::OnTabChanged(int index)
{
    if (index == CTabbedView::k3DViewTab) {
        m_ribbon.ShowCategories(kCategories, m_activeCategory);
        if (m_setPositionText) m_setPositionText(QString());
    } else if (CDesignView* design = m_tabs.GetDesignView()) {
        // The Design tab shows its view's top category set, which only the view's stack decides
        // (also on a minimised ribbon, where the view's activation leaves the ribbon alone).
        design->ApplyContextTabs(m_ribbon);
    }
    UpdateCommands();
}

void C3DViewRibbon::UpdateCommands()
{
    for (const int id : VIEW3D_COMMAND::kAll) {
        QAction* command = m_ribbon.GetCommand(id);
        if (command == nullptr) continue;
        const C3DViewCommandState state = m_view.GetCommandState(id);
        command->setEnabled(state.enabled);
        // QAction::setChecked emits toggled but not triggered, so this refresh does not run
        // OnCommand again.
        if (command->isCheckable()) command->setChecked(state.checked);
        // Only Start and Stop take turns on the ribbon; their page is made when first shown.
        if (id == RIBBON_COMMAND::k3DRenderStart || id == RIBBON_COMMAND::k3DRenderStop)
            m_ribbon.SetElementsVisible(id, state.visible);
    }
}

int C3DViewRibbon::ReadSlider(int id) const
{
    const QSlider* slider = m_ribbon.FindControl<QSlider>(id);
    // Without a slider for the command the result is 0, which the caller passes on like a real
    // position.
    return slider != nullptr ? slider->value() : 0;
}

unsigned C3DViewRibbon::ReadColour(int id) const
{
    // The first element that carries a valid "color" property decides; when none does, the result
    // is 0, which FromColourReference turns into black.
    for (QWidget* element : m_ribbon.FindElements(id))
        if (const QVariant colour = element->property("color"); colour.isValid())
            return colour.toUInt();
    return 0;
}

void C3DViewRibbon::OnCommand(int id)
{
    using namespace RIBBON_COMMAND;
    switch (id) {
    case kPan:
    case k3DRotate:
    case kZoom:
    case kReCenter:
    case k3DResetRotation:
        m_view.OnMouseModeCommand(id);
        break;
    case k3DRenderOptions:
    case k3DRenderStart:
    case k3DRenderStop:
        m_view.OnRenderCommand(id);
        break;
    case k3DTransparency:
        m_view.SetTransparency(ReadSlider(id));
        break;
    case k3DSymbolSize:
        m_view.SetSymbolSize(ReadSlider(id));
        break;
    case k3DSymbolFrequency:
        m_view.SetSymbolFrequency(ReadSlider(id));
        break;
    case k3DBackgroundColor:
        m_view.SetBackgroundColour(FromColourReference(ReadColour(id)));
        break;
    case k3DToolPathColor:
        m_view.SetToolPathColour(FromColourReference(ReadColour(id)));
        break;
    case k3DRapidColor:
        m_view.SetRapidColour(FromColourReference(ReadColour(id)));
        break;
    case k3DTexture:
        // The gallery's selection is taken once and handed to the view; an answer of false leads
        // to the "not implemented" message.
        if (!m_view.OnTextureCommand(m_ribbon.TakeGallerySelection(id)))
            QMessageBox::information(m_ribbon.window(), UiString(UI_STRING::kNotImplementedCaption),
                                     UiString(UI_STRING::kNotImplemented));
        break;
    default:
        m_view.OnDisplayCommand(id);
        break;
    }
    // A click on a checkable action has already toggled it before this slot runs, so the view's
    // own state is put back even when the command changed nothing.
    UpdateCommands();
}
