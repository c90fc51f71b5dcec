// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Answers the "file exists" form of the receive log when it comes up: notes what it showed and presses
// the named button (or closes the form).

#include "files/fileexistsform.h"
#include "widgets/vkspeedbutton.h"

#include <QApplication>
#include <QLabel>
#include <QTimer>

namespace TestSupport {

class FileExistsAnswer final
{
public:
    explicit FileExistsAnswer(const QString& button) : m_button(button)
    {
        m_poll.setInterval(5);
        QObject::connect(&m_poll, &QTimer::timeout, &m_poll, [this] { tryAnswer(); });
        m_poll.start();
    }
    bool shown = false;
    QString caption, label1, label2;
    bool appendEnabled = false;

private:
    void tryAnswer()
    {
        auto* form = qobject_cast<TFileBestaatForm*>(QApplication::activeModalWidget());
        if (!form)
            return;
        m_poll.stop();
        shown = true;
        caption = form->windowTitle();
        label1 = form->Label1->text();
        label2 = form->Label2->text();
        appendEnabled = form->Noknop->isEnabled();
        if (m_button == QStringLiteral("close"))
            form->close();
        else
            form->findChild<TVkSpeedButton*>(m_button)->click();
    }
    QString m_button;
    QTimer m_poll;
};

} // namespace TestSupport
