// SPDX-License-Identifier: GPL-3.0-or-later
#include "files/filecommands.h"

#include "app/terminalservices.h"

FileCommands::FileCommands(const TerminalContext& context, Housekeeping& housekeeping, const Controls& controls,
                           const FileDialog& fileDialog)
    : m_terminal(context.services), m_settings(context.settings), m_housekeeping(housekeeping),
      m_linkStatus(context.linkStatus), m_pause(context.pause), m_controls(controls),
      m_fileDialog(fileDialog)
{
}
