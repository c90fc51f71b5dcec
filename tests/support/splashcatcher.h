// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Records every timed notice window the program shows: its four lines and how long it was meant to
// stay (the notice window blocks through the Sleep seam, so the catcher looks when a wait begins).

#include "files/splashform.h"
#include "platform/sleep.h"

#include <QApplication>
#include <QLabel>
#include <QStringList>

namespace TestSupport {

class SplashCatcher final
{
public:
    struct Shown
    {
        QStringList lines;
        int ms = 0;
    };

    SplashCatcher()
    {
        m_previous = setSleepHandler([this](int ms) {
            for (QWidget* widget : QApplication::topLevelWidgets()) {
                auto* splash = qobject_cast<TSplashForm*>(widget);
                if (splash && splash->isVisible())
                    m_shown.append({{splash->Label1->text(), splash->Label2->text(), splash->Label3->text(),
                                     splash->Label4->text()},
                                    ms});
            }
            if (m_previous)
                m_previous(ms);
        });
    }
    ~SplashCatcher() { setSleepHandler(m_previous); }
    SplashCatcher(const SplashCatcher&) = delete;
    SplashCatcher& operator=(const SplashCatcher&) = delete;
    const QList<Shown>& shown() const { return m_shown; }

private:
    SleepHandler m_previous;
    QList<Shown> m_shown;
};

} // namespace TestSupport
