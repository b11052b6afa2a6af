// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The program's command line: --help, --help-all and --version, and nothing else of its
// own; Qt's options (-platform, -style, -reverse, ...) are taken by the application
// object. It is read twice: before the application object, when the three answer
// without a display and Qt's options are still among the arguments; and after it, when
// Qt has taken its own and anything left is an error.

#include <QString>
#include <QStringList>
#include <QStringView>

namespace keisan {

struct CommandLine {
    enum class Answer { None, Help, HelpAll, Version };
    Answer answer = Answer::None;  // what to print instead of starting
    QString error;                 // what is wrong ("Unknown option 'x'."); empty when nothing
    QStringList arguments;         // as given, without the program's name

    // Whether one of Qt's options is given: -name or --name, its value after a space or
    // an "=".
    bool givesQtOption(QStringView name) const;
};

// The command line of these arguments (the program's name first, as in argv).
CommandLine readCommandLine(const QStringList& arguments);
QStringList argumentsOf(int argc, char* argv[]);

// Prints the help, the help with Qt's options, or the version that the command line asks
// for, without a display; the program's status.
int answerCommandLine(const CommandLine& line, int& argc, char* argv[]);

}  // namespace keisan
