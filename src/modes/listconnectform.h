#pragma once

#include <QByteArray>
#include <QByteArrayList>
#include <QDialog>

#include <functional>

class QLabel;
class QListWidget;
class TVkSpeedButton;

// The call list dialog: the operator picks the station to call from the call list file.
class TListConnectForm final : public QDialog
{
    Q_OBJECT

public:
    explicit TListConnectForm(QWidget* parent = nullptr);

    // Shows the dialog modally and returns its result: the picked entry (its first 16 characters),
    // or empty when cancelled or when no row was selected.
    QByteArray Execute();

    void FormShow();
    void OkKnopClick();
    void CancelKnopClick();

    // Set by the main window: pause and restart the receive side, and where the call list lies.
    std::function<void()> onStopTimers;
    std::function<void()> onStartTimers;
    std::function<QString()> callListPath;

    QByteArray Result;

    QLabel* Label1 = nullptr;
    QListWidget* Inputcalls = nullptr;
    TVkSpeedButton* OkKnop = nullptr;
    TVkSpeedButton* CancelKnop = nullptr;

    // Esc and the close box end the dialog as "Cancel" does, so the receive side always runs again.
    void reject() override;

protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
};
