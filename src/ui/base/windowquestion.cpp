#include "ui/base/windowquestion.h"

#include <QApplication>
#include <QDialog>
#include <QEvent>

#include <cassert>

namespace {

// Closes a question when the window it asks over is hidden (a close hides it too).
class CCloseWithWindow final : public QObject
{
  public:
    CCloseWithWindow(QWidget& window, QDialog& question) : m_question(question)
    {
        window.installEventFilter(this);
    }

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        // A spontaneous hide is the window being minimised: it is still there.
        if (event->type() == QEvent::Hide && !event->spontaneous() && m_question.isVisible())
            m_question.done(QDialog::Rejected);
        return QObject::eventFilter(watched, event);
    }

  private:
    QDialog& m_question;
};

}  // namespace

bool IsAskingOver(const QWidget& window)
{
    const QWidget* modal = QApplication::activeModalWidget();
    if (modal == &window) return false;
    for (const QWidget* owner = modal; owner != nullptr; owner = owner->parentWidget())
        if (owner == &window) return true;
    return false;
}

bool IsHeldByQuestion(const QWidget& widget)
{
    const QWidget* modal = QApplication::activeModalWidget();
    return modal != nullptr && modal != widget.window();
}

int AskOver(QDialog& question)
{
    QWidget* parent = question.parentWidget();
    assert(parent != nullptr && "a question asks over its parent's window");
    if (parent == nullptr) return question.exec();
    QWidget& window = *parent->window();
    if (IsAskingOver(window)) return QDialog::Rejected;
    const CCloseWithWindow closer(window, question);
    return question.exec();
}
