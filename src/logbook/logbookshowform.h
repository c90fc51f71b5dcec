// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QDialog>

#include <functional>

struct LogBookPosition;
class ReceivePause;
class QAbstractButton;
class QPlainTextEdit;

// The logbook viewer: the whole logbook in columns under a header, or the records whose call starts
// with a typed text. It only reads the file.
class TLogBookShowForm final : public QDialog
{
    Q_OBJECT

public:
    // Receiving waits while the form is in front.
    TLogBookShowForm(LogBookPosition& position, ReceivePause& pause, QWidget* parent = nullptr);

    // Set by the owner: the receive pane's height; the viewer opens 50 pixels taller.
    std::function<int()> receivePaneHeight;

    // "Show Logbook": shows the viewer modally.
    static void MenuShowLogBookClick(TLogBookShowForm& form);

    void ShowLogBook();
    void SeekKnopClick();
    void LogShowAllKnopClick();
    void CloseKnopClick();
    void FormClose();
    void FormResize();

    QPlainTextEdit* ShowLogKop = nullptr;
    QPlainTextEdit* ShowMemo = nullptr;
    QAbstractButton* closeKnop = nullptr;
    QAbstractButton* SeekKnop = nullptr;
    QAbstractButton* LogShowAllKnop = nullptr;

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void reportError();
    LogBookPosition& m_position;
    ReceivePause& m_pause;
};
