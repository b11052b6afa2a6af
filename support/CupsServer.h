// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A CUPS server of a test's own (cupsd in the foreground, in a temporary folder, listening
// on a socket of its own), with one queue, the default, whose PPD gives the paper a
// printable area of its own (6.35 mm from each edge of A4, as many office printers'
// drivers do) and whose back end writes each job's document to a file and the job's title
// beside it. The process's own CUPS library is sent to it through CUPS_SERVER.

#include <QProcess>
#include <QString>
#include <QTemporaryDir>

namespace keisan::support {

class CupsServer {
public:
    CupsServer();
    CupsServer(const CupsServer&) = delete;
    CupsServer& operator=(const CupsServer&) = delete;
    ~CupsServer();

    // Starts the server and its queue (again, after stop()); false when it cannot, and
    // why() says why (CUPS not installed, the daemon did not start, lpadmin failed).
    bool start();
    QString why() const { return why_; }
    // Ends the server, as when it goes away under a program that prints.
    void stop();
    bool running() const { return daemon_.state() == QProcess::Running; }

    QString socket() const { return root_ + QStringLiteral("/cups.sock"); }
    QString queue() const { return QStringLiteral("keisan-test"); }
    // Where the back end writes the last job's document, and its title.
    QString output() const { return root_ + QStringLiteral("/out/sheet.pdf"); }
    QString titleFile() const { return output() + QStringLiteral(".title"); }
    // What the daemon said and its error log, for a failure's message.
    QString log();

private:
    bool write(const char* name, const QString& text) const;
    QString prepare();

    QTemporaryDir folder_;
    QString root_;
    QProcess daemon_;
    QString why_;
    bool prepared_ = false;
};

}  // namespace keisan::support
