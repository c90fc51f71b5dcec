// SPDX-License-Identifier: GPL-3.0-or-later
// "Show Hints" On / Off: tool tips for the whole application.
#include "files/filecommands.h"

#include "app/settings.h"
#include "files/tooltipgate.h"

#include <QAction>

void FileCommands::Sub_MenuHintsOnClick()
{
    ToolTipGate::instance().setEnabled(true);
    m_controls.hintsOn.setChecked(true);
    m_controls.hintsOff.setChecked(false);
    m_settings.Hints = "On";
}

void FileCommands::Sub_MenuHintsOffClick()
{
    ToolTipGate::instance().setEnabled(false);
    m_controls.hintsOff.setChecked(true);
    m_controls.hintsOn.setChecked(false);
    m_settings.Hints = "Off";
}
