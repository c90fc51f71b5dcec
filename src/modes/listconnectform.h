// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QByteArrayList>
#include <QDialog>

class QLabel;
struct Settings;
class QListWidget;
class TVkSpeedButton;

// The call list dialog: the operator picks the station to call from the call list file.
class TListConnectForm final : public QDialog
{
    Q_OBJECT

public:
    // The call list is read from the program folder the settings name.
    explicit TListConnectForm(const Settings& settings, QWidget* parent = nullptr);

    // Shows the dialog modally and returns its result: the picked entry (its first 16 characters),
    // or empty when cancelled or when no row was selected.
    QByteArray Execute();

    void FormShow();
    void OkKnopClick();
    void CancelKnopClick();

    QByteArray Result;

    // The entries as last read, entry 0 always empty.
    QByteArrayList CallList;

    QLabel* Label1 = nullptr;
    QListWidget* Inputcalls = nullptr;
    TVkSpeedButton* OkKnop = nullptr;
    TVkSpeedButton* CancelKnop = nullptr;

    // Esc and the close box end the dialog as "Cancel" does, so the receive side always runs again.
    void reject() override;

signals:
    // The receive side pauses while the dialog is open and runs again when it closes.
    void stopTimersRequested();
    void startTimersRequested();

protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    const Settings& m_settings;
};
