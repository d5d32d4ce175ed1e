// Scripted answers to the modal dialogs a UI test runs into: each answer waits for the next modal
// dialog to appear, records its window title and acts on it (clicks a task dialog button, picks a
// file, presses Escape). A dialog that appears when no answer is left is rejected and recorded as
// unexpected, so a test never hangs on a question it did not expect.
#pragma once

#include "ui/taskdialog/xtaskdialog.h"

#include <QAbstractButton>
#include <QApplication>
#include <QFileDialog>
#include <QPointer>
#include <QStringList>
#include <QTimer>
#include <QtTest>

#include <deque>
#include <functional>
#include <utility>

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
            QVERIFY2(task != nullptr, "expected a task dialog");
            QAbstractButton* button = task->FindButton(id);
            QVERIFY2(button != nullptr, "the task dialog has no such button");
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
            QVERIFY2(files != nullptr, "expected a file dialog");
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
    void Poll()
    {
        QWidget* dialog = QApplication::activeModalWidget();
        if (dialog == nullptr || dialog == m_last || !dialog->isVisible()) return;
        m_last = dialog;
        if (m_answers.empty()) {
            m_unexpected.append(dialog->windowTitle());
            QMetaObject::invokeMethod(dialog, "reject", Qt::QueuedConnection);
            return;
        }
        m_titles.append(dialog->windowTitle());
        Answer answer = std::move(m_answers.front());
        m_answers.pop_front();
        QTimer::singleShot(0, dialog, [dialog, answer = std::move(answer)] { answer(dialog); });
    }

    QTimer m_timer;
    std::deque<Answer> m_answers;
    QPointer<QWidget> m_last;
    QStringList m_titles;
    QStringList m_unexpected;
};
