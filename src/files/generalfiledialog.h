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
