// SPDX-License-Identifier: GPL-3.0-or-later
#include "files/helpwindow.h"

#include "platform/textfilecheck.h"

#include <QFile>
#include <QFileInfo>
#include <QShortcut>
#include <QTextBrowser>
#include <QVBoxLayout>

THelpWindow::THelpWindow(QWidget* owner) : QWidget(owner, Qt::Window)
{
    setObjectName(QStringLiteral("HelpWindow"));
    setWindowTitle(QStringLiteral("Varnek Help"));
    Browser = new QTextBrowser(this);
    Browser->setObjectName(QStringLiteral("HelpBrowser"));
    Browser->setReadOnly(true);
    // The guide links only within itself; nothing outside the program is opened from it.
    Browser->setOpenExternalLinks(false);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(Browser);
    resize(640, 560);
    // Esc closes the guide, as it leaves every other window of the program.
    auto* close = new QShortcut(QKeySequence(Qt::Key_Escape), this);
    close->setContext(Qt::WindowShortcut);
    connect(close, &QShortcut::activated, this, &QWidget::close);
}

bool THelpWindow::load(const QString& path, QString* error)
{
    QFile file;
    const TextFileCheck::Problem problem = TextFileCheck::open(file, path, TextFileCheck::NoSizeLimit, error);
    if (problem != TextFileCheck::Problem::None) {
        if (problem != TextFileCheck::Problem::Unreadable)
            *error = QString::fromLocal8Bit(TextFileCheck::warningText(problem, path, "File not found"));
        return false;
    }
    Browser->setSearchPaths({QFileInfo(path).absolutePath()});
    Browser->setHtml(QString::fromUtf8(file.readAll()));
    return true;
}
