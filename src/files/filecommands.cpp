// SPDX-License-Identifier: GPL-3.0-or-later
#include "files/filecommands.h"

#include "receive/terminalcontext.h"

// Binds the commands to objects owned elsewhere; the members hold references, so those objects
// must outlive this one.
FileCommands::FileCommands(const TerminalContext& context, const Controls& controls, const FileDialog& fileDialog)
    : m_settings(context.settings), m_housekeeping(context.housekeeping),
      m_linkStatus(context.linkStatus), m_pause(context.pause), m_controls(controls),
      m_fileDialog(fileDialog)
{
}
