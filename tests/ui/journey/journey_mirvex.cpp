// The user journey: the program starts exactly as its main starts it, on a virtual X server, and
// is used the way a user uses it, with pointer and key events sent to the X server (XTest):
// New, a part of 10 x 8 x 0.75 inches, a rectangle and a filled circle drawn with the mouse (the
// circle's tool sent inside when the program asks); an ellipse drawn, opened in its editor and
// seen drawn there, its width typed and seen, selected again by a click on each of its sides,
// stretched by a side handle of Size, a drag of a corner handle dropped with Escape, and mirrored
// with the blue preview seen on the screen; the rectangle set to an outside profile with four
// holding tabs clicked onto its outline in the tab editor, Make ToolPath to a G-code file, Save;
// then the saved part is opened again and saved under a second name; a width typed into the
// rectangle's editor without Enter is saved by Ctrl+S pressed in the box and undone by Ctrl+Z;
// last, an offset typed for the rectangle without Enter goes to the rectangle when a click in the
// view selects the circle, and Ctrl+S saves it there.
//
// The journey finds where to click from what the user sees: windows by their titles, controls by
// their texts and the names assistive technology reads, design positions from the part's origin
// coordinates as the rulers show them. It never calls into the program to change its state, and
// it waits for each step by watching for what the user would wait for (a window with its title,
// a control shown, a text in the status bar), with a generous limit and no fixed pauses.
//
// What the user sees is checked on the screen as the journey goes (the edited ellipse in the
// highlight red, the mirror's preview in blue). The results are checked from the outside: the
// saved part file (four cuts, their sizes within a few pixels of the drags, the ellipse's height
// untouched by the dropped drag, the rectangle outside with four tabs, the circle a pocket), the
// G-code program passed through LinuxCNC's interpreter and measured (no rapid into uncut stock,
// the rectangle's cuts a tool radius outside it and lifted over its four tabs, the circle cleared
// to near its centre), and the part saved again after reopening byte for byte the same. The run
// ends with 0, or with 1 and the reason on standard error. With MIRVEX_JOURNEY_SCREENSHOT naming a
// file, a failure leaves a picture of the screen there.
#include "accessiblenames.h"
#include "cuts/cuttoolpathconfig.h"
#include "runningprogram.h"
#include "support/clearedstock.h"
#include "support/rs274judge.h"
#include "ui/app/startup.h"
#include "ui/mainframe/mainframe.h"
#include "ui/mainframe/tabbedview.h"
#include "ui/views/designview.h"
#include "xtestinput.h"

#include <QAbstractButton>
#include <QApplication>
#include <QElapsedTimer>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QLocale>
#include <QMenu>
#include <QPixmap>
#include <QScreen>
#include <QTabBar>
#include <QTemporaryDir>
#include <QTimer>
#include <QWindow>
#include <pugixml.hpp>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <numeric>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace fs = std::filesystem;

namespace {

constexpr int kPollMilliseconds = 50;
// What a step may take on a loaded machine (a sanitized build, two cores shared).
constexpr qint64 kStepMilliseconds = 60000;

// The shapes, in the part's origin coordinates (inches from the lower left corner of the part).
struct CBox
{
    double left, bottom, right, top;
};
constexpr CBox kRectangle{1.0, 1.0, 5.0, 4.0};
constexpr CBox kCircleBox{6.0, 4.5, 8.0, 6.5};
// The rectangle's holding tabs, one in the middle of each side.
struct CTabPlace
{
    double x, y;
};
constexpr CTabPlace kTabPlaces[] = {
    {(kRectangle.left + kRectangle.right) / 2.0, kRectangle.bottom},
    {kRectangle.right, (kRectangle.bottom + kRectangle.top) / 2.0},
    {(kRectangle.left + kRectangle.right) / 2.0, kRectangle.top},
    {kRectangle.left, (kRectangle.bottom + kRectangle.top) / 2.0},
};
// An ellipse above the rectangle, edited as a user edits a shape: its width typed in its editor
// (about its centre), then its right side stretched by the side handle of Size, and last
// mirrored about a vertical line, the copy beside it.
constexpr CBox kEllipseBox{1.0, 6.75, 3.0, 7.5};
constexpr double kEllipseTypedWidth = 1.5;
constexpr double kEllipseStretch = 0.75;
constexpr double kMirrorX = 4.0;
constexpr double kEllipseCentreY = (kEllipseBox.bottom + kEllipseBox.top) / 2.0;
constexpr double kEllipseTypedLeft =
    (kEllipseBox.left + kEllipseBox.right - kEllipseTypedWidth) / 2.0;
constexpr double kEllipseTypedRight = kEllipseTypedLeft + kEllipseTypedWidth;
constexpr double kEllipseStretchedRight = kEllipseTypedRight + kEllipseStretch;
// The rectangle's width typed into its editor at the end and saved with Ctrl+S, and what a number
// a ribbon box shows may miss the number kept by (its printed digits).
constexpr double kRectangleTypedWidth = 3.5;
constexpr double kShownDigits = 0.001;
// The rectangle's offset typed at the very end, left in its box while the circle is selected.
constexpr double kRectangleTypedOffset = 0.05;
// Where a click selects nothing.
constexpr CTabPlace kEmptySpace{9.5, 3.0};
// The colours the user sees: an edited or selected cut's dotted red, the mirror's blue preview.
constexpr QRgb kHighlightRed = qRgb(255, 0, 0);
constexpr QRgb kPreviewBlue = qRgb(0, 0, 255);

// The part's thickness (inches), which the rectangle is cut through.
constexpr double kThickness = 0.75;
// A new tab's height (inches): the cut over it stops this far above the part's bottom.
constexpr double kTabHeight = 0.25;
// How far a drawn size may miss the drag, in screen pixels: the press and the release each land
// on a whole pixel, and the grid may snap the second corner by a little more.
constexpr double kPixelTolerance = 3.0;
// The radius of the tool chosen as the part's default (the first in the list, 1/4" flat end mill),
// and what the program's printed digits may miss by (inches).
constexpr double kToolRadius = 0.125;
constexpr double kProgramDigits = 0.002;

// --- what the user sees -------------------------------------------------------------------------

bool IsOnScreen(const QWidget* widget)
{
    if (widget == nullptr || !widget->isVisible()) return false;
    const QWindow* window = widget->window()->windowHandle();
    return window != nullptr && window->isExposed();
}

// The shown top-level window with that title (the modified mark left out).
QWidget* ShownWindow(const QString& title)
{
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        QString shown = widget->windowTitle();
        shown.remove(QStringLiteral("[*]"));
        if (shown == title && IsOnScreen(widget)) return widget;
    }
    return nullptr;
}

QString VisibleText(const QWidget& widget)
{
    if (const auto* button = qobject_cast<const QAbstractButton*>(&widget);
        button != nullptr && !button->text().isEmpty())
        return ACCESSIBLE_NAMES::WithoutMnemonics(button->text());
    return ACCESSIBLE_NAMES::NameOf(widget);
}

