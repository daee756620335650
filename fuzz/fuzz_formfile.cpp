// Form files read into a window with the standard classes: any text is read whole or refused with
// the reader's error, never a crash, a hang or an exhausted memory.
#include "fuzz/FuzzSupport.h"
#include "platform/formfiles/FormReader.h"
#include "platform/widgets/Form.h"
#include "platform/widgets/StandardClasses.h"
#include <QDir>
#include <QTemporaryDir>

namespace {
QString Folder;
}

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    StartGuiApplication(true);
    RegisterStandardClasses();
    // Picture files named by a relative path are looked for in an empty folder.
    static QTemporaryDir Empty;
    Folder = Empty.path();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size)
{
    const TTimeBudget Budget;
    TForm Form(nullptr);
    try {
        TFormReader::ReadRootComponent(QString::fromUtf8(BytesOf(Data, Size)), &Form, Folder);
    } catch (const Exception&) {
    }
    return 0;
}
