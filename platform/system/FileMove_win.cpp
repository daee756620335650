#include "platform/system/FileMove.h"
#include "platform/core/NativePath.h"
#include "platform/core/TestHooks.h"
#include <windows.h>
// The system's macro would rename the layer's MoveFile defined here.
#undef MoveFile

const char MoveFileLeftoverPrefix[] = ".orvalune-move-";

namespace {

const wchar_t* Wide(const QString& Text)
{
    return reinterpret_cast<const wchar_t*>(Text.utf16());
}

QString SystemReason(DWORD Cause)
{
    return qt_error_string(int(Cause)).trimmed();
}

bool Exists(const QString& NativePath)
{
    return ::GetFileAttributesW(Wide(NativePath)) != INVALID_FILE_ATTRIBUTES;
}

} // namespace

// The system's move does all that is asked: a rename on one volume, and across volumes a copy
// that is never made over an existing file, written through, then the source removed. A copy
// that fails is removed by the system; the source stays.
TMoveOutcome MoveFile(const QString& From, const QString& To)
{
    if (From.isEmpty() || To.isEmpty())
        return {TMoveResult::NotMoved, SystemReason(ERROR_FILE_NOT_FOUND)};
    const QString from = NativeLongPath(From);
    const QString to = NativeLongPath(To);
    if (TestHooks::FileMoveStep && !TestHooks::FileMoveStep(TestHooks::TMoveFileStage::RenameWithoutReplace, From))
        return {TMoveResult::NotMoved, SystemReason(ERROR_ACCESS_DENIED)};
    const bool destinationWasThere = Exists(to);
    if (::MoveFileExW(Wide(from), Wide(to), MOVEFILE_COPY_ALLOWED | MOVEFILE_WRITE_THROUGH))
        return {TMoveResult::Moved, {}};
    const DWORD cause = ::GetLastError();
    // Copied, but the source could not be removed: the copy is whole and stays, and so does the
    // source. Where the destination was there before, it is not ours to judge.
    if (!destinationWasThere && Exists(to) && Exists(from))
        return {TMoveResult::CopyKept, SystemReason(cause)};
    return {TMoveResult::NotMoved, SystemReason(cause)};
}
