#include "platform/system/OutputEcho.h"
#include <QString>
#include <algorithm>

TOutputEcho::TOutputEcho(TStandardStream Stream) : FTerminal(OpenTerminal(Stream))
{
}

TOutputEcho::~TOutputEcho()
{
    if (!FNotice.isEmpty())
        SendNotice();
    End();
}

void TOutputEcho::Write(QByteArrayView Bytes)
{
    if (FTerminal == NoTerminal || Bytes.isEmpty())
        return;
    if (!FNotice.isEmpty()) {
        SendNotice();
        return;
    }
    const qsizetype room = Limit - FCopied;
    const qsizetype copied = std::min(room, Bytes.size());
    Send(Bytes.first(copied));
    FCopied += copied;
    if (copied == Bytes.size() || FTerminal == NoTerminal)
        return;
    FNotice = QStringLiteral("%1Orvalune : la suite des messages n'est plus recopiée ici (%2 Mo au plus).\n")
                  .arg(FAtLineStart ? QString() : QStringLiteral("\n"))
                  .arg(Limit >> 20)
                  .toUtf8();
    SendNotice();
}

void TOutputEcho::Send(QByteArrayView Bytes)
{
    if (Bytes.isEmpty())
        return;
    const qsizetype taken = WriteAtOnce(FTerminal, Bytes.data(), Bytes.size());
    if (taken < 0)
        End();
    else if (taken > 0)
        FAtLineStart = Bytes[taken - 1] == '\n';
}

void TOutputEcho::SendNotice()
{
    const qsizetype taken = WriteAtOnce(FTerminal, FNotice.constData(), FNotice.size());
    if (taken < 0 || taken == FNotice.size())
        End();
    else
        FNotice.remove(0, taken);
}

void TOutputEcho::End()
{
    if (FTerminal != NoTerminal)
        CloseTerminal(FTerminal);
    FTerminal = NoTerminal;
    FNotice.clear();
}
