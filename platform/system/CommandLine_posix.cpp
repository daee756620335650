/*
 * Decodes each argument after argv[0] as Qt decodes file names, in order.
 */
#include "platform/system/CommandLine.h"
#include <QFile>

QStringList CommandLineArguments(int argc, char** argv)
{
    QStringList arguments;
    for (int i = 1; i < argc; ++i)
        arguments << QFile::decodeName(argv[i]);
    return arguments;
}
