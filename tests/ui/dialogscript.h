// Scripted answers to the modal dialogs a UI test runs into: each answer waits for the next modal
// dialog to appear, records its window title and acts on it (clicks a task dialog button, picks a
// file, presses Escape). A dialog that appears when no answer is left, or that an answer does not
// fit, is closed (and recorded or failed), so a test never hangs on a question it did not expect.
#pragma once

#include "ui/taskdialog/xtaskdialog.h"

#include <QAbstractButton>
#include <QApplication>
#include <QFileDialog>
#include <QLineEdit>
#include <QPointer>
#include <QStringList>
#include <QTimer>
#include <QtTest>

#include <algorithm>
#include <deque>
#include <functional>
#include <utility>
#include <vector>

class CDialogScript
{
  public:
    using Answer = std::function<void(QWidget*)>;

    CDialogScript()
    {
        m_timer.setInterval(10);
        QObject::connect(&m_timer, &QTimer::timeout, [this] { Poll(); });
        m_timer.start();
    }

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

    void Poll()
    {
        QWidget* dialog = QApplication::activeModalWidget();
        if (dialog == nullptr || !dialog->isVisible() || WasSeen(dialog)) return;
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
