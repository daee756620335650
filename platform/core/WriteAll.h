#pragma once
// Writes all of Data to the descriptor Fd, however many writes that takes, going on after an
// interrupted one. False when a write fails; errno then says why (EIO for one that wrote nothing).
#include <QtGlobal>

bool WriteAll(int Fd, const char* Data, qsizetype Size);
