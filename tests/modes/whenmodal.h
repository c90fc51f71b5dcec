// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Answering the program's own modal dialogs from a test, the way an operator would: the action runs
// inside the dialog's modal loop once the dialog is on screen.

#include <QApplication>
#include <QPointer>
#include <QTimer>
#include <QWidget>

#include <functional>
#include <memory>

namespace TestSupport {

// Runs act on the next modal dialog as soon as it is visible. Gives up after about ten seconds, so a
// dialog that never comes fails the test's own checks instead of leaving a timer behind. A dialog
// that act left open (a check inside it failed and returned early) is closed, so the test cannot
// hang in the modal loop.
inline void whenModal(std::function<void(QWidget*)> act)
{
    auto* timer = new QTimer(qApp);
    auto tries = std::make_shared<int>(0);
    QObject::connect(timer, &QTimer::timeout, qApp, [timer, act, tries] {
        QWidget* modal = QApplication::activeModalWidget();
        if (!modal || !modal->isVisible()) {
            if (++*tries > 2000)
                timer->deleteLater();
            return;
        }
        timer->stop();
        timer->deleteLater();
        QPointer<QWidget> dialog = modal;
        act(modal);
        if (dialog && dialog->isVisible())
            dialog->close();
    });
    timer->start(5);
}

} // namespace TestSupport
