// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <QStringList>

// The filters of the main window's general file dialog, in their fixed order.
namespace GeneralFileDialog {
QStringList Filters();
QString AllFilesFilter();
QString BufferFilter();
QString ExeFilter();
} // namespace GeneralFileDialog
