// SPDX-License-Identifier: GPL-3.0-or-later
#include "lifecycle/lifecycle.h"

#include "app/instancelock.h"
#include "files/splashform.h"

Lifecycle::Lifecycle(const Parts& parts, QObject* parent) : QObject(parent), m_parts(parts) {}

// The process may end before the window is destroyed (CloseWithoutQuestions lets the lock go then).
Lifecycle::~Lifecycle() = default;

void Lifecycle::setStartSplash(TSplashForm* splash)
{
    m_startSplash = splash;
}
