// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QWidget>

class QLayoutItem;
class QString;
class TVkSpeedButton;

// A tool bar whose buttons wrap into further rows when the bar is too narrow for one, as the main
// window's two button bars do: the tab control is three button rows high.
class TVkToolbar final : public QWidget
{
    Q_OBJECT

public:
    explicit TVkToolbar(QWidget* parent = nullptr);
    ~TVkToolbar() override;

    void addWidget(QWidget* widget);
    // Every row is this high; buttons keep their own widths.
    void setRowHeight(int height);
    int rowHeight() const { return m_rowHeight; }

protected:
    void resizeEvent(QResizeEvent* event) override;
    bool event(QEvent* event) override;

private:
    void relayout();

    QList<QWidget*> m_widgets;
    int m_rowHeight = 23;
    static constexpr int Spacing = 1;
};

// A button of the tool bars' look, added to the bar.
TVkSpeedButton* makeToolButton(TVkToolbar* bar, const char* name, const QString& caption, const QString& hint);
