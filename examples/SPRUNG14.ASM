; SPRUNG14 - a jump into the middle of an instruction, refused on purpose
; Shows:  a jump target must be the first byte of an instruction. 02 is the
;         second byte of MOV A,05 (its value 05), not an opcode, so the control
;         unit refuses the jump with Fehler 14.
; Watch:  the Codesegment window: 01 holds 43, 02 the operand 05; the error
;         window after the condition check.
; Result: Fehler 14; A = 05, IP = 03.
; expect: Fehler 14 A=05 IP=03

start:  MOV A,05
        JMP 02          ; the operand of MOV A,05
        JMP start
