// SPDX-License-Identifier: GPL-3.0-or-later
#include "ProblemText.h"

namespace keisan::records {

QString problemText(const Problem& problem) {
    switch (problem.fault) {
    case Fault::None: return {};
    case Fault::Newer:
        return QStringLiteral(
            "記録のファイルがこのけいさんより新しい版で作られているので、"
            "けいさんを新しい版にしてください。");
    case Fault::CannotMakeFolder:
        return QStringLiteral("記録のフォルダ %1 を作れないので、書きこめるようにしてください。").arg(problem.path);
    case Fault::FolderNotWritable:
        return QStringLiteral("記録のフォルダ %1 に書きこめないので、書きこめるようにしてください。").arg(problem.path);
    case Fault::DiskFull:
        return QStringLiteral("ディスクがいっぱいで記録を書きこめないので、ディスクに空きを作ってください。");
    case Fault::Busy:
        return QStringLiteral(
            "ほかのけいさんが記録のファイルを使っているので、しばらくしてからもう一度ためしてください。");
    case Fault::CannotReadWrite:
        return QStringLiteral("記録のファイル %1 を読み書きできないので、ディスクを確かめてください。")
            .arg(problem.path);
    case Fault::DamagedCannotMoveAside:
        return QStringLiteral("記録のファイルがこわれていて、わきに移すこともできないので、%1 を確かめてください。")
            .arg(problem.path);
    case Fault::MovedAside:
        return QStringLiteral("記録のファイルがこわれていたので %1 として残し、新しいファイルに記録しています。")
            .arg(problem.path);
    case Fault::CannotSave:
        return QStringLiteral("%1 に保存できないので、ほかのフォルダを選んでください。").arg(problem.path);
    case Fault::DiskFullSaving:
        return QStringLiteral("ディスクがいっぱいで保存できないので、ディスクに空きを作ってください。");
    case Fault::CannotRead: return QStringLiteral("記録を読めなかったので、もう一度ためしてください。");
    case Fault::HeldByAnotherMachine:
        return QStringLiteral(
                   "記録は %1 のけいさんが使っているので、ここでは見るだけで記録しません。"
                   "記録するには、そのけいさんを終わってください。")
            .arg(problem.path);
    case Fault::HeldByAnotherProgram:
        return QStringLiteral(
            "記録はこのコンピュータのほかのけいさんが使っているので、ここでは見るだけで記録しません。"
            "記録するには、そのけいさんを終わってください。");
    case Fault::NotOurs:
        return QStringLiteral(
                   "%1 はけいさんの記録ではないほかのプログラムのファイルなので、べつの場所にうつしてください。")
            .arg(problem.path);
    case Fault::FolderNotPrivate:
        return QStringLiteral(
                   "記録のフォルダ %1 は自分だけのフォルダではないので、自分だけが書きこめるようにしてください。")
            .arg(problem.path);
    case Fault::NotTheUsersFile:
        return QStringLiteral(
                   "記録のファイル %1 はリンクかほかの人のファイルなので、自分のファイルにするか、"
                   "べつの場所にうつしてください。")
            .arg(problem.path);
    case Fault::FolderInPlace:
        return QStringLiteral(
                   "記録のファイル %1 のところにフォルダがあるので、そのフォルダをべつの場所にうつしてください。")
            .arg(problem.path);
    case Fault::NotAFile:
        return QStringLiteral(
                   "記録のファイル %1 のところにファイルでないものがあるので、それをべつの場所にうつしてください。")
            .arg(problem.path);
    case Fault::FolderNotReadable:
        return QStringLiteral(
                   "記録のフォルダ %1 を開けないので、開けるようにしてください。"
                   "プリントは開けるようになってから記録します。")
            .arg(problem.path);
    }
    return {};
}

}  // namespace keisan::records
