#include "platform/system/CommandLine.h"
#include <QFile>

QStringList CommandLineArguments(int argc, char** argv, QStringList* NotText)
{
    QStringList arguments;
    for (int i = 1; i < argc; ++i) {
        const QString text = QFile::decodeName(argv[i]);
        // Bytes that do not decode come back otherwise: the name as written is not this text.
        if (NotText && QFile::encodeName(text) != QByteArrayView(argv[i]))
            *NotText << text;
        else
            arguments << text;
    }
    return arguments;
}
