// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

class QAccessibleInterface;
class QObject;
class QString;

// What a screen reader finds in the receive pane: read-only text with its caret and selection.
// Installed once as a factory of the accessibility framework; it answers for TVkRichEdit only.
namespace ReceiveAccessible {
QAccessibleInterface* factory(const QString& className, QObject* object);
void install();
} // namespace ReceiveAccessible
