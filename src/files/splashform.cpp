// SPDX-License-Identifier: GPL-3.0-or-later
#include "files/splashform.h"

#include "app/identity.h"
#include "app/programend.h"
#include "app/settings.h"
#include "app/settingsfile.h"
#include "platform/operatordialogs.h"
#include "platform/sleep.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QElapsedTimer>
#include <QEvent>
#include <QGuiApplication>
#include <QLabel>
#include <QScreen>
#include <QStyle>
#include <QWindow>

#include <memory>

namespace {

constexpr int LineTops[4] = {10, 33, 56, 81};

QLabel* makeLine(QWidget* parent, const char* name, int top, int pixelSize, const QColor& colour)
{
    auto* label = new QLabel(parent);
    label->setObjectName(QString::fromLatin1(name));
    QFont font(QStringLiteral("Arial"));
    font.setPixelSize(pixelSize);
    font.setBold(true);
    label->setFont(font);
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, colour); // every colour group: the window is disabled
    label->setPalette(palette);
    label->move(0, top);
    return label;
}

void centreOnScreen(QWidget* window)
{
    const QScreen* screen = window->screen() ? window->screen() : QGuiApplication::primaryScreen();
    if (!screen)
        return;
    // The client area, not the frame, whose size is not known before the window is shown.
    window->setGeometry(
        QStyle::alignedRect(Qt::LeftToRight, Qt::AlignCenter, window->size(), screen->availableGeometry()));
}

} // namespace

QString settingsFileMissingText()
{
    return QStringLiteral("File Varnek.ini NOT found\r\n\r\nDownload the file from the Web site of Merrow   ");
}

QString shippedSettingsPath(const QString& programDir)
{
    const QFileInfo shipped(QDir(programDir).filePath(QStringLiteral("../share/varnek/Varnek.ini")));
    return shipped.isFile() ? shipped.canonicalFilePath() : QString();
}

QString settingsFileMissingMessage(const QString& programDir)
{
    const QString shipped = shippedSettingsPath(programDir);
    if (shipped.isEmpty())
        return settingsFileMissingText();
    return settingsFileMissingText() + QStringLiteral("\r\nThe shipped copy is %1: copy it into this folder").arg(shipped);
}

TSplashForm::TSplashForm(QWidget* parent)
    : QWidget(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::MSWindowsFixedSizeDialogHint)
{
    setObjectName(QStringLiteral("SplashForm"));
    if (!settingsFileExists()) {
        OperatorDialogs::message(nullptr, QStringLiteral("Warning"),
                                 settingsFileMissingMessage(QCoreApplication::applicationDirPath()),
                                 QMessageBox::Warning, QMessageBox::Ok);
        EndProgramAtOnce(1);
    }

    setWindowTitle(QStringLiteral("Varnek"));
    setFixedSize(ClientWidth, ClientHeight);
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, QGuiApplication::palette().color(QPalette::ToolTipBase));
    setPalette(palette);
    setAutoFillBackground(true);
    setEnabled(false);

    Label1 = makeLine(this, "Label1", LineTops[0], 15, Qt::blue);
    Label2 = makeLine(this, "Label2", LineTops[1], 15, Qt::blue);
    Label3 = makeLine(this, "Label3", LineTops[2], 13, Qt::red);
    Label4 = makeLine(this, "Label4", LineTops[3], 13, Qt::red);
    setLines("Varnek   ", AuthorLine, LicenceLine, WarrantyLine);
    centreOnScreen(this);
}

void TSplashForm::setLines(const QByteArray& line1, const QByteArray& line2, const QByteArray& line3,
                           const QByteArray& line4)
{
    Label1->setText(QString::fromLatin1(line1));
    Label2->setText(QString::fromLatin1(line2));
    Label3->setText(QString::fromLatin1(line3));
    Label4->setText(QString::fromLatin1(line4));
    centreLabels();
}

void TSplashForm::centreLabels()
{
    for (QLabel* label : {Label1, Label2, Label3, Label4}) {
        label->adjustSize();
        label->move(width() / 2 - label->width() / 2, label->y());
    }
}

void TSplashForm::showAndPaint()
{
    show();
    // The window system shows a new window only once it has been told to and has answered; let that
    // happen, but run no timer, no input and no port notifier meanwhile, so the notice stays the
    // blocking wait it is meant to be.
    QElapsedTimer waited;
    waited.start();
    const auto onlyWindowEvents =
        QEventLoop::ExcludeUserInputEvents | QEventLoop::ExcludeSocketNotifiers | QEventLoop::X11ExcludeTimers;
    do {
        QCoreApplication::processEvents(onlyWindowEvents);
    } while (windowHandle() && !windowHandle()->isExposed() && waited.elapsed() < 250);
    // The paint is a posted event of the window, so one more turn shows the notice.
    update();
    QCoreApplication::processEvents(onlyWindowEvents);
}

TSplashForm* TSplashForm::showDesignTime()
{
    auto* splash = new TSplashForm;
    splash->showAndPaint();
    return splash;
}

bool TSplashForm::event(QEvent* event)
{
    // A file removed while the program runs: this window goes, the program carries on.
    if (event->type() == QEvent::WindowActivate && !settingsFileExists())
        close();
    return QWidget::event(event);
}

void ShowSplash(const QByteArray& line1, const QByteArray& line2, const QByteArray& line3, const QByteArray& line4,
                quint16 ms)
{
    const std::unique_ptr<TSplashForm> splash = std::make_unique<TSplashForm>();
    splash->setLines(line1, line2, line3, line4);
    splash->showAndPaint();
    Sleep(ms);
}

void Warning(const Settings& settings, const QByteArray& text)
{
    ShowSplash(QByteArray(), settings.Warningtext, QByteArray(), text, 3000);
}
