// SPDX-License-Identifier: GPL-3.0-or-later
#include "files/generalfiledialog.h"

namespace GeneralFileDialog {

QString AllFilesFilter()
{
    return QStringLiteral("All files(*.*)");
}

QString BufferFilter()
{
    return QStringLiteral("Buffer Files (*.Buf *.buf)");
}

QString ExeFilter()
{
    // Programs here carry no name extension, so the entry lists every file.
    return QStringLiteral("Exe files (*)");
}

QStringList Filters()
{
    return {AllFilesFilter(), QStringLiteral("Text files (*.txt)"), BufferFilter(), ExeFilter()};
}

} // namespace GeneralFileDialog
