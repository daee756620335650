#pragma once
// Folders that stand for installed Javas, for the tests of which Java runs the decompiler: each
// has a bin/java (bin\java.exe on Windows) that runs the stand-in decompiler as the real java does
// (on Windows the stand-in java.exe, tests/fixtures/java), and names itself in the stand-in's
// record (StandInRecord.h).
#include <QByteArray>
#include <QString>
#include <QStringList>

namespace TestSupport {

// Makes Home such a Java. Its release file says JAVA_VERSION="Release"; with Release empty it has
// none, and `java -version` answers Answer (with Answer empty too, nothing that tells a version).
bool MakeStandInJava(const QString& Home, const QString& Release, const QString& Answer = {});
// Home's release file, saying JAVA_VERSION="Version"; nothing when Version is empty.
bool WriteStandInRelease(const QString& Home, const QString& Version);
// Its launcher, as the finder finds it.
QString StandInLauncher(const QString& Home);
// How many times the stand-in Java in Home was asked `java -version`.
int VersionQuestions(const QString& Home);

// The Javas of one test, stand-ins in folders under Root, and nothing of the machine's: each
// description, "<folder>:<release version>" or "<folder>:?<answer to java -version>" (nothing
// after ":" or "?": no version to be told), makes one in Root/<folder>. Those in "path/..." are
// all the PATH holds, the one in "home/..." is JAVA_HOME, those in "jvm/..." are the system's
// (Root/jvm), unless the system's own places are kept (on Windows, those a test writes into the
// registry and Program Files). The PATH, JAVA_HOME and the system's places are as before once it
// goes.
class TStandInJavas {
public:
    enum class TSystemPlaces { StandIns, Kept };
    TStandInJavas(const QString& Root, const QStringList& Descriptions, TSystemPlaces Places = TSystemPlaces::StandIns);
    ~TStandInJavas();
    TStandInJavas(const TStandInJavas&) = delete;
    TStandInJavas& operator=(const TStandInJavas&) = delete;

    bool Made() const { return FMade; }
    // Home as a description names it ("jvm/jdk-25").
    QString Folder(const QString& Home) const;

private:
    QString FRoot;
    QByteArray FPath;
    QByteArray FJavaHome;
    bool FHadJavaHome = false;
    bool FMade = true;
};

}
