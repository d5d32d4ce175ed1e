// Scripted answers to the modal dialogs a UI test runs into: each answer waits for the next modal
// dialog to appear, records its window title and acts on it (clicks a task dialog button, picks a
// file, reads a message, presses Escape). A dialog that appears when no answer is left, or that an
// answer does not fit, is closed (and recorded or failed), so a test never hangs on a question it
// did not expect.
//
// Several scripts may be alive at once (one per step of a test, say). A new dialog goes to the
// oldest live script that still has answers; only when none has, the newest one records it as
// unexpected and closes it. So a finished script never takes a dialog that a later script waits
// for, whichever script's timer happens to fire first.
#pragma once

#include "ui/taskdialog/xtaskdialog.h"

#include <QAbstractButton>
#include <QApplication>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPointer>
#include <QStringList>
#include <QTextBrowser>
#include <QTimer>
#include <QtTest>

#include <algorithm>
#include <deque>
#include <functional>
#include <utility>
#include <vector>

// Every text a dialog shows: its labels and its pages.
inline QString TextOf(const QWidget* dialog)
{
    QString text;
    for (const QLabel* label : dialog->findChildren<QLabel*>())
        text += label->text() + QLatin1Char('\n');
    for (const QTextBrowser* page : dialog->findChildren<QTextBrowser*>())
        text += page->toPlainText() + QLatin1Char('\n');
    return text;
}

class CDialogScript
{
  public:
    using Answer = std::function<void(QWidget*)>;

    CDialogScript()
    {
        Live().push_back(this);
        m_timer.setInterval(10);
        QObject::connect(&m_timer, &QTimer::timeout, [this] { Poll(); });
        m_timer.start();
    }
    ~CDialogScript() { std::erase(Live(), this); }
    CDialogScript(const CDialogScript&) = delete;
    CDialogScript& operator=(const CDialogScript&) = delete;

    // Clicks the task dialog button with that id.
    CDialogScript& Click(int id)
    {
        m_answers.emplace_back([id](QWidget* dialog) {
            auto* task = qobject_cast<CXTaskDialog*>(dialog);
            QAbstractButton* button = task != nullptr ? task->FindButton(id) : nullptr;
            if (button == nullptr) {
                Dismiss(dialog);
                QFAIL("expected a task dialog with that button");
            }
            button->click();
        });
        return *this;
    }
    // Presses Escape in the dialog.
    CDialogScript& Escape()
    {
        m_answers.emplace_back([](QWidget* dialog) { QTest::keyClick(dialog, Qt::Key_Escape); });
        return *this;
    }
    // Keeps a message box's text in text (which must outlive the answer) and presses Escape in it.
    CDialogScript& EscapeMessage(QString& text)
    {
        m_answers.emplace_back([&text](QWidget* dialog) {
            auto* box = qobject_cast<QMessageBox*>(dialog);
            if (box == nullptr) {
                Dismiss(dialog);
                QFAIL("expected a message box");
            }
            text = box->text();
            QTest::keyClick(box, Qt::Key_Escape);
        });
        return *this;
    }
    // Picks path in a file dialog and accepts it.
    CDialogScript& ChooseFile(const QString& path)
    {
        m_answers.emplace_back([path](QWidget* dialog) {
            auto* files = qobject_cast<QFileDialog*>(dialog);
            if (files == nullptr) {
                Dismiss(dialog);
                QFAIL("expected a file dialog");
            }
            // selectFile ignores a new name while the name field has the focus; type it.
            auto* name = files->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
            if (name != nullptr)
                name->setText(path);
            else
                files->selectFile(path);
            QMetaObject::invokeMethod(files, "accept");
        });
        return *this;
    }
    // Any other answer.
    CDialogScript& Then(Answer answer)
    {
        m_answers.push_back(std::move(answer));
        return *this;
    }

    // The window titles of the dialogs answered, in order.
    [[nodiscard]] const QStringList& Titles() const { return m_titles; }
    [[nodiscard]] bool IsDone() const { return m_answers.empty(); }
    [[nodiscard]] const QStringList& Unexpected() const { return m_unexpected; }

  private:
    // Closes a dialog the script cannot answer, whatever buttons it has.
    static void Dismiss(QWidget* dialog)
    {
        if (auto* modal = qobject_cast<QDialog*>(dialog); modal != nullptr)
            modal->done(QDialog::Rejected);
        else
            dialog->close();
    }

    // The scripts alive, oldest first. Shared because the dialog they answer is: an application
    // has one active modal dialog, whichever script looks at it. Touched by the GUI thread only.
    static std::vector<CDialogScript*>& Live()
    {
        static std::vector<CDialogScript*> scripts;
        return scripts;
    }

    // The script that takes a new dialog: the oldest with answers left, else the newest.
    [[nodiscard]] static const CDialogScript* Taker()
    {
        const std::vector<CDialogScript*>& scripts = Live();
        const auto waiting =
            std::find_if(scripts.begin(), scripts.end(),
                         [](const CDialogScript* script) { return !script->IsDone(); });
        return waiting != scripts.end() ? *waiting : scripts.back();
    }

    void Poll()
    {
        QWidget* dialog = QApplication::activeModalWidget();
        if (dialog == nullptr || !dialog->isVisible() || Taker() != this) return;
        if (std::any_of(Live().begin(), Live().end(),
                        [dialog](const CDialogScript* script) { return script->WasSeen(dialog); }))
            return;
        // A dialog answered once stays answered: when a question it opened closes, it is the
        // active modal dialog again and must not take the next answer.
        m_seen.emplace_back(dialog);
        if (m_answers.empty()) {
            m_unexpected.append(dialog->windowTitle());
            QTimer::singleShot(0, dialog, [dialog] { Dismiss(dialog); });
            return;
        }
        m_titles.append(dialog->windowTitle());
        Answer answer = std::move(m_answers.front());
        m_answers.pop_front();
        QTimer::singleShot(0, dialog, [dialog, answer = std::move(answer)] { answer(dialog); });
    }

    [[nodiscard]] bool WasSeen(const QWidget* dialog) const
    {
        return std::any_of(m_seen.begin(), m_seen.end(),
                           [dialog](const QPointer<QWidget>& seen) { return seen == dialog; });
    }

    QTimer m_timer;
    std::deque<Answer> m_answers;
    // The dialogs answered or dismissed that still exist.
    std::vector<QPointer<QWidget>> m_seen;
    QStringList m_titles;
    QStringList m_unexpected;
};
