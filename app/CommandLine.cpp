// SPDX-License-Identifier: GPL-3.0-or-later
#include "CommandLine.h"

#include <QApplication>
#include <QCommandLineParser>

#include <algorithm>

namespace keisan {

namespace {

// A word after one dash is one option, as Qt's own are written: read as letters,
// -reverse would hold -v and -stylesheet -h.
void describe(QCommandLineParser& parser) {
    parser.setApplicationDescription(QStringLiteral("An arithmetic drill for young children (けいさん)."));
    parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
    parser.addHelpOption();
    parser.addVersionOption();
}

}  // namespace

bool CommandLine::givesQtOption(QStringView name) const {
    return std::any_of(arguments.cbegin(), arguments.cend(), [name](const QString& given) {
        QStringView arg(given);
        if (arg.startsWith(QLatin1String("--"))) arg = arg.mid(1);
        return arg.startsWith(u'-') && arg.mid(1).startsWith(name) &&
               (arg.size() == name.size() + 1 || arg[name.size() + 1] == u'=');
    });
}

QStringList argumentsOf(int argc, char* argv[]) {
    QStringList arguments;
    for (int i = 0; i < argc; ++i) arguments << QString::fromLocal8Bit(argv[i]);
    return arguments;
}

CommandLine readCommandLine(const QStringList& arguments) {
    CommandLine line;
    line.arguments = arguments.mid(1);
    if (line.arguments.isEmpty()) return line;
    QCommandLineParser parser;
    describe(parser);
    if (!parser.parse(arguments))
        line.error = parser.errorText();
    else if (!parser.positionalArguments().isEmpty())
        line.error = QStringLiteral("Unexpected argument '%1'.").arg(parser.positionalArguments().constFirst());
    if (parser.isSet(QStringLiteral("help")))
        line.answer = CommandLine::Answer::Help;
    else if (parser.isSet(QStringLiteral("version")))
        line.answer = CommandLine::Answer::Version;
    else if (parser.isSet(QStringLiteral("help-all")))
        line.answer = CommandLine::Answer::HelpAll;
    return line;
}

int answerCommandLine(const CommandLine& line, int& argc, char* argv[]) {
    QCommandLineParser parser;
    describe(parser);
    if (line.answer == CommandLine::Answer::HelpAll) {
        // Qt's own options are listed by the application object, which needs no display
        // for that on the offscreen platform.
        qputenv("QT_QPA_PLATFORM", "offscreen");
        QApplication app(argc, argv);
        parser.process(app);  // prints the help and ends the program
        return 0;
    }
    const QCoreApplication console(argc, argv);
    if (line.answer == CommandLine::Answer::Help) parser.showHelp(0);
    if (line.answer == CommandLine::Answer::Version) parser.showVersion();
    return 0;
}

}  // namespace keisan
