#include "files/filecommands.h"

FileCommands::FileCommands(TerminalServices& terminal, const Controls& controls, const FileDialog& fileDialog)
    : m_terminal(terminal), m_controls(controls), m_fileDialog(fileDialog)
{
}
