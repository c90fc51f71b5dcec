// SPDX-License-Identifier: GPL-3.0-or-later
#include "link/modeltest.h"

ModelTestResult ApplyModelTest(const QByteArray& reply, quint8& ptcType, bool& biosMode)
{
    ModelTestResult result;
    if (reply.contains(QByteArrayLiteral("Systemtest"))) {
        biosMode = true;
        result.matched = true;
    } else if (reply.contains(QByteArrayLiteral("Zelko"))) {
        ptcType = 1;
        result.matched = true;
    } else if (reply.contains(QByteArrayLiteral("Plus"))) {
        ptcType = 2;
        result.matched = true;
    } else if (reply.contains(QByteArrayLiteral("PTC-IIe"))) {
        // Before the plain PTC-II test, which "PTC-IIe" would also satisfy.
        ptcType = 3;
        result.matched = true;
    } else {
        if (reply.contains(QByteArrayLiteral("PTC-II"))) {
            ptcType = 4;
            result.matched = true;
        }
        // The pro's reply also holds "PTC-II", so it is tested after it and wins.
        if (reply.contains(QByteArrayLiteral("PTC-IIpro"))) {
            ptcType = 5;
            result.matched = true;
        } else {
            result.startTimers = true;
        }
    }
    return result;
}
