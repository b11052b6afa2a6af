// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The engine's zygote processes, which fork its page processes, are the browser
// process's children, and the engine never waits for one that ends: killed, it would
// stay a zombie until the window closes. The browser process watches each and reaps it
// as it ends.

#include <QObject>
#include <QSet>
#include <QTimer>

namespace keisan::browser {

class ZygoteReaper final : public QObject {
public:
    // Looks for the zygotes under this process now, and a little later while there are
    // none yet (the engine starts them as it starts).
    explicit ZygoteReaper(QObject* parent = nullptr);

private:
    void look();
    void watch(qint64 zygote);

    QTimer again_;
    int looks_ = 0;
    QSet<qint64> watched_;
};

}  // namespace keisan::browser
