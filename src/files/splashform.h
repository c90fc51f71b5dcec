// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QWidget>

class QLabel;
struct Settings;

// The small notice window: at start and at close with its design-time lines, and for every timed
// notice (ShowSplash, Warning). Each one checks, as it is created, that the settings file is there.
class TSplashForm final : public QWidget
{
    Q_OBJECT

public:
    static constexpr int ClientWidth = 293;
    static constexpr int ClientHeight = 119;

    explicit TSplashForm(QWidget* parent = nullptr);

    // Sets the four lines and centres each one.
    void setLines(const QByteArray& line1, const QByteArray& line2, const QByteArray& line3, const QByteArray& line4);
    void centreLabels();
    // Shows the window and paints it before returning, without running timers or input.
    void showAndPaint();

    // A splash with its design-time lines, shown and painted; the caller owns it.
    static TSplashForm* showDesignTime();

    QLabel* Label1 = nullptr;
    QLabel* Label2 = nullptr;
    QLabel* Label3 = nullptr;
    QLabel* Label4 = nullptr;

protected:
    bool event(QEvent* event) override;
};

// The text of the message box shown when the settings file is missing.
QString settingsFileMissingText();
// An installed Varnek (programs in bin/, defaults in share/varnek/ beside it) adds where the
// shipped settings file is; programDir is the folder of the running program.
QString shippedSettingsPath(const QString& programDir);
QString settingsFileMissingMessage(const QString& programDir);

// Shows the four lines for ms milliseconds; the program does nothing else meanwhile.
void ShowSplash(const QByteArray& line1, const QByteArray& line2, const QByteArray& line3, const QByteArray& line4,
                quint16 ms);

// The standard warning: the settings' Warningtext above the given text, for 3000 ms.
void Warning(const Settings& settings, const QByteArray& text);