// The shown control in root whose text or accessible name is name (labels are not controls).
template <class TWidget = QWidget>
TWidget* ShownControl(QWidget* root, const QString& name)
{
    if (root == nullptr) return nullptr;
    for (TWidget* widget : root->findChildren<TWidget*>())
        if (ACCESSIBLE_NAMES::IsOperable(*widget) && IsOnScreen(widget) &&
            VisibleText(*widget) == name)
            return widget;
    return nullptr;
}

// The shown tab bar in root with a tab of that text, and the tab.
struct CTab
{
    QTabBar* bar = nullptr;
    int index = -1;
};
CTab ShownTab(QWidget* root, const QString& text)
{
    if (root == nullptr) return {};
    for (QTabBar* bar : root->findChildren<QTabBar*>())
        if (IsOnScreen(bar))
            for (int tab = 0; tab < bar->count(); ++tab)
                if (bar->isTabVisible(tab) &&
                    ACCESSIBLE_NAMES::WithoutMnemonics(bar->tabText(tab)) == text)
                    return {bar, tab};
    return {};
}

// The entry with that text in a shown menu.
struct CMenuEntry
{
    QMenu* menu = nullptr;
    QAction* action = nullptr;
};
CMenuEntry ShownMenuEntry(const QString& text)
{
    for (QWidget* widget : QApplication::topLevelWidgets())
        if (auto* menu = qobject_cast<QMenu*>(widget); menu != nullptr && IsOnScreen(menu))
            for (QAction* action : menu->actions())
                if (ACCESSIBLE_NAMES::WithoutMnemonics(action->text()) == text)
                    return {menu, action};
    return {};
}

QWidget* ModalWindow()
{
    QWidget* modal = QApplication::activeModalWidget();
    return modal != nullptr && modal->isVisible() ? modal : nullptr;
}

QPoint CentreOnScreen(const QWidget& widget)
{
    return widget.mapToGlobal(widget.rect().center());
}

// A check box's or radio button's indicator, which a click beside its text would miss.
QPoint IndicatorOnScreen(const QWidget& button)
{
    return button.mapToGlobal(QPoint(6, button.height() / 2));
}

// The design view's client area, where shapes are drawn.
QWidget* DesignClient()
{
    CMainFrame* frame = RunningMainFrame();
    if (frame == nullptr) return nullptr;
    CDesignView* view = frame->GetTabbedView()->GetDesignView();
    return IsOnScreen(view) ? view->viewport() : nullptr;
}

// A point given in the part's origin coordinates, as the rulers label them, on the screen.
QPoint OriginPointOnScreen(double x, double y)
{
    CMainFrame* frame = RunningMainFrame();
    const CDesignView* view = frame->GetTabbedView()->GetDesignView();
    return view->viewport()->mapToGlobal(view->ModelToScreen(CDPoint2D(x, y), true));
}

// The screen pixels one inch of the part takes in the design view.
double PixelsPerInch()
{
    return std::abs(OriginPointOnScreen(10.0, 0.0).x() - OriginPointOnScreen(0.0, 0.0).x()) / 10.0;
}

// How far (x, y) lies outside box; 0 on or inside it.
double OutsideDistance(const CBox& box, double x, double y)
{
    const double dx = std::max({box.left - x, 0.0, x - box.right});
    const double dy = std::max({box.bottom - y, 0.0, y - box.top});
    return std::hypot(dx, dy);
}

// Whether the screen shows colour within a few pixels of the point (x, y) of the part: a dotted
// outline through it shows a dot there.
bool ShowsColourNear(double x, double y, QRgb colour)
{
    constexpr int kReach = 4;
    const QPoint at = OriginPointOnScreen(x, y);
    const QImage screen =
        QGuiApplication::primaryScreen()
            ->grabWindow(0, at.x() - kReach, at.y() - kReach, 2 * kReach + 1, 2 * kReach + 1)
            .toImage();
    for (int row = 0; row < screen.height(); ++row)
        for (int column = 0; column < screen.width(); ++column)
            if ((screen.pixel(column, row) & 0xffffffU) == (colour & 0xffffffU)) return true;
    return false;
}

