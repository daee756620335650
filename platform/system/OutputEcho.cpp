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
    Send(Visible(Bytes.first(copied)));
    FCopied += copied;
    if (copied == Bytes.size() || FTerminal == NoTerminal)
        return;
    FNotice = QStringLiteral("%1Orvalune : la suite des messages n'est plus recopiée ici (%2 Mo au plus).\n")
                  .arg(FAtLineStart ? QString() : QStringLiteral("\n"))
                  .arg(Limit >> 20)
                  .toUtf8();
    SendNotice();
}

QByteArrayView TOutputEcho::Visible(QByteArrayView Bytes)
{
    FShown.resize(0);
    const auto caret = [this](char Control) {
        FShown += '^';
        FShown += Control == 0x7f ? '?' : char(Control + 0x40);
    };
    for (const char c : Bytes) {
        const unsigned char byte = static_cast<unsigned char>(c);
        if (FHeldReturn) {
            FHeldReturn = false;
            if (byte == '\n')
                FShown += '\r';
            else
                caret('\r');
        }
        if (FHeldC1Lead) {
            FHeldC1Lead = false;
            // U+0080 to U+009F: what ESC and a letter say in seven bits.
            if (byte >= 0x80 && byte <= 0x9f) {
                caret('\x1b');
                FShown += char(byte - 0x40);
                continue;
            }
            FShown += '\xc2';
        }
        if (byte == '\r')
            FHeldReturn = true;
        else if (byte == 0xc2)
            FHeldC1Lead = true;
        else if ((byte < 0x20 && byte != '\t' && byte != '\n') || byte == 0x7f)
            caret(c);
        else
            FShown += c;
    }
    return FShown;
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
