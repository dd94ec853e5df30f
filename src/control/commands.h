// Single command, register change, IP moves and undo.
#pragma once

void EnterSingleCommand();
void ChangeRegister();
void StepIpBack();
void StepIpForward();
void Undo();
