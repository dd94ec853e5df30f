// Single command, register change and undo.
#pragma once

void EnterSingleCommand();
void ChangeRegister();
void Undo();