std::string ReadBytes(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// --- the journey --------------------------------------------------------------------------------

// One step: wait until ready answers true, then act (false: the step failed).
struct CStep
{
    QString what;
    std::function<bool()> ready;
    std::function<bool()> act;
};

class CJourney
{
  public:
    explicit CJourney(const fs::path& folder)
        : m_part(folder / "journey.MirvexPart"),
          m_again(folder / "again.MirvexPart"),
          m_program(folder / "journey.nc")
    {
        AddSteps();
    }

    // Polls the current step until it is ready, runs it, and goes on; ends the program at the
    // last step or at the first failure.
    void Poll()
    {
        if (!m_input.IsReady()) {
            Fail(m_input.GetProblem());
            return;
        }
        if (m_step == m_steps.size()) {
            Finish();
            return;
        }
        const CStep& step = m_steps[m_step];
        if (!step.ready()) {
            if (m_clock.elapsed() > kStepMilliseconds) {
                Fail(QStringLiteral("gave up waiting to %1").arg(step.what));
                return;
            }
            Again();
            return;
        }
        if (!step.act()) {
            Fail(QStringLiteral("could not %1").arg(step.what));
            return;
        }
        ++m_step;
        m_clock.start();
        Again();
    }

    void Start()
    {
        m_clock.start();
        Again();
    }

  private:
    void Again()
    {
        QTimer::singleShot(kPollMilliseconds, qApp, [this] { Poll(); });
    }

    void Add(QString what, std::function<bool()> ready, std::function<bool()> act)
    {
        m_steps.push_back({std::move(what), std::move(ready), std::move(act)});
    }

    // A step that only waits.
    void WaitFor(QString what, std::function<bool()> ready)
    {
        Add(std::move(what), std::move(ready), [] { return true; });
    }

    void Fail(const QString& reason)
    {
        const QWidget* modal = ModalWindow();
        const CMainFrame* frame = RunningMainFrame();
        std::fprintf(stderr, "user journey failed: %s (window: \"%s\", dialog: \"%s\")\n",
                     qPrintable(reason),
                     qPrintable(frame != nullptr ? frame->windowTitle() : QString()),
                     qPrintable(modal != nullptr ? modal->windowTitle() : QString()));
        const QString picture = qEnvironmentVariable("MIRVEX_JOURNEY_SCREENSHOT");
        if (!picture.isEmpty()) QGuiApplication::primaryScreen()->grabWindow(0).save(picture);
        QCoreApplication::exit(1);
    }

    // --- gestures -------------------------------------------------------------------------------

    // Clicks the control named name in the window titled window (the main window: empty).
    // TWidget narrows the search where another kind of control carries the same name (a tab bar
    // is named after its current tab).
    template <class TWidget = QWidget>
    void ClickControl(const QString& window, const QString& name)
    {
        const auto find = [window, name] {
            QWidget* root = window.isEmpty()
                                ? ModalWindow() == nullptr ? RunningMainFrame() : nullptr
                                : ShownWindow(window);
            QWidget* control = ShownControl<TWidget>(root, name);
            return control != nullptr && control->isEnabled() ? control : nullptr;
        };
        Add(
            QStringLiteral("click \"%1\"").arg(name), [find] { return find() != nullptr; },
            [this, find] {
                QWidget* control = find();
                const bool hasIndicator =
                    control->inherits("QCheckBox") || control->inherits("QRadioButton");
                m_input.Click(hasIndicator ? IndicatorOnScreen(*control)
                                           : CentreOnScreen(*control));
                return true;
            });
    }

    void ClickTab(const QString& text)
    {
        Add(
            QStringLiteral("open the \"%1\" tab").arg(text),
            [text] { return ModalWindow() == nullptr && ShownTab(RunningMainFrame(), text).bar; },
            [this, text] {
                const CTab tab = ShownTab(RunningMainFrame(), text);
                m_input.Click(tab.bar->mapToGlobal(tab.bar->tabRect(tab.index).center()));
                return true;
            });
        WaitFor(QStringLiteral("see the \"%1\" tab open").arg(text), [text] {
            const CTab tab = ShownTab(RunningMainFrame(), text);
            return tab.bar != nullptr && tab.bar->currentIndex() == tab.index;
        });
    }

    void ClickMenuEntry(const QString& text)
    {
        Add(
            QStringLiteral("choose \"%1\" in the menu").arg(text),
            [text] { return ShownMenuEntry(text).action != nullptr; },
            [this, text] {
                const CMenuEntry entry = ShownMenuEntry(text);
                m_input.Click(
                    entry.menu->mapToGlobal(entry.menu->actionGeometry(entry.action).center()));
                return true;
            });
    }

    void FileMenu(const QString& entry)
    {
        ClickControl({}, QStringLiteral("File"));
        ClickMenuEntry(entry);
    }

    void WaitForWindow(const QString& title)
    {
        WaitFor(QStringLiteral("see the window \"%1\"").arg(title),
                [title] { return ShownWindow(title) != nullptr; });
    }

    // Types text into the field named name of the window titled window, replacing its text.
    void TypeInto(const QString& window, const QString& name, const QString& text)
    {
        Add(
            QStringLiteral("type into \"%1\"").arg(name),
            [window, name] { return ShownControl(ShownWindow(window), name) != nullptr; },
            [this, window, name, text] {
                m_input.Click(CentreOnScreen(*ShownControl(ShownWindow(window), name)));
                return m_input.PressKey("a", CXTestInput::EModifier::Control) && m_input.Type(text);
            });
        WaitFor(QStringLiteral("see \"%1\" in \"%2\"").arg(text, name), [window, name, text] {
            const auto* edit = qobject_cast<QLineEdit*>(ShownControl(ShownWindow(window), name));
            return edit != nullptr && edit->text() == text;
        });
    }

    // Types a path into the file dialog titled window and presses Enter.
    void ChooseFile(const QString& window, const fs::path& path)
    {
        Add(
            QStringLiteral("type a file name into \"%1\"").arg(window),
            [window] {
                QWidget* dialog = ShownWindow(window);
                return dialog != nullptr && dialog->focusWidget() != nullptr &&
                       qobject_cast<QLineEdit*>(dialog->focusWidget()) != nullptr;
            },
            [this, window, path] {
                QWidget* field = ShownWindow(window)->focusWidget();
                m_input.Click(CentreOnScreen(*field));
                return m_input.PressKey("a", CXTestInput::EModifier::Control) &&
                       m_input.Type(QString::fromStdString(path.string())) &&
                       m_input.PressKey("Return");
            });
        WaitFor(QStringLiteral("see \"%1\" close").arg(window),
                [window] { return ShownWindow(window) == nullptr; });
    }

    // Lays out a shape from the gallery with a drag across box; its editor stays open.
    void LayOutShape(const QString& shape, const CBox& box)
    {
        ChooseShape(shape);
        DragOutShape(shape, box);
    }

    // Chooses a shape from the gallery; its editor opens for a new shape.
    void ChooseShape(const QString& shape)
    {
        ClickTab(QStringLiteral("Insert"));
        ClickControl({}, QStringLiteral("Shapes"));
        Add(
            QStringLiteral("choose \"%1\" from the shapes").arg(shape),
            [shape] { return ShownControl(QApplication::activePopupWidget(), shape) != nullptr; },
            [this, shape] {
                m_input.Click(
                    CentreOnScreen(*ShownControl(QApplication::activePopupWidget(), shape)));
                return true;
            });
    }

    // The new shape's editor open: a drag across box lays the shape out.
    void DragOutShape(const QString& shape, const CBox& box)
    {
        Add(
            QStringLiteral("drag out the %1").arg(shape),
            [] {
                return QApplication::activePopupWidget() == nullptr && DesignClient() != nullptr &&
                       ShownControl(RunningMainFrame(), QStringLiteral("Done")) != nullptr;
            },
            [this, box] {
                m_input.Drag(OriginPointOnScreen(box.left, box.bottom),
                             OriginPointOnScreen(box.right, box.top));
                return true;
            });
    }

    void CloseShapeEditor()
    {
        ClickControl({}, QStringLiteral("Done"));
        WaitFor(QStringLiteral("see the shape's editor close"),
                [] { return ShownControl(RunningMainFrame(), QStringLiteral("Done")) == nullptr; });
    }

    // Selects the cut whose outline passes through (x, y) with a click there.
    void SelectAt(double x, double y)
    {
        Add(
            QStringLiteral("select the cut at (%1, %2)").arg(x).arg(y),
            [] { return ModalWindow() == nullptr && DesignClient() != nullptr; },
            [this, x, y] {
                m_input.Click(OriginPointOnScreen(x, y));
                return true;
            });
    }

    // Waits until the screen shows colour near every point (part coordinates).
    void SeeColourAt(const QString& what, std::vector<CTabPlace> points, QRgb colour)
    {
        WaitFor(what, [points, colour] {
            return ModalWindow() == nullptr &&
                   std::all_of(points.begin(), points.end(), [colour](const CTabPlace& p) {
                       return ShowsColourNear(p.x, p.y, colour);
                   });
        });
    }

    // Waits until the main window's ribbon field named name shows value, to a few pixels.
    void SeeRibbonNumber(const QString& name, double value)
    {
        WaitFor(QStringLiteral("see %1 in \"%2\"").arg(value).arg(name), [name, value] {
            const auto* field = ShownControl<QLineEdit>(RunningMainFrame(), name);
            bool number = false;
            const double shown =
                field != nullptr ? QLocale().toDouble(field->text(), &number) : 0.0;
            return number && std::abs(shown - value) <= kPixelTolerance / PixelsPerInch();
        });
    }

    // Whether a typed value is given with Enter or left in its field.
    enum class EEnter
    {
        Press,
        Leave
    };
    // Types text into the main window's ribbon field named name and presses Enter, or leaves the
    // typing in the field (the focus there) until the field shows it.
    void TypeIntoRibbon(const QString& name, const QString& text, EEnter enter = EEnter::Press)
    {
        Add(
            QStringLiteral("type %1 into \"%2\"").arg(text, name),
            [name] { return ShownControl<QLineEdit>(RunningMainFrame(), name) != nullptr; },
            [this, name, text, enter] {
                m_input.Click(CentreOnScreen(*ShownControl<QLineEdit>(RunningMainFrame(), name)));
                return m_input.PressKey("a", CXTestInput::EModifier::Control) &&
                       m_input.Type(text) && (enter == EEnter::Leave || m_input.PressKey("Return"));
            });
        if (enter == EEnter::Leave)
            WaitFor(QStringLiteral("see %1 typed into \"%2\"").arg(text, name), [name, text] {
                const auto* field = ShownControl<QLineEdit>(RunningMainFrame(), name);
                return field != nullptr && field->hasFocus() && field->text() == text;
            });
    }

    // A click on empty space, then one at (x, y) that selects a cut: the cut's ToolPath tab
    // shows (it shows for one selected cut only).
    void SelectAgainAt(double x, double y)
    {
        Add(
            QStringLiteral("let go of the selection"),
            [] { return ModalWindow() == nullptr && DesignClient() != nullptr; },
            [this] {
                m_input.Click(OriginPointOnScreen(kEmptySpace.x, kEmptySpace.y));
                return true;
            });
        WaitFor(QStringLiteral("see no cut selected"), [] {
            return ShownTab(RunningMainFrame(), QStringLiteral("ToolPath")).bar == nullptr;
        });
        SelectAt(x, y);
        WaitFor(QStringLiteral("see the cut at (%1, %2) selected").arg(x).arg(y), [] {
            return ShownTab(RunningMainFrame(), QStringLiteral("ToolPath")).bar != nullptr;
        });
    }

    // The screen point of the tracker's handle on the side of the box through (x, y) of the
    // part: the handle squares lie inside the frame, their centres 3 pixels in from its edge.
    static QPoint HandleOnScreen(double x, double y, QPoint inwards)
    {
        return OriginPointOnScreen(x, y) + inwards * 3;
    }

    // The ellipse: drawn, opened in its editor and seen there, a width typed and seen, selected
    // again by a click on each of its four sides, stretched by the right side handle, a drag of
    // the top right corner dropped with Escape, and mirrored with the preview on the screen.
    void EditTheEllipse()
    {
        // A layout drag dropped with Escape lays nothing out: the drag after it does.
        ChooseShape(QStringLiteral("Rotatable ellipse"));
        Add(
            QStringLiteral("start laying out the ellipse and press Escape before letting go"),
            [] {
                return QApplication::activePopupWidget() == nullptr && DesignClient() != nullptr &&
                       ShownControl(RunningMainFrame(), QStringLiteral("Done")) != nullptr;
            },
            [this] {
                const QPoint from = OriginPointOnScreen(kEmptySpace.x, kEmptySpace.y);
                m_input.Press(from);
                m_input.DragTo(from, OriginPointOnScreen(kEllipseBox.right, kEllipseBox.top));
                const bool pressed = m_input.PressKey("Escape");
                m_input.Release();
                return pressed;
            });
        DragOutShape(QStringLiteral("Rotatable ellipse"), kEllipseBox);
        CloseShapeEditor();
        const double centreX = (kEllipseBox.left + kEllipseBox.right) / 2.0;
        SelectAgainAt(kEllipseBox.left, kEllipseCentreY);
        ClickTab(QStringLiteral("Edit"));
        ClickControl<QAbstractButton>({}, QStringLiteral("Edit"));
        // Open, the editor alone draws its cut: the view leaves it out of its own picture.
        WaitFor(QStringLiteral("see the ellipse's editor open"), [] {
            return ShownTab(RunningMainFrame(), QStringLiteral("Configuration")).bar != nullptr;
        });
        SeeColourAt(QStringLiteral("see the ellipse drawn in its editor"),
                    {{kEllipseBox.left, kEllipseCentreY},
                     {kEllipseBox.right, kEllipseCentreY},
                     {centreX, kEllipseBox.bottom},
                     {centreX, kEllipseBox.top}},
                    kHighlightRed);
        ClickTab(QStringLiteral("Configuration"));
        TypeIntoRibbon(QStringLiteral("Width"), QStringLiteral("%1").arg(kEllipseTypedWidth));
        SeeColourAt(QStringLiteral("see the ellipse drawn at its new width"),
                    {{kEllipseTypedLeft, kEllipseCentreY},
                     {kEllipseTypedRight, kEllipseCentreY},
                     {centreX, kEllipseBox.bottom},
                     {centreX, kEllipseBox.top}},
                    kHighlightRed);
        ClickTab(QStringLiteral("Ellipse Cut"));
        CloseShapeEditor();

        for (const CTabPlace side :
             {CTabPlace{kEllipseTypedLeft, kEllipseCentreY},
              CTabPlace{kEllipseTypedRight, kEllipseCentreY},
              CTabPlace{centreX, kEllipseBox.bottom}, CTabPlace{centreX, kEllipseBox.top}})
            SelectAgainAt(side.x, side.y);

        ClickTab(QStringLiteral("Edit"));
        ClickControl<QAbstractButton>({}, QStringLiteral("Size"));
        Add(
            QStringLiteral("stretch the ellipse by its right side handle"),
            [] { return ShownControl<QLineEdit>(RunningMainFrame(), "Height") != nullptr; },
            [this] {
                // The dragged side follows the pointer.
                m_input.Drag(HandleOnScreen(kEllipseTypedRight, kEllipseCentreY, QPoint(-1, 0)),
                             OriginPointOnScreen(kEllipseStretchedRight, kEllipseCentreY));
                return true;
            });
        SeeRibbonNumber(QStringLiteral("Width"), kEllipseTypedWidth + kEllipseStretch);
        SeeRibbonNumber(QStringLiteral("Height"), kEllipseBox.top - kEllipseBox.bottom);
        Add(
            QStringLiteral("drag the top right corner and press Escape before letting go"),
            [] { return ModalWindow() == nullptr; },
            [this] {
                const QPoint handle =
                    HandleOnScreen(kEllipseStretchedRight, kEllipseBox.top, QPoint(-1, 1));
                const QPoint to = handle + QPoint(40, -40);
                m_input.Press(handle);
                m_input.DragTo(handle, to);
                const bool pressed = m_input.PressKey("Escape");
                m_input.Release();
                return pressed;
            });
        CloseShapeEditor();
        // Selected, the ellipse shows in the dotted red of the selection: its top where it was.
        SeeColourAt(QStringLiteral("see the ellipse's top where it was"),
                    {{(kEllipseTypedLeft + kEllipseStretchedRight) / 2.0, kEllipseBox.top}},
                    kHighlightRed);

        ClickTab(QStringLiteral("Advanced"));
        ClickControl<QAbstractButton>({}, QStringLiteral("Mirror"));
        ClickMenuEntry(QStringLiteral("Mirror Vertical"));
        Add(
            QStringLiteral("point at the mirror's line"),
            [] {
                return QApplication::activePopupWidget() == nullptr &&
                       ShownControl(RunningMainFrame(), QStringLiteral("Start Over")) != nullptr;
            },
            [this] {
                m_input.MoveTo(OriginPointOnScreen(kMirrorX, kEllipseCentreY - 1.0));
                return true;
            });
        SeeColourAt(QStringLiteral("see the mirror's preview"),
                    {{2.0 * kMirrorX - kEllipseTypedLeft, kEllipseCentreY},
                     {2.0 * kMirrorX - kEllipseStretchedRight, kEllipseCentreY}},
                    kPreviewBlue);
        Add(
            QStringLiteral("mirror the ellipse"),
            [] { return QApplication::activePopupWidget() == nullptr; },
            [this] {
                m_input.Click(OriginPointOnScreen(kMirrorX, kEllipseCentreY - 1.0));
                return true;
            });
        WaitFor(QStringLiteral("see the mirror done"), [] {
            return ShownControl(RunningMainFrame(), QStringLiteral("Start Over")) == nullptr;
        });
        Add(
            QStringLiteral("let go of the selection"), [] { return ModalWindow() == nullptr; },
            [this] {
                m_input.Click(OriginPointOnScreen(kEmptySpace.x, kEmptySpace.y));
                return true;
            });
    }

    // Opens the tab of that text in the dialog titled window.
    void ClickDialogTab(const QString& window, const QString& text)
    {
        Add(
            QStringLiteral("open the \"%1\" page").arg(text),
            [window, text] { return ShownTab(ShownWindow(window), text).bar != nullptr; },
            [this, window, text] {
                const CTab tab = ShownTab(ShownWindow(window), text);
                m_input.Click(tab.bar->mapToGlobal(tab.bar->tabRect(tab.index).center()));
                return true;
            });
        WaitFor(QStringLiteral("see the \"%1\" page open").arg(text), [window, text] {
            const CTab tab = ShownTab(ShownWindow(window), text);
            return tab.bar != nullptr && tab.bar->currentIndex() == tab.index;
        });
    }

    // With the rectangle selected: its tool-path options are set to cut through the part (the
    // part's default depth leaves the tabs' height untouched), so the tool must lift over tabs.
    void CutRectangleThrough()
    {
        const QString options = QStringLiteral("Options");
        const QString override = QStringLiteral("Override default depth");
        ClickControl({}, options);
        WaitForWindow(options);
        ClickDialogTab(options, QStringLiteral("Depth"));
        Add(
            QStringLiteral("override the default depth"),
            [options, override] {
                return ShownControl<QAbstractButton>(ShownWindow(options), override) != nullptr;
            },
            [this, options, override] {
                QAbstractButton* box =
                    ShownControl<QAbstractButton>(ShownWindow(options), override);
                if (!box->isChecked()) m_input.Click(IndicatorOnScreen(*box));
                return true;
            });
        WaitFor(QStringLiteral("see the default depth overridden"), [options, override] {
            const QAbstractButton* box =
                ShownControl<QAbstractButton>(ShownWindow(options), override);
            return box != nullptr && box->isChecked();
        });
        TypeInto(options, QStringLiteral("Final"), QStringLiteral("%1").arg(kThickness));
        ClickControl(options, QStringLiteral("OK"));
        WaitFor(QStringLiteral("see the options close"),
                [options] { return ShownWindow(options) == nullptr && ModalWindow() == nullptr; });
    }

    // The tab editor's "Use Tabs" box, shown while the editor is open.
    static QAbstractButton* UseTabsBox()
    {
        return ModalWindow() == nullptr
                   ? ShownControl<QAbstractButton>(RunningMainFrame(), QStringLiteral("Use Tabs"))
                   : nullptr;
    }

    // With the rectangle selected: ToolPath > Setup opens its tab editor; tabs are turned on and
    // one is put in the middle of each side by a click on the outline there; Done closes it.
    void SetUpRectangleTabs()
    {
        ClickControl({}, QStringLiteral("Setup"));
        WaitFor(QStringLiteral("see the tab editor open"), [] { return UseTabsBox() != nullptr; });
        Add(
            QStringLiteral("turn tabs on"), [] { return UseTabsBox() != nullptr; },
            [this] {
                QAbstractButton* box = UseTabsBox();
                if (!box->isChecked()) m_input.Click(CentreOnScreen(*box));
                return true;
            });
        WaitFor(QStringLiteral("see tabs on"), [] {
            const QAbstractButton* box = UseTabsBox();
            return box != nullptr && box->isChecked();
        });
        for (const CTabPlace& place : kTabPlaces) {
            Add(
                QStringLiteral("put a tab at (%1, %2)").arg(place.x).arg(place.y),
                [] { return UseTabsBox() != nullptr && DesignClient() != nullptr; },
                [this, place] {
                    m_input.Click(OriginPointOnScreen(place.x, place.y));
                    return true;
                });
        }
        ClickControl({}, QStringLiteral("Done"));
        WaitFor(QStringLiteral("see the tab editor close"),
                [] { return ModalWindow() == nullptr && UseTabsBox() == nullptr; });
    }

    void AddSteps()
    {
        // The tip of the day greets a new user first.
        WaitForWindow(QStringLiteral("Tip of the Day"));
        Add(
            QStringLiteral("close the tip of the day"), [] { return true; },
            [this] {
                m_input.MoveTo(CentreOnScreen(*ShownWindow(QStringLiteral("Tip of the Day"))));
                return m_input.PressKey("Escape");
            });
        WaitFor(QStringLiteral("see the tip of the day close"),
                [] { return ShownWindow(QStringLiteral("Tip of the Day")) == nullptr; });

        const QString partSetup = QStringLiteral("Part Setup");
        FileMenu(QStringLiteral("New"));
        WaitForWindow(partSetup);
        TypeInto(partSetup, QStringLiteral("Width"), QStringLiteral("10"));
        TypeInto(partSetup, QStringLiteral("Height"), QStringLiteral("8"));
        TypeInto(partSetup, QStringLiteral("Thickness"), QStringLiteral("%1").arg(kThickness));
        Add(
            QStringLiteral("choose the first default tool"),
            [partSetup] {
                return ShownControl<QListWidget>(ShownWindow(partSetup), "Default Tool");
            },
            [this, partSetup] {
                auto* tools = ShownControl<QListWidget>(ShownWindow(partSetup), "Default Tool");
                if (tools->count() < 2) return false;
                m_input.Click(
                    tools->viewport()->mapToGlobal(tools->visualItemRect(tools->item(1)).center()));
                return true;
            });
        ClickControl(partSetup, QStringLiteral("OK"));
        WaitFor(QStringLiteral("see the new part"), [partSetup] {
            return ShownWindow(partSetup) == nullptr && ModalWindow() == nullptr;
        });

        LayOutShape(QStringLiteral("Rotatable rectangle."), kRectangle);
        CloseShapeEditor();
        // A filled circle is pocketed; its tool, on the line so far, is asked to go inside.
        LayOutShape(QStringLiteral("Simple circle"), kCircleBox);
        const QString offsetQuestion = QStringLiteral("Toolpath Offset Information");
        ClickControl({}, QStringLiteral("Filled"));
        WaitForWindow(offsetQuestion);
        ClickControl(offsetQuestion, QStringLiteral("Change the toolpath to be inside the cut "
                                                    "outline (inside offset)."));
        WaitFor(QStringLiteral("see the question answered"),
                [offsetQuestion] { return ShownWindow(offsetQuestion) == nullptr; });
        CloseShapeEditor();
        EditTheEllipse();

        // With no cut selected the cut's ToolPath tab is hidden, so its showing below says that
        // the click selected the rectangle.
        WaitFor(QStringLiteral("see no cut selected"), [] {
            return ShownTab(RunningMainFrame(), QStringLiteral("ToolPath")).bar == nullptr;
        });
        SelectAt(kRectangle.left, (kRectangle.bottom + kRectangle.top) / 2.0);
        ClickTab(QStringLiteral("ToolPath"));
        ClickControl({}, QStringLiteral("Outside"));
        WaitFor(QStringLiteral("see the rectangle outside"), [] {
            const auto* outside =
                ShownControl<QAbstractButton>(RunningMainFrame(), QStringLiteral("Outside"));
            return outside != nullptr && outside->isChecked();
        });
        CutRectangleThrough();
        SetUpRectangleTabs();

        const QString creation = QStringLiteral("ToolPath Creation");
        ClickTab(QStringLiteral("ToolPath & Machine"));
        ClickControl({}, QStringLiteral("ToolPath"));
        WaitForWindow(creation);
        ClickControl(creation, QStringLiteral("All cuts"));
        TypeInto(creation, QStringLiteral("Filename"), QString::fromStdString(m_program.string()));
        ClickControl(creation, QStringLiteral("OK"));
        WaitFor(QStringLiteral("see the program written"), [this] {
            const auto* pane =
                RunningMainFrame()->findChild<QLabel*>(QStringLiteral("messagePane"));
            return ModalWindow() == nullptr && pane != nullptr &&
                   pane->text().startsWith(QStringLiteral("ToolPath written to")) &&
                   fs::exists(m_program);
        });

        FileMenu(QStringLiteral("Save"));
        ChooseFile(QStringLiteral("Save As"), m_part);
        WaitFor(QStringLiteral("see the part saved"), [this] {
            return fs::exists(m_part) && RunningMainFrame()->windowTitle().startsWith(
                                             QStringLiteral("journey.MirvexPart"));
        });

        FileMenu(QStringLiteral("Close"));
        FileMenu(QStringLiteral("Open..."));
        ChooseFile(QStringLiteral("Open"), m_part);
        WaitFor(QStringLiteral("see the part open again"), [] {
            return ModalWindow() == nullptr && RunningMainFrame()->windowTitle().startsWith(
                                                   QStringLiteral("journey.MirvexPart"));
        });
        FileMenu(QStringLiteral("Save As..."));
        ChooseFile(QStringLiteral("Save As"), m_again);
        WaitFor(QStringLiteral("see the part saved again"), [this] {
            return fs::exists(m_again) &&
                   RunningMainFrame()->windowTitle().startsWith(QStringLiteral("again.MirvexPart"));
        });
        Add(
            QStringLiteral("remember the part saved again"), [] { return true; },
            [this] {
                m_againSaved = ReadBytes(m_again);
                return !m_againSaved.empty();
            });
        SaveAndUndoATypedWidth();
        TypeAnOffsetAndSelectTheCircle();
    }

    // The rectangle's width in a part file's text (0 when it holds none).
    static double RectangleWidth(const std::string& partText)
    {
        pugi::xml_document part;
        if (!part.load_string(partText.c_str())) return 0.0;
        return part.child("MirvexPartAndCutsData")
            .find_child_by_attribute("NewCut", "Class", "CRectangleCut")
            .first_element_by_path("CRectangleCutData/Rectangle/CDRectData/Width")
            .text()
            .as_double();
    }

    // The tool path offset of the cut of that class in a part file's text (nullopt: no such cut).
    static std::optional<double> CutOffset(const std::string& partText, const char* className)
    {
        pugi::xml_document part;
        if (!part.load_string(partText.c_str())) return std::nullopt;
        const pugi::xml_node offset =
            part.child("MirvexPartAndCutsData")
                .find_child_by_attribute("NewCut", "Class", className)
                .find_node([](const pugi::xml_node& node) {
                    return std::string_view(node.name()) == "Offset" &&
                           std::string_view(node.parent().name()) == "CCutToolPathConfigData";
                });
        return offset ? std::optional(offset.text().as_double()) : std::nullopt;
    }

    // What a ribbon field shows, as a number of the user's locale (nullopt: no number).
    static std::optional<double> RibbonNumber(const QString& name)
    {
        const auto* field = ShownControl<QLineEdit>(RunningMainFrame(), name);
        bool number = false;
        const double shown = field != nullptr ? QLocale().toDouble(field->text(), &number) : 0.0;
        return number ? std::optional(shown) : std::nullopt;
    }

    // The rectangle opened in its editor and a width typed without Enter, then Ctrl+S pressed
    // with the focus still in the box: the file written holds the width the box shows and the
    // title no mark of unsaved changes. Ctrl+Z, pressed in the box, undoes that width: the box
    // shows the width saved before and the title the mark again. Done closes the editor.
    void SaveAndUndoATypedWidth()
    {
        const QString width = QStringLiteral("Width");
        SelectAgainAt(kRectangle.left, (kRectangle.bottom + kRectangle.top) / 2.0);
        ClickTab(QStringLiteral("Edit"));
        ClickControl<QAbstractButton>({}, QStringLiteral("Edit"));
        WaitFor(QStringLiteral("see the rectangle's editor open"), [] {
            return ShownTab(RunningMainFrame(), QStringLiteral("Configuration")).bar != nullptr;
        });
        ClickTab(QStringLiteral("Configuration"));
        TypeIntoRibbon(width, QStringLiteral("%1").arg(kRectangleTypedWidth), EEnter::Leave);
        Add(
            QStringLiteral("press Ctrl+S in the Width box"), [] { return true; },
            [this] { return m_input.PressKey("s", CXTestInput::EModifier::Control); });
        WaitFor(QStringLiteral("see the typed width saved"), [this, width] {
            return ModalWindow() == nullptr && !RunningMainFrame()->isWindowModified() &&
                   RectangleWidth(ReadBytes(m_again)) == kRectangleTypedWidth &&
                   RibbonNumber(width) == kRectangleTypedWidth;
        });
        Add(
            QStringLiteral("press Ctrl+Z in the Width box"), [] { return true; },
            [this] { return m_input.PressKey("z", CXTestInput::EModifier::Control); });
        WaitFor(QStringLiteral("see the typed width undone"), [this, width] {
            const std::optional<double> shown = RibbonNumber(width);
            return ModalWindow() == nullptr && RunningMainFrame()->isWindowModified() &&
                   shown.has_value() &&
                   std::abs(*shown - RectangleWidth(m_againSaved)) < kShownDigits;
        });
        ClickTab(QStringLiteral("Rectangle Cut"));
        CloseShapeEditor();
    }

    // The rectangle selected and an offset typed into its ToolPath tab without Enter, then a
    // click on the circle in the view: the offset goes to the rectangle before the circle is
    // selected (the circle's ToolPath tab then shows the circle's offset), and Ctrl+S saves the
    // rectangle with it and the circle without.
    void TypeAnOffsetAndSelectTheCircle()
    {
        const QString offset = QStringLiteral("Offset");
        SelectAgainAt(kRectangle.left, (kRectangle.bottom + kRectangle.top) / 2.0);
        ClickTab(QStringLiteral("ToolPath"));
        TypeIntoRibbon(offset, QStringLiteral("%1").arg(kRectangleTypedOffset), EEnter::Leave);
        SelectAt((kCircleBox.left + kCircleBox.right) / 2.0,
                 (kCircleBox.bottom + kCircleBox.top) / 2.0);
        // The press let go of the rectangle, which hid its ToolPath tab until the circle came.
        WaitFor(QStringLiteral("see the circle selected"), [] {
            return ShownTab(RunningMainFrame(), QStringLiteral("ToolPath")).bar != nullptr;
        });
        ClickTab(QStringLiteral("ToolPath"));
        WaitFor(QStringLiteral("see the circle's offset in the box"), [offset] {
            const auto* field = ShownControl<QLineEdit>(RunningMainFrame(), offset);
            return ModalWindow() == nullptr && field != nullptr && !field->isModified() &&
                   RibbonNumber(offset) == 0.0;
        });
        Add(
            QStringLiteral("press Ctrl+S"), [] { return ModalWindow() == nullptr; },
            [this] { return m_input.PressKey("s", CXTestInput::EModifier::Control); });
        WaitFor(QStringLiteral("see the typed offset saved with the rectangle"), [this] {
            const std::string saved = ReadBytes(m_again);
            const std::optional<double> rectangle = CutOffset(saved, "CRectangleCut");
            return ModalWindow() == nullptr && !RunningMainFrame()->isWindowModified() &&
                   rectangle.has_value() &&
                   std::abs(*rectangle - kRectangleTypedOffset) < kShownDigits &&
                   CutOffset(saved, "CCircleCut") == 0.0;
        });
    }

    // --- the results ----------------------------------------------------------------------------

    void Finish()
    {
        const QString problem = CheckPart() + CheckProgram() + CheckReopened();
        if (!problem.isEmpty()) {
            Fail(problem);
            return;
        }
        QCoreApplication::exit(0);
    }

    QString CheckPart() const
    {
        pugi::xml_document part;
        if (!part.load_file(m_part.c_str()))
            return QStringLiteral("the saved part cannot be read; ");
        const pugi::xml_node root = part.child("MirvexPartAndCutsData");
        const pugi::xml_node rectangle =
            root.find_child_by_attribute("NewCut", "Class", "CRectangleCut");
        const pugi::xml_node circle = root.find_child_by_attribute("NewCut", "Class", "CCircleCut");
        const auto cuts = root.children("NewCut");
        std::vector<pugi::xml_node> ellipses;
        for (const pugi::xml_node cut : cuts)
            if (std::string(cut.attribute("Class").as_string()) == "CEllipseCut")
                ellipses.push_back(cut.first_element_by_path("CEllipseCutData/Ellipse/"
                                                             "CDEllipseData/CDRectData"));
        if (std::distance(cuts.begin(), cuts.end()) != 4 || !rectangle || !circle ||
            ellipses.size() != 2)
            return QStringLiteral("the saved part does not hold one rectangle, one circle and "
                                  "two ellipses; ");

        QString problem;
        const double tolerance = kPixelTolerance / PixelsPerInch();
        const auto near = [&problem, tolerance](const char* what, double found, double wanted) {
            if (std::abs(found - wanted) > tolerance)
                problem += QStringLiteral("%1 is %2, not %3; ").arg(what).arg(found).arg(wanted);
        };
        const pugi::xml_node rect =
            rectangle.first_element_by_path("CRectangleCutData/Rectangle/CDRectData");
        near("the rectangle's width", rect.child("Width").text().as_double(),
             kRectangle.right - kRectangle.left);
        near("the rectangle's height", rect.child("Height").text().as_double(),
             kRectangle.top - kRectangle.bottom);
        const pugi::xml_node round =
            circle.first_element_by_path("CCircleCutData/Circle/CDCircleData");
        near("the circle's radius", round.child("Radius").text().as_double(),
             (kCircleBox.right - kCircleBox.left) / 2.0);
        // The ellipse and its mirror image: stretched to the right, the drag dropped with Escape
        // left its height, and the two lie either side of the mirror's line.
        for (const pugi::xml_node& ellipse : ellipses) {
            near("an ellipse's width", ellipse.child("Width").text().as_double(),
                 kEllipseTypedWidth + kEllipseStretch);
            near("an ellipse's height", ellipse.child("Height").text().as_double(),
                 kEllipseBox.top - kEllipseBox.bottom);
        }
        const auto centreX = [](const pugi::xml_node& ellipse) {
            return ellipse.first_element_by_path("Origin/CDPoint2DData/X").text().as_double();
        };
        near("the ellipses' distance", std::abs(centreX(ellipses[0]) - centreX(ellipses[1])),
             2.0 * (kMirrorX - (kEllipseTypedLeft + kEllipseStretchedRight) / 2.0));

        const auto config = [](const pugi::xml_node& cut, const char* data) {
            return cut.child(data)
                .child("CBaseCutData")
                .child("ToolpathInfo")
                .child("CCutToolPathConfigData");
        };
        const pugi::xml_node profile = config(rectangle, "CRectangleCutData");
        if (profile.child("LocationType").text().as_int() != CCutToolPathConfig::LOCATION_OUTSIDE)
            problem += QStringLiteral("the rectangle is not cut outside; ");
        // Four tabs on the rectangle's one outline, each at its own place along it.
        const pugi::xml_node contour = profile.child("UseTabs")
                                           .child("CToolPathTabHoldersData")
                                           .child("PositionArrays")
                                           .child("PolygonLevel")
                                           .child("ContourLevel");
        std::vector<double> positions;
        for (const pugi::xml_node position : contour.children("Position"))
            positions.push_back(position.text().as_double());
        std::sort(positions.begin(), positions.end());
        if (positions.size() != std::size(kTabPlaces) ||
            std::adjacent_find(positions.begin(), positions.end()) != positions.end())
            problem += QStringLiteral("the rectangle does not hold four tabs at distinct "
                                      "places (%1 tabs found); ")
                           .arg(positions.size());
        const pugi::xml_node pocket = config(circle, "CCircleCutData");
        if (pocket.child("Filled").text().as_int() != 1 ||
            pocket.child("LocationType").text().as_int() != CCutToolPathConfig::LOCATION_INSIDE)
            problem += QStringLiteral("the circle is not pocketed inside; ");
        return problem;
    }

    // The program, in inches from the part's lower left corner with Z zero on its top (the new
    // part's defaults), judged by rs274; every move cuts with the chosen 1/4" end mill. Measured:
    // no rapid into uncut stock, the rectangle cut outside (the cutter's centre a radius away from
    // its outline, never closer), the circle cleared to near its centre and never cut past its
    // outline.
    QString CheckProgram() const
    {
        std::vector<int> tools(100);
        std::iota(tools.begin(), tools.end(), 0);
        std::vector<CRs274Move> moves;
        const ::testing::AssertionResult judged =
            InterpretWithRs274(ReadBytes(m_program), {tools.begin() + 1, tools.end()}, moves);
        if (!judged) return QStringLiteral("rs274 refuses the program: %1; ").arg(judged.message());

        CCutterTable cutters;
        for (const int tool : tools)
            cutters[tool] = CCutterShape{CCutterShape::EEnd::Flat, kToolRadius, 0.0};
        const ::testing::AssertionResult clear =
            RapidsStayInClearedStock(moves, cutters, 0.0, kProgramDigits);
        if (!clear) return QStringLiteral("%1; ").arg(clear.message());

        const double tolerance = kPixelTolerance / PixelsPerInch() + kProgramDigits;
        const double circleX = (kCircleBox.left + kCircleBox.right) / 2.0;
        const double circleY = (kCircleBox.bottom + kCircleBox.top) / 2.0;
        const double circleRadius = (kCircleBox.right - kCircleBox.left) / 2.0;
        bool profileFound = false;
        bool centreCleared = false;
        for (const CRs274Move& move : moves) {
            if (move.kind == CRs274Move::EKind::Rapid || move.z >= 0.0) continue;
            const double fromCentre = std::hypot(move.x - circleX, move.y - circleY);
            if (fromCentre < circleRadius + tolerance) {
                if (fromCentre > circleRadius - kToolRadius + tolerance)
                    return QStringLiteral("a cut at (%1, %2) reaches past the circle; ")
                        .arg(move.x)
                        .arg(move.y);
                centreCleared |= fromCentre < circleRadius - 2.0 * kToolRadius;
                continue;
            }
            const double outside = OutsideDistance(kRectangle, move.x, move.y);
            if (outside < kToolRadius - tolerance)
                return QStringLiteral("a cut at (%1, %2) reaches into the rectangle; ")
                    .arg(move.x)
                    .arg(move.y);
            profileFound |= outside < kToolRadius + tolerance;
        }
        if (!profileFound) return QStringLiteral("the program does not cut around the rectangle; ");
        if (!centreCleared) return QStringLiteral("the program does not clear the circle; ");
        return CheckTabs(moves, tolerance);
    }

    // Over each tab (where the cutter's centre passes a radius outside the middle of a side) the
    // profile's deepest cut stops at least half a tab's height above its deepest cut elsewhere.
    // Straight feeds are followed in small steps, so a cut passing through a tab's place counts
    // even when neither of its ends is there.
    static QString CheckTabs(const std::vector<CRs274Move>& moves, double tolerance)
    {
        constexpr double kStep = 0.01;
        // The raised stretch is the tab's length plus the cutter's width (0.75 in) centred on the
        // tab: checking nearly all of its half keeps a tab that slid along the side from passing.
        constexpr double kTabReach = 0.3;
        std::vector<CTabPlace> centres;
        for (const CTabPlace& place : kTabPlaces) {
            const double dx = place.x == kRectangle.left    ? -kToolRadius
                              : place.x == kRectangle.right ? kToolRadius
                                                            : 0.0;
            const double dy = place.y == kRectangle.bottom ? -kToolRadius
                              : place.y == kRectangle.top  ? kToolRadius
                                                           : 0.0;
            centres.push_back({place.x + dx, place.y + dy});
        }
        constexpr double kNone = 1e9;
        std::vector<double> deepestAtTab(centres.size(), kNone);
        double deepestElsewhere = kNone;
        const auto visit = [&](double x, double y, double z) {
            if (z >= 0.0) return;
            const double outside = OutsideDistance(kRectangle, x, y);
            if (outside < kToolRadius - tolerance || outside > kToolRadius + tolerance) return;
            bool atTab = false;
            for (std::size_t tab = 0; tab < centres.size(); ++tab)
                if (std::hypot(x - centres[tab].x, y - centres[tab].y) < kTabReach) {
                    deepestAtTab[tab] = std::min(deepestAtTab[tab], z);
                    atTab = true;
                }
            if (!atTab) deepestElsewhere = std::min(deepestElsewhere, z);
        };
        for (std::size_t i = 1; i < moves.size(); ++i) {
            const CRs274Move& from = moves[i - 1];
            const CRs274Move& to = moves[i];
            if (to.kind == CRs274Move::EKind::Rapid) continue;
            const int steps =
                to.kind == CRs274Move::EKind::Feed
                    ? std::max(1, int(std::ceil(std::hypot(to.x - from.x, to.y - from.y) / kStep)))
                    : 1;
            for (int step = 1; step <= steps; ++step) {
                const double t = double(step) / steps;
                visit(from.x + t * (to.x - from.x), from.y + t * (to.y - from.y),
                      from.z + t * (to.z - from.z));
            }
        }
        if (deepestElsewhere == kNone)
            return QStringLiteral("the program does not cut around the rectangle; ");
        for (std::size_t tab = 0; tab < centres.size(); ++tab) {
            if (deepestAtTab[tab] == kNone)
                return QStringLiteral("the profile does not pass the tab at (%1, %2); ")
                    .arg(kTabPlaces[tab].x)
                    .arg(kTabPlaces[tab].y);
            if (deepestAtTab[tab] < deepestElsewhere + kTabHeight / 2.0)
                return QStringLiteral("over the tab at (%1, %2) the profile cuts to %3, elsewhere "
                                      "to %4: the tool does not lift; ")
                    .arg(kTabPlaces[tab].x)
                    .arg(kTabPlaces[tab].y)
                    .arg(deepestAtTab[tab])
                    .arg(deepestElsewhere);
        }
        return {};
    }

    QString CheckReopened() const
    {
        const std::string saved = ReadBytes(m_part);
        if (saved.empty() || saved != m_againSaved)
            return QStringLiteral("the part saved after reopening differs from the part saved; ");
        return {};
    }

    fs::path m_part;
    fs::path m_again;
    fs::path m_program;
    // The part as first saved again, before the typed width was saved over it.
    std::string m_againSaved;
    CXTestInput m_input;
    std::vector<CStep> m_steps;
    std::size_t m_step = 0;
    QElapsedTimer m_clock;
};

// The journey, with its folder, lives until the application's event loop ends.
void StartJourney()
{
    auto folder = std::make_shared<QTemporaryDir>();
    auto* journey = new CJourney(folder->path().toStdString());
    QObject::connect(qApp, &QCoreApplication::aboutToQuit, qApp,
                     [journey, folder] { delete journey; });
    journey->Start();
}

}  // namespace

Q_COREAPP_STARTUP_FUNCTION(StartJourney)

int main(int argc, char* argv[])
{
    return RunMirvex(argc, argv);
}
