/*
 * Compares device and inode when stat succeeds on both paths, and cleaned absolute paths
 * otherwise.
 */
#include "platform/system/FileIdentity.h"
#include <QDir>
#include <QFile>
#include <sys/stat.h>

bool SameFile(const QString& A, const QString& B)
{
    if (A.isEmpty() || B.isEmpty())
        return false;
    struct stat a {};
    struct stat b {};
    if (::stat(QFile::encodeName(A).constData(), &a) == 0 && ::stat(QFile::encodeName(B).constData(), &b) == 0)
        return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
    // With /a as current folder, "b/../c" and "/a/c" both become "/a/c".
    return QDir::cleanPath(QDir::current().absoluteFilePath(A)) == QDir::cleanPath(QDir::current().absoluteFilePath(B));
}
