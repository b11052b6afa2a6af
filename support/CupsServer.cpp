// SPDX-License-Identifier: GPL-3.0-or-later
#include "CupsServer.h"

#include <QDir>
#include <QFile>
#include <QStandardPaths>
#include <QTest>

namespace keisan::support {
namespace {

QString sbinTool(const char* name) {
    return QStandardPaths::findExecutable(QLatin1String(name), {QStringLiteral("/usr/sbin")});
}

}  // namespace

// A socket's path must be short: the folder goes under /tmp, whatever TMPDIR says.
CupsServer::CupsServer() : folder_(QStringLiteral("/tmp/keisan-cups-XXXXXX")), root_(folder_.path()) {}

CupsServer::~CupsServer() { stop(); }

void CupsServer::stop() {
    if (daemon_.state() == QProcess::NotRunning) return;
    daemon_.terminate();
    daemon_.waitForFinished();
}

QString CupsServer::log() {
    QFile f(root_ + QStringLiteral("/error_log"));
    return QString::fromUtf8(daemon_.readAll()) +
           (f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString());
}

bool CupsServer::write(const char* name, const QString& text) const {
    QFile f(root_ + QLatin1Char('/') + QLatin1String(name));
    return f.open(QIODevice::WriteOnly) && f.write(text.toUtf8()) > 0;
}

// The folders, the configuration, the back end and the PPD; empty when all are there.
QString CupsServer::prepare() {
    QFile::setPermissions(root_, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner |
                                     QFileDevice::ReadGroup | QFileDevice::ExeGroup | QFileDevice::ReadOther |
                                     QFileDevice::ExeOther);
    for (const char* sub : {"spool", "tmp", "state", "cache", "out", "bin/backend"})
        if (!QDir(root_).mkpath(QLatin1String(sub))) return QStringLiteral("no folder");
    QFile::setPermissions(root_ + QStringLiteral("/out"), QFileDevice::Permissions(0x7777));
    if (!write("cupsd.conf", QStringLiteral("Listen %1\nLogLevel warn\nBrowsing No\nDefaultAuthType None\n"
                                            "<Location />\nOrder allow,deny\nAllow all\n</Location>\n"
                                            "<Policy default>\n<Limit All>\nOrder deny,allow\n</Limit>\n"
                                            "</Policy>\n")
                                 .arg(socket())) ||
        !write("cups-files.conf",
               QStringLiteral("ServerRoot %1\nRequestRoot %1/spool\nTempDir %1/tmp\nStateDir %1/state\n"
                              "CacheDir %1/cache\nErrorLog %1/error_log\nAccessLog %1/access_log\n"
                              "PageLog %1/page_log\nServerBin %1/bin\n"
                              "DataDir /usr/share/cups\n")
                   .arg(root_)))
        return QStringLiteral("no configuration");
    // The back end, run as root (its file is the owner's alone) by CUPS's own launcher:
    // the job's title is its third argument.
    if (!write("bin/backend/keisan",
               QStringLiteral("#!/bin/sh\n[ $# -eq 0 ] && { echo 'direct keisan \"Unknown\" \"keisan test\"'; "
                              "exit 0; }\n"
                              "printf '%s' \"$3\" > \"${DEVICE_URI#keisan:}.title\"\n"
                              "if [ -n \"$6\" ]; then cat \"$6\"; else cat; fi > \"${DEVICE_URI#keisan:}\"\n")))
        return QStringLiteral("no back end");
    QFile::setPermissions(root_ + QStringLiteral("/bin/backend/keisan"),
                          QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    QFile::link(QStringLiteral("/usr/lib/cups/daemon"), root_ + QStringLiteral("/bin/daemon"));
    // A printer that takes PDF as it comes, with the printable area of many office
    // printers' drivers.
    if (!write("keisan.ppd",
               QStringLiteral("*PPD-Adobe: \"4.3\"\n*FormatVersion: \"4.3\"\n*FileVersion: \"1.0\"\n"
                              "*LanguageVersion: English\n*LanguageEncoding: ISOLatin1\n"
                              "*PCFileName: \"KEISAN.PPD\"\n*Manufacturer: \"keisan\"\n"
                              "*Product: \"(keisan test)\"\n*ModelName: \"keisan test\"\n"
                              "*ShortNickName: \"keisan test\"\n*NickName: \"keisan test\"\n"
                              "*PSVersion: \"(3010.000) 0\"\n*LanguageLevel: \"3\"\n*ColorDevice: False\n"
                              "*DefaultColorSpace: Gray\n*FileSystem: False\n*Throughput: \"1\"\n"
                              "*cupsFilter: \"application/pdf 0 -\"\n"
                              "*OpenUI *PageSize: PickOne\n*OrderDependency: 10 AnySetup *PageSize\n"
                              "*DefaultPageSize: A4\n*PageSize A4/A4: \"<</PageSize[595 842]>>setpagedevice\"\n"
                              "*CloseUI: *PageSize\n"
                              "*OpenUI *PageRegion: PickOne\n*OrderDependency: 10 AnySetup *PageRegion\n"
                              "*DefaultPageRegion: A4\n"
                              "*PageRegion A4/A4: \"<</PageSize[595 842]>>setpagedevice\"\n"
                              "*CloseUI: *PageRegion\n"
                              "*DefaultImageableArea: A4\n*ImageableArea A4/A4: \"18 18 577 824\"\n"
                              "*DefaultPaperDimension: A4\n*PaperDimension A4/A4: \"595 842\"\n")))
        return QStringLiteral("no PPD");
    return {};
}

bool CupsServer::start() {
    why_.clear();
    if (running()) return true;
    const QString cupsd = sbinTool("cupsd"), lpadmin = sbinTool("lpadmin");
    if (cupsd.isEmpty() || lpadmin.isEmpty()) {
        why_ = QStringLiteral("CUPS is not installed (cupsd, lpadmin)");
        return false;
    }
    if (!folder_.isValid()) {
        why_ = QStringLiteral("no folder for the CUPS server");
        return false;
    }
    if (!prepared_) {
        why_ = prepare();
        if (!why_.isEmpty()) return false;
        prepared_ = true;
    }
    QFile::remove(socket());
    daemon_.setProcessChannelMode(QProcess::MergedChannels);
    daemon_.start(cupsd, {QStringLiteral("-f"), QStringLiteral("-c"), root_ + QStringLiteral("/cupsd.conf"),
                          QStringLiteral("-s"), root_ + QStringLiteral("/cups-files.conf")});
    if (!daemon_.waitForStarted() || !QTest::qWaitFor([this] { return QFile::exists(socket()); }, 10000)) {
        why_ = QStringLiteral("the test's CUPS server did not start: ") + log();
        return false;
    }
    QProcess admin;
    admin.setProcessChannelMode(QProcess::MergedChannels);
    admin.start(lpadmin, {QStringLiteral("-h"), socket(), QStringLiteral("-p"), queue(), QStringLiteral("-E"),
                          QStringLiteral("-v"), QStringLiteral("keisan:") + output(), QStringLiteral("-P"),
                          root_ + QStringLiteral("/keisan.ppd")});
    if (!admin.waitForFinished() || admin.exitCode() != 0) {
        why_ = QStringLiteral("lpadmin: ") + QString::fromUtf8(admin.readAll()) + log();
        return false;
    }
    admin.start(lpadmin, {QStringLiteral("-h"), socket(), QStringLiteral("-d"), queue()});
    if (!admin.waitForFinished() || admin.exitCode() != 0) {
        why_ = QStringLiteral("lpadmin -d failed");
        return false;
    }
    qputenv("CUPS_SERVER", socket().toLocal8Bit());
    return true;
}

}  // namespace keisan::support
